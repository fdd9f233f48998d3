#include "physics/contours.h"

#include <cmath>
#include <cstdint>

namespace celestra {
namespace {

// Crossings are named by the grid edge they lie on, so the pieces of neighbouring cells meet
// exactly, without comparing coordinates.
struct Segment {
    int64_t a, b;
};

}  // namespace

std::vector<Polyline> ContourLines(const ScalarGrid& grid, double level) {
    const int nx = grid.nx, ny = grid.ny;
    std::vector<Polyline> lines;
    if (nx < 2 || ny < 2 || grid.values.size() < static_cast<size_t>(nx) * ny) return lines;
    auto horizontal = [nx](int i, int j) { return 2 * (static_cast<int64_t>(j) * nx + i); };
    auto vertical = [nx](int i, int j) { return 2 * (static_cast<int64_t>(j) * nx + i) + 1; };

    std::vector<Segment> segments;
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            const double v00 = grid.At(i, j), v10 = grid.At(i + 1, j);
            const double v11 = grid.At(i + 1, j + 1), v01 = grid.At(i, j + 1);
            if (!std::isfinite(v00) || !std::isfinite(v10) || !std::isfinite(v11) ||
                !std::isfinite(v01))
                continue;
            const int mask = (v00 > level) | (v10 > level) << 1 | (v11 > level) << 2 |
                             (v01 > level) << 3;
            if (mask == 0 || mask == 15) continue;
            const int64_t bottom = horizontal(i, j), top = horizontal(i, j + 1);
            const int64_t left = vertical(i, j), right = vertical(i + 1, j);
            if (mask == 5 || mask == 10) {
                // Saddle: the diagonal whose corners agree with the centre stays connected.
                const bool centre = 0.25 * (v00 + v10 + v11 + v01) > level;
                if (centre == (v00 > level)) {
                    segments.push_back({bottom, right});
                    segments.push_back({top, left});
                } else {
                    segments.push_back({left, bottom});
                    segments.push_back({right, top});
                }
                continue;
            }
            int64_t ends[2];
            int count = 0;
            if ((mask & 1) != (mask >> 1 & 1)) ends[count++] = bottom;
            if ((mask >> 1 & 1) != (mask >> 2 & 1)) ends[count++] = right;
            if ((mask >> 2 & 1) != (mask >> 3 & 1)) ends[count++] = top;
            if ((mask >> 3 & 1) != (mask & 1)) ends[count++] = left;
            segments.push_back({ends[0], ends[1]});
        }
    }

    // Each edge belongs to at most two cells, so to at most two segments.
    const size_t edge_count = 2 * static_cast<size_t>(nx) * ny;
    std::vector<int> first(edge_count, -1), second(edge_count, -1);
    for (size_t s = 0; s < segments.size(); ++s) {
        for (const int64_t e : {segments[s].a, segments[s].b}) {
            (first[e] < 0 ? first[e] : second[e]) = static_cast<int>(s);
        }
    }
    auto crossing = [&](int64_t edge) {
        const int64_t cell = edge / 2;
        const int i = static_cast<int>(cell % nx), j = static_cast<int>(cell / nx);
        const int i2 = edge % 2 ? i : i + 1, j2 = edge % 2 ? j + 1 : j;
        const double va = grid.At(i, j), vb = grid.At(i2, j2);
        const double t = (level - va) / (vb - va);
        return Point2{grid.x0 + (i + t * (i2 - i)) * grid.dx, grid.y0 + (j + t * (j2 - j)) * grid.dy};
    };
    auto other = [&](int64_t edge, int s) { return first[edge] == s ? second[edge] : first[edge]; };

    std::vector<bool> used(segments.size(), false);
    for (size_t start = 0; start < segments.size(); ++start) {
        if (used[start]) continue;
        // Walk back from end a of this segment to a free end of its line, or round the loop.
        int s = static_cast<int>(start);
        int64_t edge = segments[start].a;
        bool closed = false;
        for (;;) {
            const int previous = other(edge, s);
            if (previous < 0) break;
            if (previous == static_cast<int>(start)) {
                closed = true;
                s = static_cast<int>(start);
                edge = segments[start].a;
                break;
            }
            s = previous;
            edge = segments[s].a == edge ? segments[s].b : segments[s].a;
        }
        Polyline line;
        line.closed = closed;
        line.points.push_back(crossing(edge));
        for (;;) {
            used[s] = true;
            edge = segments[s].a == edge ? segments[s].b : segments[s].a;
            line.points.push_back(crossing(edge));
            const int next = other(edge, s);
            if (next < 0 || used[next]) break;
            s = next;
        }
        // A loop comes back to its first point.
        if (closed) line.points.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace celestra
