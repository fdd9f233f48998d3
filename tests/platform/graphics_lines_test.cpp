// Pixels, lines and rectangles: exact pixels, clipping at the view port, styles, thickness.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the coordinates of the non-zero pixels on the active page, in screen terms and whatever
// their colour. The loops are fixed at 640 x 480 and At does no bounds check, so this works only
// in a mode of that size; in the 350-line mode it would read past the page.
Pixels Lit() {
    Pixels lit;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (GraphicsTest::At(x, y)) lit.insert({x, y});
    return lit;
}

using GraphicsLines = GraphicsTest;

TEST_F(GraphicsLines, LineHasBothEndPointsAndBresenhamSteps) {
    // Over five steps the ideal heights are 0, 0.4, 0.8, 1.2, 1.6 and 2, which round to rows 0, 0,
    // 1, 1, 2, 2. The expected set is exactly those six pixels, so a missing end point or an extra
    // pixel fails too.
    SetColor(4);
    Line(0, 0, 5, 2);
    EXPECT_EQ(Lit(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}})) << Picture(0, 0, 6, 3);
    EXPECT_EQ(At(0, 0), 4);
}

TEST_F(GraphicsLines, CoordinatesAreRelativeToTheViewPortAndClippedToIt) {
    SetViewPort(100, 100, 199, 149, true);
    // Becomes screen row 110 from x = 50 to 400, of which 100 to 199 survive: 100 pixels.
    Line(-50, 10, 300, 10);
    Line(20, -40, 20, 400);
    Line(-10, -10, 500, 500);
    // This line is 65535 pixels long, more than a 16-bit signed difference can hold, so clipping
    // has to work with wider numbers.
    Line(-32767, 30, 32767, 30);
    // The counts below look only inside the view port. This loop is what catches pixels that leak
    // outside it.
    for (const auto& [x, y] : Lit()) {
        ASSERT_GE(x, 100);
        ASSERT_LE(x, 199);
        ASSERT_GE(y, 100);
        ASSERT_LE(y, 149);
    }
    EXPECT_EQ(Count(15, 100, 110, 199, 110), 100);
    EXPECT_EQ(Count(15, 120, 100, 120, 149), 50);
    EXPECT_EQ(Count(15, 100, 130, 199, 130), 100);
    EXPECT_EQ(At(100, 100), 15);  // the diagonal enters at the corner
}

// Clipping only hides pixels: inside the view port a clipped line has exactly the pixels of
// the whole line, whatever its slope, direction, style and thickness.
TEST_F(GraphicsLines, ClippedLinesKeepTheirPixelsInsideTheViewPort) {
    struct Case {
        int16_t x1, y1, x2, y2;
    };
    const std::vector<Case> cases = {{0, 0, 639, 479},  {639, 17, 3, 460}, {320, 0, 310, 479}, {5, 470, 630, 2},
                                     {0, 200, 639, 203}, {600, 479, 20, 0}, {100, 10, 101, 470}, {0, 250, 639, 180}};
    // Two thicknesses, two styles and eight slopes give 32 runs. The broken style matters because
    // a clipped line must still be at the right place in its pattern when it enters the view port,
    // as if the hidden pixels had been stepped through.
    for (const int16_t thickness : {NormWidth, ThickWidth})
        for (const int16_t style : {SolidLn, CenterLn})
            for (const Case c : cases) {
                SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " style "
                                                << style << " thickness " << thickness);
                SetLineStyle(style, 0, thickness);
                ClearDevice();
                SetViewPort(0, 0, 639, 479, true);
                // The reference: drawn with the full screen as view port, then read back only in
                // the window 200..440 by 150..330 that the second drawing is clipped to.
                Line(c.x1, c.y1, c.x2, c.y2);
                std::vector<int> whole;
                for (int y = 150; y <= 330; ++y)
                    for (int x = 200; x <= 440; ++x) whole.push_back(At(x, y));
                ClearDevice();
                SetViewPort(200, 150, 440, 330, true);
                // Subtracting the view port's corner puts this line on the same screen points as
                // the first, so the two windows can be compared pixel for pixel.
                Line(c.x1 - 200, c.y1 - 150, c.x2 - 200, c.y2 - 150);
                std::vector<int> clipped;
                for (int y = 150; y <= 330; ++y)
                    for (int x = 200; x <= 440; ++x) clipped.push_back(At(x, y));
                EXPECT_EQ(clipped, whole);
                // The whole screen holds no more lit pixels than the window, so nothing was drawn
                // outside the view port.
                EXPECT_EQ(CountAll(15), static_cast<int>(std::count(clipped.begin(), clipped.end(), 15)));
            }
}

TEST_F(GraphicsLines, WithClipOffOnlyTheScreenLimitsDrawing) {
    SetViewPort(100, 100, 199, 149, false);
    // Runs from screen x = 50 to 400, which is 351 pixels: the view port still shifts the
    // coordinates but no longer cuts them.
    Line(-50, 10, 300, 10);
    // The right end lands at screen x = 32867, beyond int16_t, so adding the view port's origin
    // must not be done in 16 bits.
    Line(-200, 0, 32767, 0);
    EXPECT_EQ(Count(15, 0, 110, 639, 110), 351);
    EXPECT_EQ(Count(15, 0, 100, 639, 100), 640);
    // The view port starts at (100, 100), so this is screen pixel (0, 0).
    PutPixel(-100, -100, 3);
    PutPixel(-101, -101, 3);  // off the screen: ignored
    EXPECT_EQ(At(0, 0), 3);
    EXPECT_EQ(GetPixel(-100, -100), 3);
    EXPECT_EQ(GetPixel(-101, -101), 0);
}

