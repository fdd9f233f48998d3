// Pixels, lines and rectangles in the current colour and line style.
#include "platform/raster.h"

namespace celestra {

namespace {

// A line in view-port coordinates with the current settings.
void StyledLine(const ClipBox& clip, int x1, int y1, int x2, int y2) {
    const GraphicsState& g = Graphics();
    const int ox = g.view.x1, oy = g.view.y1;
    DrawLine(clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, static_cast<uint8_t>(g.color), LinePattern(),
             g.line.thickness);
}

}  // namespace

void PutPixel(int16_t x, int16_t y, int16_t color) {
    const GraphicsState& g = Graphics();
    if (!g.open) return;
    PlotPixel(DrawingClip(), x + g.view.x1, y + g.view.y1, static_cast<uint8_t>(color & 15));
    TheScreen().changed = true;
}

int16_t GetPixel(int16_t x, int16_t y) {
    const GraphicsState& g = Graphics();
    if (!g.open) return 0;
    const Screen& screen = TheScreen();
    const int sx = x + g.view.x1, sy = y + g.view.y1;
    if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return 0;
    return screen.pages[screen.activePage][sy * screen.width + sx];
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!Graphics().open) return;
    StyledLine(DrawingClip(), x1, y1, x2, y2);
    TheScreen().changed = true;
}

void LineTo(int16_t x, int16_t y) {
    GraphicsState& g = Graphics();
    Line(g.penX, g.penY, x, y);
    g.penX = x;
    g.penY = y;
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!Graphics().open) return;
    const ClipBox clip = DrawingClip();
    StyledLine(clip, x1, y1, x2, y1);
    StyledLine(clip, x2, y1, x2, y2);
    StyledLine(clip, x2, y2, x1, y2);
    StyledLine(clip, x1, y2, x1, y1);
    TheScreen().changed = true;
}

}  // namespace celestra
