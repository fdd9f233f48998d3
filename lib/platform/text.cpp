// Text in the 8 x 8 bitmap font and the stroked font, horizontal or reading upwards.
#include <algorithm>
#include <cstdint>

#include "platform/font_data.h"
#include "platform/raster.h"

namespace celestra {

namespace {

constexpr int StrokedCellHeight = StrokedCellBottom - StrokedCellTop;

// Pixels per font unit as a fraction, along the text and across it.
struct TextScale {
    int alongMult, alongDiv, acrossMult, acrossDiv;
};

bool Stroked() { return Graphics().text.font != DefaultFont; }

int BitmapSize() { return std::max<int>(Graphics().text.charSize, 1); }

TextScale StrokedScale() {
    const GraphicsState& g = Graphics();
    if (g.text.charSize == UserCharSize) return {g.multX, g.divX, g.multY, g.divY};
    return {g.text.charSize, 4, g.text.charSize, 4};
}

// Nearest whole pixel of units x mult / div, halves upwards.
int Scaled(int units, int mult, int div) {
    const int64_t twice = 2 * int64_t{units} * mult + div;
    const int64_t d = 2 * int64_t{div};
    return static_cast<int>(twice >= 0 ? twice / d : -((-twice + d - 1) / d));
}

const StrokedGlyph& GlyphOf(uint8_t code) {
    // Codes the font lacks take the blank's place.
    const int index = (code < StrokedFirstCode || code > StrokedLastCode) ? 0 : code - StrokedFirstCode;
    return StrokedGlyphs[index];
}

int StrokedUnits(std::string_view text) {
    int units = 0;
    for (const char c : text) units += GlyphOf(static_cast<uint8_t>(c)).advance;
    return units;
}

int WidthOf(std::string_view text) {
    if (!Stroked()) return 8 * BitmapSize() * static_cast<int>(text.size());
    const TextScale s = StrokedScale();
    return Scaled(StrokedUnits(text), s.alongMult, s.alongDiv);
}

int HeightOf() {
    if (!Stroked()) return 8 * BitmapSize();
    const TextScale s = StrokedScale();
    return Scaled(StrokedCellHeight, s.acrossMult, s.acrossDiv);
}

int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Maps a point of the text, `along` pixels from its start and `across` pixels from the top of
// the cell, onto the screen; the box is the text's box, (x0, y0) its top-left pixel.
struct Placement {
    int x0, y0, boxHeight;
    bool vertical;
    void Map(int along, int across, int& x, int& y) const {
        if (vertical) {
            x = x0 + across;
            y = y0 + boxHeight - 1 - along;
        } else {
            x = x0 + along;
            y = y0 + across;
        }
    }
};

void DrawBitmapText(const ClipBox& clip, const Placement& at, std::string_view text, uint8_t colour) {
    const int n = BitmapSize();
    const int cell = 8 * n;
    const int width = TheScreen().width;
    uint8_t* pixels = ActivePixels();
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = BitmapFont[static_cast<uint8_t>(text[i])];
        const int along = static_cast<int>(i) * cell;
        int left, top;
        at.Map(along, 0, left, top);
        if (!at.vertical && n == 1 && left >= clip.x1 && left + 7 <= clip.x2 && top >= clip.y1 &&
            top + 7 <= clip.y2) {
            for (int r = 0; r < 8; ++r) {
                uint8_t* row = pixels + (top + r) * width + left;
                for (int c = 0; c < 8; ++c)
                    if (glyph[r] & (0x80 >> c)) row[c] = colour;
            }
            continue;
        }
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (!(glyph[r] & (0x80 >> c))) continue;
                // The n x n block of this glyph pixel, whichever way the text runs.
                int x, y;
                at.Map(along + c * n + (at.vertical ? n - 1 : 0), r * n, x, y);
                for (int k = 0; k < n; ++k) SolidSpan(clip, y + k, x, x + n - 1, colour);
            }
        }
    }
}

void DrawStrokedText(const ClipBox& clip, const Placement& at, std::string_view text, uint8_t colour) {
    const TextScale s = StrokedScale();
    int units = 0;  // along the text, to the current glyph's left bound
    for (const char c : text) {
        const StrokedGlyph& glyph = GlyphOf(static_cast<uint8_t>(c));
        int lastX = 0, lastY = 0;
        for (int v = 0; v < glyph.count; ++v) {
            const StrokeVertex& vertex = StrokedVertices[glyph.first + v];
            int x, y;
            at.Map(Scaled(units + vertex.x, s.alongMult, s.alongDiv),
                   Scaled(vertex.y - StrokedCellTop, s.acrossMult, s.acrossDiv), x, y);
            if (vertex.penDown) DrawLine(clip, lastX, lastY, x, y, colour, 0xFFFF, NormWidth);
            lastX = x;
            lastY = y;
        }
        units += glyph.advance;
    }
}

}  // namespace

int16_t TextWidth(std::string_view text) { return Clamp16(WidthOf(text)); }

int16_t TextHeight(std::string_view) { return Clamp16(HeightOf()); }

void OutTextXY(int16_t x, int16_t y, std::string_view text) {
    const GraphicsState& g = Graphics();
    if (!g.open || text.empty()) return;
    const bool vertical = g.text.direction == VertDir;
    const int along = WidthOf(text), across = HeightOf();
    const int w = vertical ? across : along, h = vertical ? along : across;
    Placement at{x + g.view.x1 - g.text.horiz * w / 2, y + g.view.y1 - (2 - g.text.vert) * h / 2, h, vertical};
    if (vertical && g.text.horiz == LeftText) at.x0 -= w;
    const ClipBox clip = DrawingClip();
    const uint8_t colour = static_cast<uint8_t>(g.color);
    if (Stroked())
        DrawStrokedText(clip, at, text, colour);
    else
        DrawBitmapText(clip, at, text, colour);
    TheScreen().changed = true;
}

void OutText(std::string_view text) {
    GraphicsState& g = Graphics();
    OutTextXY(g.penX, g.penY, text);
    if (g.text.direction == HorizDir && g.text.horiz == LeftText) g.penX = Clamp16(g.penX + WidthOf(text));
}

}  // namespace celestra
