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

// Bresenham along the major axis (x when Horizontal, else y), given as (m, n) = (major,
// minor) coordinates. Only the steps whose major coordinate lies inside the clip box are
// walked; the error term at the first of them is worked out directly, so lines reaching far
// off the screen cost no more than their visible part.
template <bool Horizontal>
void Walk(const ClipBox& clip, int m1, int n1, int m2, int n2, uint8_t colour, uint16_t pattern, int half) {
    const int dMajor = std::abs(m2 - m1), dMinor = std::abs(n2 - n1);
    const int sMajor = m1 < m2 ? 1 : -1, sMinor = n1 < n2 ? 1 : -1;
    const int lo = Horizontal ? clip.x1 : clip.y1, hi = Horizontal ? clip.x2 : clip.y2;
    const int minorLo = Horizontal ? clip.y1 : clip.x1, minorHi = Horizontal ? clip.y2 : clip.x2;
    const int first = std::max(0, sMajor > 0 ? lo - m1 : m1 - hi);
    const int last = std::min(dMajor, sMajor > 0 ? hi - m1 : m1 - lo);
    if (first > last) return;
    // The error stays in [0, dMajor): after i steps it is e0 - i dMinor + k dMajor.
    const int e0 = dMajor / 2;
    const int64_t behind = int64_t{first} * dMinor - e0;
    const int64_t k = behind > 0 ? (behind + dMajor - 1) / dMajor : 0;
    int err = static_cast<int>(e0 - int64_t{first} * dMinor + k * dMajor);
    int m = m1 + sMajor * first;
    int n = n1 + sMinor * static_cast<int>(k);
    uint8_t* const pixels = ActivePixels();
    const int width = TheScreen().width;
    for (int i = first; i <= last; ++i) {
        if (pattern & (0x8000 >> (i & 15))) {
            for (int c = n - half; c <= n + half; ++c)
                if (c >= minorLo && c <= minorHi) pixels[Horizontal ? c * width + m : m * width + c] = colour;
        }
        m += sMajor;
        err -= dMinor;
        if (err < 0) {
            n += sMinor;
            err += dMajor;
        }
    }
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
    // One pattern row as eight pixel bytes, copied whole wherever a block of eight is covered.
    const uint8_t bits = FillPatterns[fill.pattern][y & 7];
    uint8_t tile[8];
    for (int k = 0; k < 8; ++k) tile[k] = (bits & (0x80 >> k)) ? static_cast<uint8_t>(fill.color) : 0;
    uint8_t* row = ActivePixels() + y * TheScreen().width;
    int x = x1;
    for (; x <= x2 && (x & 7); ++x) row[x] = tile[x & 7];
    for (; x + 7 <= x2; x += 8) std::memcpy(row + x, tile, 8);
    for (; x <= x2; ++x) row[x] = tile[x & 7];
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
    if (mostlyHorizontal)
        Walk<true>(clip, x1, y1, x2, y2, colour, pattern, half);
    else
        Walk<false>(clip, y1, x1, y2, x2, colour, pattern, half);
}

}  // namespace celestra
