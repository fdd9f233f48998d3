#include "physics/kepler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/units.h"

namespace celestra {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// x - sin x, by its series where the difference would cancel.
double XMinusSin(double x) {
    if (std::fabs(x) >= 0.8) return x - std::sin(x);
    const double x2 = x * x;
    double term = x * x2 / 6, sum = 0;
    for (int k = 2; term != 0 && std::fabs(term) > kEpsilon * 1e-3 * std::fabs(sum); ++k) {
        sum += term;
        term *= -x2 / ((2 * k) * (2 * k + 1));
    }
    return sum;
}

// sinh x - x, likewise.
double SinhMinusX(double x) {
    if (std::fabs(x) >= 0.8) return std::sinh(x) - x;
    const double x2 = x * x;
    double term = x * x2 / 6, sum = 0;
    for (int k = 2; term != 0 && std::fabs(term) > kEpsilon * 1e-3 * std::fabs(sum); ++k) {
        sum += term;
        term *= x2 / ((2 * k) * (2 * k + 1));
    }
    return sum;
}

// The real root of (1 - e) x + e x^3 / 6 = m (or (e - 1) x + e x^3 / 6 = m for the hyperbola,
// with k = e - 1): the third-order start that stays good as e approaches 1 and m approaches 0.
double CubicStart(double k, double e, double m) {
    const double p = 2 * k / e, q = 3 * m / e;  // x^3 + 3 p x - 2 q = 0 after scaling
    const double s = std::sqrt(q * q + p * p * p);
    const double b = std::cbrt(q + s);
    return b > 0 ? 2 * q / (b * b + p + p * p / (b * b)) : 0;
}

// Safeguarded Halley iteration on [lo, hi], which brackets the root of an increasing convex
// function; bisection takes over whenever a step leaves the bracket.
template <typename Function>
double SolveBracketed(Function f, double x, double lo, double hi) {
    for (int iteration = 0; iteration < 100; ++iteration) {
        double value, slope, curvature;
        f(x, value, slope, curvature);
        if (value == 0) return x;
        (value < 0 ? lo : hi) = x;
        const double step = -value / (slope - 0.5 * value * curvature / slope);
        double next = x + step;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::fabs(next - x) <= 2 * kEpsilon * std::fabs(next) || next == lo || next == hi)
            return next;
        x = next;
    }
    return x;
}

}  // namespace

double SolveKepler(double mean_anomaly, double e) {
    if (!(e >= 0 && e < 1)) return std::numeric_limits<double>::quiet_NaN();
    const double reduced = std::remainder(mean_anomaly, kTwoPi);
    const double m = std::fabs(reduced);
    const double one_minus_e = 1 - e;
    auto f = [&](double x, double& value, double& slope, double& curvature) {
        const double s = std::sin(0.5 * x);
        value = one_minus_e * x + e * XMinusSin(x) - m;
        slope = one_minus_e + 2 * e * s * s;
        curvature = e * std::sin(x);
    };
    double x = m;
    if (e > 0) {
        const double hi = std::min(m + e, kPi);
        const double start = m < 0.5 ? CubicStart(one_minus_e, e, m) : m + 0.85 * e;
        x = SolveBracketed(f, std::clamp(start, m, hi), m, hi);
    }
    return std::copysign(x, reduced) + (mean_anomaly - reduced);
}

double SolveKeplerHyperbolic(double mean_anomaly, double e) {
    if (!(e > 1)) return std::numeric_limits<double>::quiet_NaN();
    const double m = std::fabs(mean_anomaly);
    const double e_minus_one = e - 1;
    auto f = [&](double x, double& value, double& slope, double& curvature) {
        const double s = std::sinh(0.5 * x);
        value = e_minus_one * x + e * SinhMinusX(x) - m;
        slope = e_minus_one + 2 * e * s * s;
        curvature = e * std::sinh(x);
    };
    // e sinh H - H >= (e - 1) sinh H, so H <= asinh(m / (e - 1)).
    const double hi = std::asinh(m / e_minus_one);
    const double start = m < 1 ? CubicStart(e_minus_one, e, m) : std::log(2 * m / e + 1.8);
    return std::copysign(SolveBracketed(f, std::clamp(start, 0.0, hi), 0, hi), mean_anomaly);
}

double SolveBarker(double parabolic_mean_anomaly) {
    const double a = 1.5 * std::fabs(parabolic_mean_anomaly);
    const double b = std::cbrt(a + std::sqrt(a * a + 1));
    // b - 1/b, written without its cancellation for small a.
    return std::copysign(2 * a / (b * b + 1 + 1 / (b * b)), parabolic_mean_anomaly);
}

double KeplerResidual(double eccentric_anomaly, double mean_anomaly, double e) {
    const double reduced = std::remainder(eccentric_anomaly, kTwoPi);
    const double turns = eccentric_anomaly - reduced;
    return (1 - e) * reduced + e * XMinusSin(reduced) - (mean_anomaly - turns);
}

double KeplerHyperbolicResidual(double hyperbolic_anomaly, double mean_anomaly, double e) {
    return (e - 1) * hyperbolic_anomaly + e * SinhMinusX(hyperbolic_anomaly) - mean_anomaly;
}

double TrueAnomalyFromEccentric(double eccentric_anomaly, double e) {
    const double reduced = std::remainder(eccentric_anomaly, kTwoPi);
    const double nu = 2 * std::atan2(std::sqrt(1 + e) * std::sin(0.5 * reduced),
                                     std::sqrt(1 - e) * std::cos(0.5 * reduced));
    return nu + (eccentric_anomaly - reduced);
}

double EccentricAnomalyFromTrue(double true_anomaly, double e) {
    const double reduced = std::remainder(true_anomaly, kTwoPi);
    const double E = 2 * std::atan2(std::sqrt(1 - e) * std::sin(0.5 * reduced),
                                    std::sqrt(1 + e) * std::cos(0.5 * reduced));
    return E + (true_anomaly - reduced);
}

double TrueAnomalyFromHyperbolic(double hyperbolic_anomaly, double e) {
    return 2 * std::atan(std::sqrt((e + 1) / (e - 1)) * std::tanh(0.5 * hyperbolic_anomaly));
}

double HyperbolicAnomalyFromTrue(double true_anomaly, double e) {
    return 2 * std::atanh(std::sqrt((e - 1) / (e + 1)) * std::tan(0.5 * true_anomaly));
}

}  // namespace celestra
