#include "platform/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace celestra {

namespace {

// One row of eight pixels per byte, bit 7 the leftmost.
constexpr uint8_t FillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // heavy slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // heavy backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

constexpr uint16_t LinePatterns[4] = {0xFFFF, 0xCCCC, 0xFF18, 0xFF00};  // solid, dotted, centre, dashed

bool ClipSpan(const ClipBox& clip, int y, int& x1, int& x2) {
    if (y < clip.y1 || y > clip.y2) return false;
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
    return x1 <= x2;
}

}  // namespace

void SolidSpan(const ClipBox& clip, int y, int x1, int x2, uint8_t colour) {
    if (!ClipSpan(clip, y, x1, x2)) return;
    std::memset(ActivePixels() + y * TheScreen().width + x1, colour, x2 - x1 + 1);
}

void FillSpan(const ClipBox& clip, int y, int x1, int x2) {
    const FillSettingsType& fill = Graphics().fill;
    if (fill.pattern == SolidFill) return SolidSpan(clip, y, x1, x2, static_cast<uint8_t>(fill.color));
    if (fill.pattern == EmptyFill) return SolidSpan(clip, y, x1, x2, 0);
    if (!ClipSpan(clip, y, x1, x2)) return;
    const uint8_t bits = FillPatterns[fill.pattern][y & 7];
    const uint8_t colour = static_cast<uint8_t>(fill.color);
    uint8_t* row = ActivePixels() + y * TheScreen().width;
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? colour : 0;
}

void FillBox(const ClipBox& clip, int x1, int y1, int x2, int y2) {
    for (int y = std::max(y1, clip.y1); y <= std::min(y2, clip.y2); ++y) FillSpan(clip, y, x1, x2);
}

uint16_t LinePattern() {
    const LineSettingsType& line = Graphics().line;
    return line.lineStyle == UserBitLn ? line.pattern : LinePatterns[line.lineStyle];
}

void DrawLine(const ClipBox& clip, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern,
              int thickness) {
    const int half = thickness == ThickWidth ? 1 : 0;
    if (std::max(x1, x2) + half < clip.x1 || std::min(x1, x2) - half > clip.x2 ||
        std::max(y1, y2) + half < clip.y1 || std::min(y1, y2) - half > clip.y2)
        return;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool mostlyHorizontal = dx >= dy;
    if (pattern == 0xFFFF && y1 == y2) {
        for (int t = -half; t <= half; ++t) SolidSpan(clip, y1 + t, std::min(x1, x2), std::max(x1, x2), colour);
        return;
    }
    if (pattern == 0xFFFF && x1 == x2) {
        for (int y = std::max(std::min(y1, y2), clip.y1); y <= std::min(std::max(y1, y2), clip.y2); ++y)
            SolidSpan(clip, y, x1 - half, x1 + half, colour);
        return;
    }
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int steps = std::max(dx, dy);
    int err = (mostlyHorizontal ? dx : dy) / 2;
    int x = x1, y = y1;
    for (int i = 0; i <= steps; ++i) {
        if (pattern & (0x8000 >> (i & 15))) {
            if (mostlyHorizontal)
                for (int t = -half; t <= half; ++t) PlotPixel(clip, x, y + t, colour);
            else
                for (int t = -half; t <= half; ++t) PlotPixel(clip, x + t, y, colour);
        }
        if (mostlyHorizontal) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

}  // namespace celestra
