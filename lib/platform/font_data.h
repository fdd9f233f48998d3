#pragma once
// Font data generated at build time by tools/font_generator.cpp.
#include <cstdint>

namespace celestra {

// The 8 x 8 bitmap font in the PC character set (code page 437): eight rows per code,
// top row first, bit 7 the leftmost pixel.
extern const uint8_t BitmapFont[256][8];

// The stroked font covers the printable ASCII codes; other codes are drawn as blanks.
constexpr int StrokedFirstCode = 32;
constexpr int StrokedLastCode = 126;
// The cell in font units, y growing downwards: 32 units from top to bottom.
constexpr int StrokedCellTop = -16;
constexpr int StrokedBaseline = 9;
constexpr int StrokedCellBottom = 16;

struct StrokeVertex {
    int8_t x;  // from the glyph's left bound
    int8_t y;  // from the font's origin line
    bool penDown;  // false: move here without drawing
};
struct StrokedGlyph {
    uint16_t first;  // index of its first vertex in StrokedVertices
    uint16_t count;
    uint8_t advance;  // width in font units
};
extern const StrokedGlyph StrokedGlyphs[StrokedLastCode - StrokedFirstCode + 1];
extern const StrokeVertex StrokedVertices[];

}  // namespace celestra
