// Text in both fonts: glyph pixels, scaling, justification, direction, metrics, clipping.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/font_data.h"
#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

// Adds the stroked font to the fresh screen, and a way to copy a screen area for comparison. Many
// tests draw a reference, copy it, clear the screen, draw again under other settings and compare.
class GraphicsText : public GraphicsTest {
protected:
    void SetUp() override {
        // The base class starts graphics and has to run first; overriding SetUp without this call
        // would leave no screen to draw on.
        GraphicsTest::SetUp();
        stroked_ = RegisterStrokedFont();
    }

    // The pixels of the screen rectangle (x, y, w, h), row by row.
    static std::vector<int> Grab(int x, int y, int w, int h) {
        // Pixel (c, r) of the area ends up at index r * w + c, which the callers compute
        // themselves. The area must lie on the screen.
        std::vector<int> pixels;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) pixels.push_back(At(x + c, y + r));
        return pixels;
    }

    // The number SetTextStyle takes for the stroked font, as given out by the registration.
    int16_t stroked_ = 0;
};

TEST_F(GraphicsText, BitmapGlyphsLandInTheirCellsAtTheirPixels) {
    const std::string text = "Ab\x1b\xfb";
    SetColor(11);
    OutTextXY(59, 48, text);
    int inked = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: 0xfb would otherwise be a negative index instead
        // of 251.
        const uint8_t* glyph = BitmapFont[static_cast<uint8_t>(text[i])];
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // The top bit of a row is its leftmost pixel.
                const bool set = glyph[r] & (0x80 >> c);
                ASSERT_EQ(At(59 + 8 * static_cast<int>(i) + c, 48 + r), set ? 11 : 0)
                    << "character " << i << Picture(59, 48, 59 + 31, 55);
                inked += set;
            }
    }
    // No ink of this colour lies outside the four cells.
    EXPECT_EQ(CountAll(11), inked);
}

TEST_F(GraphicsText, PcCharacterSetSymbolsAreThere) {
    // Arrows, a box corner, a shaded block and the tick of the suite's screens.
    std::vector<std::vector<uint8_t>> seen;
    for (const int code : {int{'A'}, 24, 25, 26, 27, 177, 217, 251}) {
        const std::vector<uint8_t> rows(BitmapFont[code], BitmapFont[code] + 8);
        EXPECT_NE(rows, std::vector<uint8_t>(8, 0)) << "code " << code << " is blank";
        // Each glyph is compared with those before it, so two codes that share one placeholder
        // shape are caught.
        for (const auto& other : seen) EXPECT_NE(rows, other) << "code " << code;
        seen.push_back(rows);
    }
    EXPECT_EQ(std::vector<uint8_t>(BitmapFont[' '], BitmapFont[' '] + 8), std::vector<uint8_t>(8, 0));
}

TEST_F(GraphicsText, BitmapSizeScalesEveryPixelToASquare) {
    OutTextXY(0, 0, "K7");
    const std::vector<int> small = Grab(0, 0, 16, 8);
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(10, 20, "K7");
    EXPECT_EQ(TextWidth("K7"), 48);
    EXPECT_EQ(TextHeight("K7"), 24);
    // Each source pixel becomes a 3 x 3 square, so dividing by 3 leads back to it: offset (47, 23)
    // belongs to column 15, row 7, the last pixel of the 16 x 8 reference.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(At(10 + x, 20 + y), small[(y / 3) * 16 + x / 3]) << x << "," << y;
    EXPECT_EQ(Count(15, 10, 20, 57, 43), CountAll(15));
}

