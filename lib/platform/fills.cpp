// Filled shapes: bars, three-dimensional bars, polygons and ellipses.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/raster.h"

namespace celestra {

namespace {

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Walks the first quadrant of the ellipse boundary from (0, ry) to (rx, 0) with the midpoint
// method, calling plot(x, y) for every boundary pixel relative to the centre.
template <typename Plot>
void TraceQuadrant(int rx, int ry, Plot plot) {
    if (ry == 0) {
        for (int x = 0; x <= rx; ++x) plot(x, 0);
        return;
    }
    const int64_t rx2 = int64_t{rx} * rx, ry2 = int64_t{ry} * ry;
    int64_t x = 0, y = ry;
    // Decision values are kept four times over so that they stay integers.
    int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (ry2 * x < rx2 * y) {
        plot(static_cast<int>(x), static_cast<int>(y));
        if (d < 0) {
            d += 4 * ry2 * (2 * x + 3);
        } else {
            d += 4 * (ry2 * (2 * x + 3) - rx2 * (2 * y - 2));
            --y;
        }
        ++x;
    }
    d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        plot(static_cast<int>(x), static_cast<int>(y));
        if (d > 0) {
            d += 4 * rx2 * (3 - 2 * y);
        } else {
            d += 4 * (ry2 * (2 * x + 2) + rx2 * (3 - 2 * y));
            ++x;
        }
        --y;
    }
}

}  // namespace

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const GraphicsState& g = Graphics();
    if (!g.open) return;
    const int ox = g.view.x1, oy = g.view.y1;
    FillBox(DrawingClip(), std::min(x1, x2) + ox, std::min(y1, y2) + oy, std::max(x1, x2) + ox,
            std::max(y1, y2) + oy);
    TheScreen().changed = true;
}

void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t depth, bool top) {
    if (!Graphics().open) return;
    const int16_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int16_t upper = std::min(y1, y2), lower = std::max(y1, y2);
    Bar(left, upper, right, lower);
    Rectangle(left, upper, right, lower);
    const int16_t backX = static_cast<int16_t>(right + depth);
    const int16_t backUpper = static_cast<int16_t>(upper - depth), backLower = static_cast<int16_t>(lower - depth);
    Line(right, upper, backX, backUpper);
    Line(backX, backUpper, backX, backLower);
    Line(backX, backLower, right, lower);
    if (top) {
        Line(left, upper, static_cast<int16_t>(left + depth), backUpper);
        Line(static_cast<int16_t>(left + depth), backUpper, backX, backUpper);
    }
}

void FillPoly(int16_t count, const PointType* points) {
    GraphicsState& g = Graphics();
    if (!g.open || count < 1 || points == nullptr) return;
    const ClipBox clip = DrawingClip();
    const int ox = g.view.x1, oy = g.view.y1;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int>(top, points[i].y);
        bottom = std::max<int>(bottom, points[i].y);
    }
    // Rows are sampled at pixel centres; an edge covers its rows from its upper end up to,
    // not including, its lower end, so a vertex shared by two edges counts once.
    std::vector<int>& crossings = g.crossings;
    for (int y = std::max(top, clip.y1 - oy); y <= std::min(bottom, clip.y2 - oy); ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const PointType& a = points[i];
            const PointType& b = points[(i + 1) % count];
            if (a.y == b.y) continue;
            const PointType& hi = a.y < b.y ? a : b;
            const PointType& lo = a.y < b.y ? b : a;
            if (y < hi.y || y >= lo.y) continue;
            const int64_t span = lo.y - hi.y;
            crossings.push_back(
                static_cast<int>(hi.x + FloorDiv(2 * int64_t{y - hi.y} * (lo.x - hi.x) + span, 2 * span)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            FillSpan(clip, y + oy, crossings[i] + ox, crossings[i + 1] + ox);
    }
    const uint8_t colour = static_cast<uint8_t>(g.color);
    const uint16_t pattern = LinePattern();
    for (int i = 0; i < count; ++i) {
        const PointType& a = points[i];
        const PointType& b = points[(i + 1) % count];
        DrawLine(clip, a.x + ox, a.y + oy, b.x + ox, b.y + oy, colour, pattern, NormWidth);
    }
    TheScreen().changed = true;
}

void FillEllipse(int16_t x, int16_t y, int16_t xRadius, int16_t yRadius) {
    GraphicsState& g = Graphics();
    if (!g.open) return;
    const int rx = std::abs(int{xRadius}), ry = std::abs(int{yRadius});
    const int cx = x + g.view.x1, cy = y + g.view.y1;
    const ClipBox clip = DrawingClip();
    std::vector<int>& halfWidths = g.halfWidths;
    halfWidths.assign(ry + 1, 0);
    TraceQuadrant(rx, ry, [&](int px, int py) { halfWidths[py] = std::max(halfWidths[py], px); });
    for (int dy = 0; dy <= ry; ++dy) {
        FillSpan(clip, cy - dy, cx - halfWidths[dy], cx + halfWidths[dy]);
        if (dy != 0) FillSpan(clip, cy + dy, cx - halfWidths[dy], cx + halfWidths[dy]);
    }
    // The outline steps the line pattern along each quadrant in the same order, so dashes
    // come out symmetric.
    const uint8_t colour = static_cast<uint8_t>(g.color);
    const uint16_t pattern = LinePattern();
    int step = 0;
    TraceQuadrant(rx, ry, [&](int px, int py) {
        if (pattern & (0x8000 >> (step++ & 15))) {
            PlotPixel(clip, cx + px, cy - py, colour);
            PlotPixel(clip, cx - px, cy - py, colour);
            PlotPixel(clip, cx + px, cy + py, colour);
            PlotPixel(clip, cx - px, cy + py, colour);
        }
    });
    TheScreen().changed = true;
}

}  // namespace celestra
