#pragma once
// Pixel-level drawing on the active page in screen coordinates, inside a clip box.
#include <cstdint>

#include "platform/graphics_state.h"

namespace celestra {

inline void PlotPixel(const ClipBox& clip, int x, int y, uint8_t colour) {
    if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
    ActivePixels()[y * TheScreen().width + x] = colour;
}

// Pixels x1..x2 of row y (x1 <= x2) in one colour.
void SolidSpan(const ClipBox& clip, int y, int x1, int x2, uint8_t colour);
// Pixels x1..x2 of row y in the current fill style; the 8 x 8 pattern is anchored to the
// screen so that neighbouring fills line up.
void FillSpan(const ClipBox& clip, int y, int x1, int x2);
// The rectangle x1..x2, y1..y2 (corners in order) in the current fill style.
void FillBox(const ClipBox& clip, int x1, int y1, int x2, int y2);

// The 16-bit pattern of the current line style, first pixel in the top bit.
uint16_t LinePattern();
// A Bresenham line with both end points; thickness 3 widens it across its major axis.
void DrawLine(const ClipBox& clip, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern,
              int thickness);

}  // namespace celestra