// Vertical text is the horizontal text turned a quarter counter-clockwise.
TEST_F(GraphicsText, VerticalBitmapTextReadsUpwards) {
    for (const int16_t size : {1, 2}) {
        SCOPED_TRACE(size);
        ClearDevice();
        SetTextStyle(DefaultFont, HorizDir, size);
        OutTextXY(0, 0, "Fg");
        const int w = TextWidth("Fg"), h = TextHeight("Fg");
        const std::vector<int> flat = Grab(0, 0, w, h);
        ClearDevice();
        SetTextStyle(DefaultFont, VertDir, size);
        // Vertical text stands to the left of its x, so adding h puts the box at columns 200 to
        // 200 + h - 1.
        OutTextXY(200 + h, 100, "Fg");  // left/top: the box ends just left of x
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) ASSERT_EQ(At(200 + v, 100 + w - 1 - u), flat[v * w + u]) << u << "," << v;
        EXPECT_EQ(CountAll(15), static_cast<int>(std::count(flat.begin(), flat.end(), 15)));
    }
}

struct Justified {
    int16_t direction, horiz, vert;
    int x0, y0;  // expected top-left of the text box for text at (100, 100)
};

TEST_F(GraphicsText, JustificationMovesTheTextBoxInBothFontsAndDirections) {
    // "AB" at size 2 of the bitmap font is 32 x 16; at size 4 of the stroked font its box is
    // TextWidth x 32.
    for (const bool strokedFont : {false, true}) {
        const int16_t font = strokedFont ? stroked_ : DefaultFont;
        const int16_t size = strokedFont ? 4 : 2;
        SetTextStyle(font, HorizDir, size);
        // Measured once, in horizontal direction. For vertical text the box is h wide and w high,
        // which is why the cases below swap the two.
        const int w = TextWidth("AB"), h = TextHeight("AB");
        ASSERT_EQ(h, strokedFont ? 32 : 16);
        // For bitmap text w is 32 and h is 16, so vertical text centred both ways starts at (100 -
        // 8, 100 - 16) = (92, 84). Left and right give the same box for vertical text, at 100 - h.
        const std::vector<Justified> cases = {
            {HorizDir, LeftText, TopText, 100, 100},
            {HorizDir, CenterText, TopText, 100 - w / 2, 100},
            {HorizDir, RightText, TopText, 100 - w, 100},
            {HorizDir, LeftText, 1, 100, 100 - h / 2},
            {HorizDir, LeftText, BottomText, 100, 100 - h},
            {HorizDir, CenterText, 1, 100 - w / 2, 100 - h / 2},
            {HorizDir, RightText, BottomText, 100 - w, 100 - h},
            {VertDir, LeftText, TopText, 100 - h, 100},
            {VertDir, CenterText, TopText, 100 - h / 2, 100},
            {VertDir, RightText, TopText, 100 - h, 100},
            {VertDir, CenterText, 1, 100 - h / 2, 100 - w / 2},
            {VertDir, LeftText, BottomText, 100 - h, 100 - w},
        };
        for (const Justified& c : cases) {
            SCOPED_TRACE(testing::Message() << (strokedFont ? "stroked" : "bitmap") << " direction " << c.direction
                                            << " justify " << c.horiz << "/" << c.vert);
            const int bw = c.direction == VertDir ? h : w, bh = c.direction == VertDir ? w : h;
            // The same text left/top with its box at (300, 300) is the reference picture.
            ClearDevice();
            SetTextStyle(font, c.direction, size);
            SetTextJustify(LeftText, TopText);
            // Shifted right by the box width in vertical direction, so that the box starts at
            // (300, 300) either way.
            OutTextXY(static_cast<int16_t>(c.direction == VertDir ? 300 + bw : 300), 300, "AB");
            // One column and row more than the box, because a stroke may end on the pixel just
            // past it.
            const std::vector<int> reference = Grab(300, 300, bw + 1, bh + 1);
            // Makes sure that the copy holds all the ink; otherwise the comparison below could
            // miss a cut or stray part.
            ASSERT_EQ(CountAll(15), static_cast<int>(std::count(reference.begin(), reference.end(), 15)));
            ClearDevice();
            SetTextJustify(c.horiz, c.vert);
            OutTextXY(100, 100, "AB");
            EXPECT_EQ(Grab(c.x0, c.y0, bw + 1, bh + 1), reference);
        }
        SetTextJustify(LeftText, TopText);
    }
}

