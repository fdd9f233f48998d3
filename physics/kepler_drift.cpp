#include "physics/kepler_drift.h"

#include <cmath>
#include <limits>

#include "physics/units.h"

namespace celestra {
namespace {

// Stumpff functions c2 and c3 of psi = alpha chi^2.
void Stumpff(double psi, double& c2, double& c3) {
    if (std::fabs(psi) < 1) {
        // Taylor series, c2 = sum (-psi)^k / (2k + 2)!, c3 = sum (-psi)^k / (2k + 3)!, by Horner.
        constexpr double f[] = {1.0 / 2,        1.0 / 6,        1.0 / 24,        1.0 / 120,
                                1.0 / 720,      1.0 / 5040,     1.0 / 40320,     1.0 / 362880,
                                1.0 / 3628800,  1.0 / 39916800, 1.0 / 479001600, 1.0 / 6227020800,
                                1.0 / 87178291200.0, 1.0 / 1307674368000.0,
                                1.0 / 20922789888000.0, 1.0 / 355687428096000.0,
                                1.0 / 6402373705728000.0, 1.0 / 121645100408832000.0,
                                1.0 / 2432902008176640000.0, 1.0 / 51090942171709440000.0,
                                1.0 / 1124000727777607680000.0, 1.0 / 25852016738884976640000.0};
        const double x = -psi;
        double s2 = f[20], s3 = f[21];
        for (int k = 9; k >= 0; --k) {
            s2 = f[2 * k] + x * s2;
            s3 = f[2 * k + 1] + x * s3;
        }
        c2 = s2;
        c3 = s3;
    } else if (psi > 0) {
        const double s = std::sqrt(psi);
        const double h = std::sin(0.5 * s);
        c2 = 2 * h * h / psi;
        c3 = (s - std::sin(s)) / (psi * s);
    } else {
        const double s = std::sqrt(-psi);
        const double h = std::sinh(0.5 * s);
        c2 = -2 * h * h / psi;
        c3 = (std::sinh(s) - s) / (-psi * s);
    }
}

}  // namespace

void KeplerDrift(Vec3& position, Vec3& velocity, double mu, double dt) {
    const double r0 = Norm(position);
    const double sqrt_mu = std::sqrt(mu);
    const double alpha = 2 / r0 - Dot(velocity, velocity) / mu;  // 1 / a
    if (alpha > 0) {
        // Whole revolutions change nothing and only slow the iteration.
        const double period = kTwoPi / (sqrt_mu * alpha * std::sqrt(alpha));
        dt = std::remainder(dt, period);
    }
    if (dt == 0) return;
    const double sigma0 = Dot(position, velocity) / sqrt_mu;
    const double target = sqrt_mu * dt;

    // F(chi) = r0 U1 + sigma0 U2 + U3 - sqrt(mu) dt rises strictly (F' = r > 0), so a bracket
    // keeps the Laguerre-Conway iteration safe on any conic.
    // On an ellipse the reduced dt is at most half a period, |Delta M| <= pi, so
    // |chi| = sqrt(a) |Delta E| <= sqrt(a) (pi + 2 e) < sqrt(a) (pi + 2).
    const double reach = alpha > 0 ? (kPi + 2) / std::sqrt(alpha)
                                   : std::numeric_limits<double>::infinity();
    double lo = dt > 0 ? 0 : -reach;
    double hi = dt > 0 ? reach : 0;
    // Second order in dt, so that the iteration starts close on short steps; on long ones
    // the first order is the safer start.
    const double first = target / r0;
    const double correction = 0.5 * sigma0 * first * first / r0;
    double chi = std::fabs(correction) < 0.25 * std::fabs(first) ? first - correction : first;
    if (!(chi > lo && chi < hi)) chi = std::isfinite(reach) ? 0.5 * (lo + hi) : first;
    double u1 = 0, u2 = 0, u3 = 0, r = r0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double chi2 = chi * chi;
        const double psi = alpha * chi2;
        double c2, c3;
        Stumpff(psi, c2, c3);
        u2 = chi2 * c2;
        u3 = chi2 * chi * c3;
        u1 = chi * (1 - psi * c3);
        const double u0 = 1 - alpha * u2;
        const double f = r0 * u1 + sigma0 * u2 + u3 - target;
        r = r0 * u0 + sigma0 * u1 + u2;
        const double f2 = sigma0 * u0 + (1 - alpha * r0) * u1;
        if (f == 0) break;
        (f < 0 ? lo : hi) = chi;
        constexpr double n = 5;
        const double root = std::sqrt(std::fabs((n - 1) * (n - 1) * r * r - n * (n - 1) * f * f2));
        double next = chi - n * f / (r + std::copysign(root, r));
        if (!(next > lo && next < hi)) {
            // Without a finite bound on that side, reach further out in the direction of dt.
            next = std::isfinite(lo) && std::isfinite(hi) ? 0.5 * (lo + hi)
                   : std::isfinite(lo)                    ? 2 * lo + target / r0
                                                          : 2 * hi + target / r0;
        }
        // At this change the functions of the last chi are good to rounding already.
        const bool done = std::fabs(next - chi) <= 4 * std::numeric_limits<double>::epsilon() *
                                                       std::fabs(next);
        chi = next;
        if (done) break;
    }
    const double f = 1 - u2 / r0;
    const double g = (r0 * u1 + sigma0 * u2) / sqrt_mu;
    const double f_dot = -sqrt_mu * u1 / (r * r0);
    const double g_dot = 1 - u2 / r;
    const Vec3 p = position;
    position = f * p + g * velocity;
    velocity = f_dot * p + g_dot * velocity;
}

}  // namespace celestra
