// Bars, three-dimensional bars, polygons and ellipses: extents, patterns, outlines, clipping.
#include <numbers>
#include <vector>

#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

using GraphicsFills = GraphicsTest;

TEST_F(GraphicsFills, BarFillsItsCornersInclusiveWithoutOutline) {
    struct Corners {
        int16_t x1, y1, x2, y2;
    };
    SetColor(15);
    SetFillStyle(SolidFill, 4);
    for (const Corners c : std::vector<Corners>{{10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}, {10, 25, 30, 20}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        ClearDevice();
        Bar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Inked(), (Box{10, 20, 30, 25}));
        EXPECT_EQ(Count(4, 10, 20, 30, 25), 21 * 6);
    }
    Bar(40, 40, 40, 40);
    EXPECT_EQ(At(40, 40), 4);
}

TEST_F(GraphicsFills, EmptyPatternErasesAndOtherPatternsTileFromTheScreenOrigin) {
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 639, 479);
    SetFillStyle(EmptyFill, 9);
    Bar(10, 10, 20, 20);
    EXPECT_EQ(Count(0, 10, 10, 20, 20), 121);

    std::vector<std::vector<int>> tiles;
    for (int16_t pattern = LineFill; pattern <= CloseDotFill; ++pattern) {
        SCOPED_TRACE(pattern);
        ClearDevice();
        SetFillStyle(pattern, 6);
        Bar(3, 5, 100, 60);
        std::vector<int> tile;
        for (int y = 16; y < 24; ++y)
            for (int x = 16; x < 24; ++x) {
                tile.push_back(At(x, y));
                // The same tile 8 pixels on in either direction, and only colour 6 or 0.
                EXPECT_EQ(At(x + 8, y), At(x, y));
                EXPECT_EQ(At(x, y + 8), At(x, y));
                EXPECT_TRUE(At(x, y) == 0 || At(x, y) == 6);
            }
        const int lit = Count(6, 3, 5, 100, 60);
        EXPECT_GT(lit, 0);
        EXPECT_LT(lit, 98 * 56);
        const Box inked = Inked();
        EXPECT_TRUE(inked.x1 >= 3 && inked.y1 >= 5 && inked.x2 <= 100 && inked.y2 <= 60) << inked;
        for (const auto& other : tiles) EXPECT_NE(tile, other) << "two patterns look alike";
        tiles.push_back(tile);
    }
}

TEST_F(GraphicsFills, BarIsClippedToTheViewPortOnlyWhenClipIsOn) {
    SetViewPort(100, 100, 199, 149, true);
    Bar(-10, -10, 500, 500);
    EXPECT_EQ(Inked(), (Box{100, 100, 199, 149}));
    ClearDevice();
    SetViewPort(100, 100, 199, 149, false);
    Bar(-10, -10, 32767, 32767);
    EXPECT_EQ(Inked(), (Box{90, 90, 639, 479}));
}

TEST_F(GraphicsFills, Bar3DHasFilledFaceOutlineAndDepthLines) {
    SetColor(14);
    SetFillStyle(SolidFill, 1);
    Bar3D(100, 100, 200, 150, 10, true);
    EXPECT_EQ(Count(1, 101, 101, 199, 149), 99 * 49);
    EXPECT_EQ(Count(14, 100, 100, 200, 100), 101);
    EXPECT_EQ(Count(14, 100, 150, 200, 150), 101);
    EXPECT_EQ(Count(14, 100, 100, 100, 150), 51);
    EXPECT_EQ(Count(14, 200, 100, 200, 150), 51);
    EXPECT_EQ(Count(14, 110, 90, 210, 90), 101);   // back edge of the top face
    EXPECT_EQ(Count(14, 210, 90, 210, 140), 51);   // back edge of the right face
    EXPECT_EQ(At(105, 95), 14);
    EXPECT_EQ(At(205, 95), 14);
    EXPECT_EQ(At(205, 145), 14);
    EXPECT_EQ(At(150, 95), 0);  // faces other than the front are not filled
    EXPECT_EQ(At(205, 120), 0);
    EXPECT_EQ(Inked(), (Box{100, 90, 210, 150}));

    ClearDevice();
    Bar3D(100, 100, 200, 150, 10, false);
    EXPECT_EQ(Count(14, 100, 90, 209, 90), 0);
    EXPECT_EQ(At(105, 95), 0);
    EXPECT_EQ(At(210, 90), 14);
    EXPECT_EQ(At(205, 95), 14);
}