TEST_F(GraphicsText, StrokedFontMetricsFollowSizeAndUserFactors) {
    for (int16_t size = 1; size <= 10; ++size) {
        SetTextStyle(stroked_, HorizDir, size);
        EXPECT_EQ(TextHeight("Hg"), 8 * size);
    }
    SetTextStyle(stroked_, HorizDir, 4);  // one pixel per font unit
    // The measure for the rest of the test: size 4 draws the font at its own scale, and the widths
    // below are multiples of this one.
    const int units = TextWidth("KORA");
    EXPECT_GT(units, 0);
    // Also switches the character size to UserCharSize while keeping the font. Factors of 1 equal
    // size 4, so the height stays 32 and the width doubles.
    SetUserCharSize(2, 1, 1, 1);
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(text.charSize, UserCharSize);
    EXPECT_EQ(text.font, stroked_);
    EXPECT_EQ(TextWidth("KORA"), 2 * units);
    EXPECT_EQ(TextHeight("KORA"), 32);
    SetUserCharSize(3, 1, 2, 1);
    // A numbered size puts the factors aside without forgetting them: the height returns to 32
    // here, and selecting UserCharSize again brings back 2 * 32 = 64.
    SetTextStyle(stroked_, HorizDir, 4);
    EXPECT_EQ(TextHeight("A"), 32);
    SetTextStyle(stroked_, HorizDir, UserCharSize);  // the user factors are kept
    EXPECT_EQ(TextHeight("A"), 64);
    EXPECT_EQ(TextWidth("KORA"), 3 * units);
}

TEST_F(GraphicsText, StrokedTextStaysInItsBoxAndScalesWithTheUserFactors) {
    SetTextStyle(stroked_, HorizDir, 5);
    OutTextXY(59, 48, "Celestra");
    const Box ink = Inked();
    const int w = TextWidth("Celestra");
    EXPECT_GE(ink.x1, 59);
    EXPECT_GE(ink.y1, 48);
    // The last stroke may touch the column just past the width, so the right edge is checked less
    // strictly than the bottom. Size 5 makes the cell 40 pixels high.
    EXPECT_LE(ink.x2, 59 + w);
    EXPECT_LT(ink.y2, 48 + 40);
    EXPECT_LT(ink.y1, 48 + 10);  // capitals reach up near the top of the cell
    // Also fails if nothing was drawn: Inked then gives x2 - x1 = -1 - 640.
    EXPECT_GT(ink.x2 - ink.x1, w * 3 / 4);

    ClearDevice();
    SetUserCharSize(1, 1, 1, 1);
    OutTextXY(59, 8, "KORA");
    const Box single = Inked();
    ClearDevice();
    SetUserCharSize(2, 1, 1, 1);
    OutTextXY(59, 8, "KORA");
    const Box wide = Inked();
    EXPECT_EQ(wide.y1, single.y1);
    EXPECT_EQ(wide.y2, single.y2);
    // The ends of the strokes fall on whole pixels, so the doubled width may be off by a pixel or
    // two. The heights must match exactly, as the vertical factor is the same.
    EXPECT_NEAR(wide.x2 - wide.x1, 2 * (single.x2 - single.x1), 2);
}

TEST_F(GraphicsText, VerticalStrokedTextIsTurnedAQuarter) {
    SetTextStyle(stroked_, HorizDir, 4);
    OutTextXY(100, 100, "Ly");
    const Box flat = Inked();
    const int w = TextWidth("Ly");
    ClearDevice();
    SetTextStyle(stroked_, VertDir, 4);
    // The text is 32 pixels high at size 4, so its turned box starts at x = 300.
    OutTextXY(300 + 32, 100, "Ly");
    const Box turned = Inked();
    // Horizontal (100 + u, 100 + v) becomes (300 + v, 100 + w - 1 - u).
    EXPECT_EQ(turned.x1, 300 + (flat.y1 - 100));
    EXPECT_EQ(turned.x2, 300 + (flat.y2 - 100));
    // The turn swaps the ends: the rightmost ink of the flat text becomes the topmost ink here,
    // and the leftmost becomes the lowest.
    EXPECT_EQ(turned.y1, 100 + w - 1 - (flat.x2 - 100));
    EXPECT_EQ(turned.y2, 100 + w - 1 - (flat.x1 - 100));
}