TEST_F(GraphicsLines, PatternsStepOnePixelAtATimeFromTheTopBit) {
    // The pattern is four pixels on, eight off, four on. It wraps after 16 pixels, so the last
    // four of one round join the first four of the next into a run of eight.
    SetLineStyle(UserBitLn, 0xF00F, NormWidth);
    Line(0, 0, 31, 0);
    std::string row;
    for (int x = 0; x < 32; ++x) row += At(x, 0) ? '#' : '.';
    EXPECT_EQ(row, "####........########........####");

    // The standard styles are broken, repeat every 16 pixels, and vertical lines follow them too.
    for (const int16_t style : {DottedLn, CenterLn, DashedLn}) {
        SCOPED_TRACE(style);
        ClearDevice();
        // The pattern argument is 0, yet the line must come out partly lit: a standard style
        // brings its own bits.
        SetLineStyle(style, 0, NormWidth);
        Line(0, 0, 47, 0);
        // Also 48 pixels long and starting afresh at its own first point, so pixel i down the
        // column must equal pixel i along the row.
        Line(0, 10, 0, 57);
        const int lit = Count(15, 0, 0, 47, 0);
        EXPECT_GT(lit, 0);
        EXPECT_LT(lit, 48);
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(At(i, 0), At(i + 16, 0));
            EXPECT_EQ(At(0, 10 + i), At(i, 0));
        }
    }
}

TEST_F(GraphicsLines, ThickLinesAreThreePixelsAcrossTheirMajorAxis) {
    SetLineStyle(SolidLn, 0, ThickWidth);
    Line(10, 10, 40, 20);  // mostly horizontal: widened vertically
    for (int x = 10; x <= 40; ++x) {
        // The topmost lit row of the column, or -1 if none. Three lit pixels in the column, and
        // three from top down, together prove that they are adjacent.
        int top = -1;
        for (int y = 0; y < 40 && top < 0; ++y)
            if (At(x, y)) top = y;
        ASSERT_GE(top, 0);
        EXPECT_EQ(Count(15, x, 0, x, 40), 3) << "column " << x;
        EXPECT_EQ(Count(15, x, top, x, top + 2), 3) << "column " << x;
    }
    ClearDevice();
    Line(100, 100, 110, 140);  // mostly vertical: widened horizontally
    for (int y = 100; y <= 140; ++y) EXPECT_EQ(Count(15, 90, y, 120, y), 3) << "row " << y;
    // 41 rows of three pixels: thickness does not lengthen the line past its end points.
    EXPECT_EQ(CountAll(15), 3 * 41);

    ClearDevice();
    Line(200, 200, 260, 200);
    EXPECT_EQ(Count(15, 200, 199, 260, 201), 3 * 61);
    EXPECT_EQ(CountAll(15), 3 * 61);
}

TEST_F(GraphicsLines, ThickLinesAreClippedAtTheViewPortEdge) {
    SetViewPort(50, 50, 150, 150, true);
    SetLineStyle(SolidLn, 0, ThickWidth);
    // Centred on screen row 50, the line covers rows 49 to 51. Row 49 is cut off, which leaves two
    // rows of 101 pixels.
    Line(0, 0, 100, 0);  // the row above the view port stays clean
    Line(0, 0, 0, 100);
    EXPECT_EQ(Count(15, 0, 49, 639, 49), 0);
    EXPECT_EQ(Count(15, 49, 0, 49, 479), 0);
    EXPECT_EQ(Count(15, 50, 50, 150, 51), 2 * 101);
}

TEST_F(GraphicsLines, RectangleIsFourLinesWithAnEmptyInside) {
    SetColor(2);
    Rectangle(30, 20, 10, 40);  // corners in either order
    EXPECT_EQ(Count(2, 10, 20, 30, 20), 21);
    EXPECT_EQ(Count(2, 10, 40, 30, 40), 21);
    EXPECT_EQ(Count(2, 10, 20, 10, 40), 21);
    EXPECT_EQ(Count(2, 30, 20, 30, 40), 21);
    EXPECT_EQ(Count(0, 11, 21, 29, 39), 19 * 19);
    // Each side is 21 pixels long, but the corners are shared: 4 * 21 - 4 = 80.
    EXPECT_EQ(CountAll(2), 4 * 20);

    ClearDevice();
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(10, 10, 50, 50);
    // The top side covers rows 9 to 11 over x = 10 to 50. The left side is counted from row 12 to
    // 48 so that the corners do not enter its sum, and the empty inside shrinks to 37 x 37.
    EXPECT_EQ(Count(2, 10, 9, 50, 11), 3 * 41);
    EXPECT_EQ(Count(2, 9, 12, 11, 48), 3 * 37);
    EXPECT_EQ(Count(0, 12, 12, 48, 48), 37 * 37);
}

TEST_F(GraphicsLines, LineToDrawsFromThePenAndMovesIt) {
    SetViewPort(10, 10, 300, 300, true);
    // The pen is kept in view port coordinates, so it stands at screen (15, 15), while GetX and
    // GetY report the unshifted position.
    MoveTo(5, 5);
    LineTo(25, 5);
    LineTo(25, 15);
    EXPECT_EQ(GetX(), 25);
    EXPECT_EQ(GetY(), 15);
    EXPECT_EQ(Count(15, 15, 15, 35, 15), 21);
    EXPECT_EQ(Count(15, 35, 15, 35, 25), 11);
    // 21 + 11 - 1: the two lines share the pixel at the bend.
    EXPECT_EQ(CountAll(15), 31);
}

}  // namespace
}  // namespace celestra