TEST_F(GraphicsFills, TitleBandBar3DStaysWithinItsRows) {
    SetFillStyle(SolidFill, 1);
    Bar3D(0, 0, 639, 20, 3, true);
    EXPECT_EQ(Inked(), (Box{0, 0, 639, 20}));
    EXPECT_EQ(Count(1, 1, 1, 638, 19), 638 * 19);
}

TEST_F(GraphicsFills, FillPolyFillsTheInsideAndOutlinesInTheCurrentColour) {
    SetColor(14);
    SetFillStyle(SolidFill, 2);
    SetLineStyle(SolidLn, 0, ThickWidth);  // the outline stays one pixel wide
    const PointType triangle[] = {{100, 100}, {200, 100}, {150, 180}};
    FillPoly(3, triangle);
    EXPECT_EQ(Inked(), (Box{100, 100, 200, 180}));
    EXPECT_EQ(At(100, 100), 14);
    EXPECT_EQ(At(150, 180), 14);
    EXPECT_EQ(Count(14, 100, 100, 200, 100), 101);
    EXPECT_EQ(At(150, 130), 2);
    EXPECT_EQ(At(110, 170), 0);
    const int area = Count(2, 100, 100, 200, 180) + Count(14, 100, 100, 200, 180);
    EXPECT_NEAR(area, 4000, 200);
    // No gap between the fill and the outline on any row.
    for (int y = 101; y < 180; ++y) {
        int first = -1, last = -1;
        for (int x = 100; x <= 200; ++x)
            if (At(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(Count(0, first, y, last, y), 0) << "row " << y;
    }
}

TEST_F(GraphicsFills, FillPolyLeavesTheNotchOfAConcaveShapeEmpty) {
    SetViewPort(100, 100, 300, 300, true);
    SetFillStyle(SolidFill, 5);
    const PointType u[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    FillPoly(8, u);
    EXPECT_EQ(At(105, 120), 5);
    EXPECT_EQ(At(125, 120), 5);
    EXPECT_EQ(At(115, 105), 5);
    EXPECT_EQ(Count(0, 111, 111, 119, 130), 9 * 20);
    EXPECT_EQ(Inked(), (Box{100, 100, 130, 130}));
}

TEST_F(GraphicsFills, FillEllipseIsSymmetricWithExactExtents) {
    SetColor(15);
    SetFillStyle(SolidFill, 3);
    FillEllipse(200, 200, 30, 20);
    EXPECT_EQ(Inked(), (Box{170, 180, 230, 220}));
    EXPECT_EQ(At(200, 200), 3);
    EXPECT_EQ(At(200, 180), 15);
    EXPECT_EQ(At(170, 200), 15);
    EXPECT_EQ(At(230, 200), 15);
    EXPECT_EQ(At(200, 220), 15);
    for (int dy = 0; dy <= 20; ++dy)
        for (int dx = 0; dx <= 30; ++dx) {
            ASSERT_EQ(At(200 + dx, 200 + dy), At(200 - dx, 200 + dy)) << dx << "," << dy;
            ASSERT_EQ(At(200 + dx, 200 + dy), At(200 + dx, 200 - dy)) << dx << "," << dy;
        }
    // Each row is one run of outline, fill, outline.
    for (int y = 181; y < 220; ++y) {
        int first = 640, last = -1;
        for (int x = 160; x <= 240; ++x)
            if (At(x, y)) first = std::min(first, x), last = std::max(last, x);
        EXPECT_EQ(At(first, y), 15);
        EXPECT_EQ(At(last, y), 15);
        EXPECT_EQ(Count(0, first, y, last, y), 0) << "row " << y;
    }
    // Pixel centres within half a pixel of the curve count in.
    EXPECT_NEAR(CountAll(3) + CountAll(15), std::numbers::pi * 30.5 * 20.5, 40);
}

TEST_F(GraphicsFills, FlatEllipsesAreLines) {
    FillEllipse(50, 50, 0, 0);
    EXPECT_EQ(Inked(), (Box{50, 50, 50, 50}));
    ClearDevice();
    FillEllipse(50, 60, 5, 0);
    EXPECT_EQ(Inked(), (Box{45, 60, 55, 60}));
    EXPECT_EQ(CountAll(15), 11);
    ClearDevice();
    FillEllipse(50, 70, 0, 4);
    EXPECT_EQ(Inked(), (Box{50, 66, 50, 74}));
    EXPECT_EQ(CountAll(15), 9);
}

TEST_F(GraphicsFills, FillEllipseIsClippedToTheViewPort) {
    SetViewPort(100, 100, 150, 150, true);
    FillEllipse(0, 0, 40, 40);
    EXPECT_EQ(Inked(), (Box{100, 100, 140, 140}));
    EXPECT_EQ(At(100, 100), 15);
}

}  // namespace
}  // namespace celestra