TEST_F(GraphicsText, StrokedFontDrawsCharactersItLacksAsBlanks) {
    SetTextStyle(stroked_, HorizDir, 4);
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape \x01. A character the font lacks takes the width of a space.
    EXPECT_EQ(TextWidth("A\x01" "B\xe0"), TextWidth("A B "));
    OutTextXY(10, 10, "A\x01" "B\xe0");
    const std::vector<int> lacking = Grab(0, 0, 120, 60);
    ClearDevice();
    OutTextXY(10, 10, "A B ");
    EXPECT_EQ(Grab(0, 0, 120, 60), lacking);
}

TEST_F(GraphicsText, OutTextAdvancesThePenOnlyForLeftHorizontalText) {
    MoveTo(10, 10);
    OutText("abc");
    // Three cells of eight pixels from x = 10. The next character must then appear in the cell
    // from 34 to 41.
    EXPECT_EQ(GetX(), 34);
    EXPECT_EQ(GetY(), 10);
    OutText("d");
    EXPECT_GT(Count(15, 34, 10, 41, 17), 0);
    SetTextJustify(CenterText, TopText);
    OutText("e");
    // The d moved the pen to 42. The centred e leaves it there, and so does the vertical f below.
    EXPECT_EQ(GetX(), 42);
    SetTextJustify(LeftText, TopText);
    SetTextStyle(DefaultFont, VertDir, 1);
    OutText("f");
    EXPECT_EQ(GetX(), 42);
}

TEST_F(GraphicsText, TextIsClippedAtTheViewPortEdges) {
    OutTextXY(96, 96, "WWWW");
    const std::vector<int> whole = Grab(90, 90, 40, 20);
    ClearDevice();
    SetViewPort(100, 100, 110, 101, true);
    // Screen position (96, 96) again, so the reference applies unchanged; just the 11 x 2 pixels
    // of the view port may show.
    OutTextXY(-4, -4, "WWWW");
    for (int y = 90; y < 110; ++y)
        for (int x = 90; x < 130; ++x) {
            const bool inside = x >= 100 && x <= 110 && y >= 100 && y <= 101;
            ASSERT_EQ(At(x, y), inside ? whole[(y - 90) * 40 + x - 90] : 0) << x << "," << y;
        }
    // Big text far off the view port draws nothing.
    SetTextStyle(DefaultFont, HorizDir, 10);
    // Far off in both directions and at a large size, to bring the pixel positions near the limits
    // of 16 bits.
    OutTextXY(-32000, -32000, "WWWW");
    SetTextStyle(stroked_, VertDir, 10);
    OutTextXY(32000, 32000, "WWWW");
    // The ink is that of the clipped text above, which was left on the screen; the two far texts
    // must have added nothing to it.
    EXPECT_EQ(Inked(), (Box{100, 100, 110, 101}));
}

TEST_F(GraphicsText, TextSettingsOutsideTheirRangesAreRefused) {
    // No font has this number, and the call reports an error code of its own, not the general one.
    SetTextStyle(7, HorizDir, 1);
    EXPECT_EQ(GraphResult(), GrInvalidFont);
    SetTextJustify(3, TopText);
    EXPECT_EQ(GraphResult(), GrError);
    // A factor of 1/0 cannot be computed, so the call is refused.
    SetUserCharSize(1, 0, 1, 1);
    EXPECT_EQ(GraphResult(), GrError);
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(text.font, DefaultFont);
    EXPECT_EQ(text.horiz, LeftText);
    // The refused SetUserCharSize must not have switched the size to UserCharSize, as a successful
    // call does.
    EXPECT_EQ(text.charSize, 1);
}

}  // namespace
}  // namespace celestra
