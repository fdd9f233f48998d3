#pragma once
#include <cstddef>
#include <vector>

namespace celestra {

struct Point2 {
    double x = 0, y = 0;
};

// Values sampled on a regular grid: value(i, j) at (x0 + i dx, y0 + j dy).
struct ScalarGrid {
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 1, dy = 1;
    std::vector<double> values;  // row by row, nx per row

    double At(int i, int j) const { return values[static_cast<size_t>(j) * nx + i]; }
};

struct Polyline {
    std::vector<Point2> points;
    bool closed = false;  // the last point joins the first
};

// The curves where the sampled function equals level, by marching squares with linear
// interpolation along the cell edges; the pieces are joined into maximal polylines. Saddle
// cells are resolved by the mean of their corners. Cells with a non-finite corner are left out.
std::vector<Polyline> ContourLines(const ScalarGrid& grid, double level);

}  // namespace celestra
