#include "physics/gauss_legendre.h"

#include <cmath>

#include "physics/units.h"

namespace celestra {

GaussLegendreRule GaussLegendre(int n) {
    GaussLegendreRule rule;
    if (n < 1) return rule;
    rule.nodes.resize(n);
    rule.weights.resize(n);
    for (int k = 0; k < (n + 1) / 2; ++k) {
        // Newton's method on P_n from the Chebyshev-like first guess of the k-th root.
        double x = std::cos(kPi * (k + 0.75) / (n + 0.5));
        double derivative = 1;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1, p1 = x;
            for (int m = 2; m <= n; ++m) {
                const double p2 = ((2 * m - 1) * x * p1 - (m - 1) * p0) / m;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1);
            const double step = p1 / derivative;
            x -= step;
            if (std::fabs(step) < 1e-16) break;
        }
        const double w = 2 / ((1 - x * x) * derivative * derivative);
        rule.nodes[k] = -x;
        rule.nodes[n - 1 - k] = x;
        rule.weights[k] = w;
        rule.weights[n - 1 - k] = w;
    }
    return rule;
}

}  // namespace celestra
