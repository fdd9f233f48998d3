// The palette of colour-table indices and the 64-entry colour table under it.
#include <array>
#include <vector>

#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

using GraphicsPalette = GraphicsTest;
using Rgb = std::array<uint8_t, 3>;

// What colour number c shows.
Rgb Shown(int c) {
    // Two lookups: the palette turns the colour number into a table index, and the table holds the
    // levels. Colour 6, for instance, goes to entry 20 by default, which holds {42, 21, 0}.
    const Screen& s = TheScreen();
    return s.colourTable[s.palette[c]];
}

TEST_F(GraphicsPalette, DefaultPaletteOverTheStandardColourSet) {
    const int8_t expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    const PaletteType& standard = GetDefaultPalette();
    PaletteType current;
    GetPalette(current);
    EXPECT_EQ(standard.size, 16);
    EXPECT_EQ(current.size, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(standard.colors[i], expected[i]) << i;
        EXPECT_EQ(current.colors[i], expected[i]) << i;
    }
    // The sixteen colours the suite names.
    const std::vector<std::pair<int, Rgb>> colours = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},     {2, {0, 42, 0}},     {4, {42, 0, 0}},
        {6, {42, 21, 0}},   {7, {42, 42, 42}},   {8, {21, 21, 21}},   {9, {21, 21, 63}},
        {12, {63, 21, 21}}, {14, {63, 63, 21}},  {15, {63, 63, 63}},
    };
    for (const auto& [colour, rgb] : colours) EXPECT_EQ(Shown(colour), rgb) << "colour " << colour;
    // No default colour uses this entry, so the table is read directly. In its index, 4 and 32 add
    // 42 and 21 to red, and 2 adds 42 to green.
    EXPECT_EQ(TheScreen().colourTable[38], (Rgb{42 + 21, 42, 0}));  // 32 + 4 + 2
}

TEST_F(GraphicsPalette, SettingTheWholePaletteAndOneEntry) {
    PaletteType reversed = GetDefaultPalette();
    // Entry 4 thus gets default entry 11, which is 59, and is still that after SetPalette has
    // changed only entry 3.
    for (int i = 0; i < 16; ++i) reversed.colors[i] = GetDefaultPalette().colors[15 - i];
    SetAllPalette(reversed);
    EXPECT_EQ(Shown(0), (Rgb{63, 63, 63}));
    EXPECT_EQ(Shown(15), (Rgb{0, 0, 0}));
    SetPalette(3, 60);
    PaletteType read;
    GetPalette(read);
    EXPECT_EQ(read.colors[3], 60);
    EXPECT_EQ(read.colors[4], 59);
    EXPECT_EQ(GetDefaultPalette().colors[3], 3);  // the default stays the default

    PaletteType partly = reversed;
    partly.colors[5] = -1;  // entries outside the table leave their colour alone
    partly.colors[6] = 64;
    partly.colors[7] = 7;
    // Bad entries are skipped one by one and do not cause the whole palette to be refused: entry 7
    // still takes its new value.
    SetAllPalette(partly);
    GetPalette(read);
    EXPECT_EQ(read.colors[5], reversed.colors[5]);
    EXPECT_EQ(read.colors[6], reversed.colors[6]);
    EXPECT_EQ(read.colors[7], 7);
}

TEST_F(GraphicsPalette, SetRgbPaletteChangesOneTableEntryForEveryColourUsingIt) {
    SetRGBPalette(2, 0, 24, 7);
    EXPECT_EQ(Shown(2), (Rgb{0, 24, 7}));
    // Colour 9 now shares table entry 2 with colour 2 and shows the levels set there before.
    SetPalette(9, 2);
    EXPECT_EQ(Shown(9), (Rgb{0, 24, 7}));
    // Entry 20 is what colour 6 uses. 70 is cut to 63 and -3 raised to 0 instead of being refused.
    SetRGBPalette(20, 70, -3, 63);  // levels are kept within 0..63
    EXPECT_EQ(Shown(6), (Rgb{63, 0, 63}));
}

TEST_F(GraphicsPalette, OutOfRangeNumbersAreRefused) {
    // There are 16 colours and 64 table entries, so 16 and 64 are the first numbers too high. Each
    // GraphResult call clears the error, so every check sees just its own call.
    SetPalette(16, 1);
    EXPECT_EQ(GraphResult(), GrError);
    SetPalette(1, 64);
    EXPECT_EQ(GraphResult(), GrError);
    SetRGBPalette(64, 1, 1, 1);
    EXPECT_EQ(GraphResult(), GrError);
    SetRGBPalette(-1, 1, 1, 1);
    EXPECT_EQ(GraphResult(), GrError);
    EXPECT_EQ(Shown(1), (Rgb{0, 0, 42}));
}

TEST_F(GraphicsPalette, NewGraphicsModeRestoresTheColours) {
    // Disturbs one layer each: the table under colour 7 and the palette entry of colour 0. The new
    // start has to restore both.
    SetRGBPalette(7, 1, 2, 3);
    SetPalette(0, 63);
    Open(VgaHiMode);
    EXPECT_EQ(Shown(7), (Rgb{42, 42, 42}));
    EXPECT_EQ(Shown(0), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace celestra
