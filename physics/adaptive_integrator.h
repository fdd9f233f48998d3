#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace celestra {

struct AdaptiveTolerance {
    double relative = 1e-10;
    double absolute = 1e-12;
    double max_step = std::numeric_limits<double>::infinity();
    long max_steps = 10000000;
};

struct AdaptiveResult {
    bool ok = true;  // false when the step size underflowed or max_steps ran out
    double t = 0;    // time reached
    long steps = 0;
    long rejected = 0;
};

// The Dormand-Prince embedded Runge-Kutta pair of orders 5 and 4, advancing with the fifth-
// order solution. f(t, y, dydt) gives the derivatives. step carries the step size between
// calls (0 lets the first call choose it), so a simulation can advance frame by frame.
template <size_t N, typename Derivatives>
AdaptiveResult IntegrateAdaptive(Derivatives&& f, double t0, double t1, std::array<double, N>& y,
                                 double& step, const AdaptiveTolerance& tolerance = {}) {
    using State = std::array<double, N>;
    constexpr double c2 = 1.0 / 5, c3 = 3.0 / 10, c4 = 4.0 / 5, c5 = 8.0 / 9;
    constexpr double a21 = 1.0 / 5;
    constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
    constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
    constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                     a54 = -212.0 / 729;
    constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247,
                     a64 = 49.0 / 176, a65 = -5103.0 / 18656;
    constexpr double b1 = 35.0 / 384, b3 = 500.0 / 1113, b4 = 125.0 / 192, b5 = -2187.0 / 6784,
                     b6 = 11.0 / 84;
    constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920,
                     e5 = -17253.0 / 339200, e6 = 22.0 / 525, e7 = -1.0 / 40;

    AdaptiveResult result;
    result.t = t0;
    const double span = t1 - t0;
    if (span == 0) return result;
    const double direction = span > 0 ? 1 : -1;
    State k1, k2, k3, k4, k5, k6, k7, stage, next;
    f(t0, y, k1);
    double h = std::fabs(step);
    if (!(h > 0)) {
        // A first guess from the size of the state and of its rate of change.
        double scale = 0, rate = 0;
        for (size_t i = 0; i < N; ++i) {
            const double w = tolerance.absolute + tolerance.relative * std::fabs(y[i]);
            scale = std::max(scale, std::fabs(y[i]) / w);
            rate = std::max(rate, std::fabs(k1[i]) / w);
        }
        h = rate > 0 ? 0.01 * std::max(scale, 1.0) / rate : std::fabs(span);
    }
    h = std::min({h, std::fabs(span), tolerance.max_step});
    double t = t0;
    while (direction * (t1 - t) > 0) {
        if (result.steps + result.rejected >= tolerance.max_steps) {
            result.ok = false;
            break;
        }
        bool last = false;
        if (h >= std::fabs(t1 - t)) {
            h = std::fabs(t1 - t);
            last = true;
        }
        const double s = direction * h;
        for (size_t i = 0; i < N; ++i) stage[i] = y[i] + s * a21 * k1[i];
        f(t + c2 * s, stage, k2);
        for (size_t i = 0; i < N; ++i) stage[i] = y[i] + s * (a31 * k1[i] + a32 * k2[i]);
        f(t + c3 * s, stage, k3);
        for (size_t i = 0; i < N; ++i)
            stage[i] = y[i] + s * (a41 * k1[i] + a42 * k2[i] + a43 * k3[i]);
        f(t + c4 * s, stage, k4);
        for (size_t i = 0; i < N; ++i)
            stage[i] = y[i] + s * (a51 * k1[i] + a52 * k2[i] + a53 * k3[i] + a54 * k4[i]);
        f(t + c5 * s, stage, k5);
        for (size_t i = 0; i < N; ++i)
            stage[i] = y[i] + s * (a61 * k1[i] + a62 * k2[i] + a63 * k3[i] + a64 * k4[i] +
                                   a65 * k5[i]);
        f(t + s, stage, k6);
        for (size_t i = 0; i < N; ++i)
            next[i] = y[i] + s * (b1 * k1[i] + b3 * k3[i] + b4 * k4[i] + b5 * k5[i] + b6 * k6[i]);
        f(t + s, next, k7);
        double error = 0;
        for (size_t i = 0; i < N; ++i) {
            const double estimate = s * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] +
                                         e6 * k6[i] + e7 * k7[i]);
            const double w = tolerance.absolute +
                             tolerance.relative * std::max(std::fabs(y[i]), std::fabs(next[i]));
            error += (estimate / w) * (estimate / w);
        }
        error = std::sqrt(error / N);
        if (!std::isfinite(error)) error = 1e10;
        const double factor = error > 0 ? 0.9 * std::pow(error, -0.2) : 5.0;
        if (error <= 1) {
            t = last ? t1 : t + s;
            y = next;
            k1 = k7;  // first-same-as-last
            ++result.steps;
            // A step cut short to land on t1 says nothing about the step to come.
            if (!last) step = std::min(h * std::clamp(factor, 0.2, 5.0), tolerance.max_step);
            else if (step == 0) step = h;
            h = step;
        } else {
            ++result.rejected;
            h *= std::clamp(factor, 0.1, 0.9);
            if (h <= 4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(t), 1e-300)) {
                result.ok = false;
                break;
            }
        }
    }
    result.t = t;
    return result;
}

}  // namespace celestra
