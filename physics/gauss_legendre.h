#pragma once
#include <vector>

namespace celestra {

// Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1].
struct GaussLegendreRule {
    std::vector<double> nodes, weights;
};

GaussLegendreRule GaussLegendre(int n);

}  // namespace celestra
