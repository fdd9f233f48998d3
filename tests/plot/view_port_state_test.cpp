#include "plot/view_port_state.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace celestra {
namespace {

using testing::HeadlessTest;

class ViewPortStateTest : public HeadlessTest {};

// Left/top text puts its first glyph's cell at the reference point; find that cell's corner.
void ExpectTextAt(int x, int y) {
    int found = 0;
    for (int py = y; py < y + 8; ++py)
        for (int px = x; px < x + 8; ++px) found += HeadlessTest::Pixel(px, py) != 0;
    EXPECT_GT(found, 0) << x << "," << y;
    EXPECT_EQ(HeadlessTest::CountColour(0, 0, 639, y - 1, 15), 0);
    EXPECT_EQ(HeadlessTest::CountColour(0, 0, x - 1, 479, 15), 0);
}

TEST_F(ViewPortStateTest, CellReferencePoints) {
    StartGraphics();
    struct Case {
        int col, row, x, y;
    } cases[] = {{1, 1, 3, 8}, {2, 1, 11, 8}, {1, 2, 3, 28}, {8, 3, 59, 48}, {80, 24, 635, 468}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellX(static_cast<int16_t>(c.col)), c.x);
        EXPECT_EQ(CellY(static_cast<int16_t>(c.row)), c.y);
    }
}

TEST_F(ViewPortStateTest, WriteAtCellWritesRelativeToTheCurrentViewPort) {
    StartGraphics();
    WriteAtCell(8, 3, "M");
    ExpectTextAt(59, 48);

    ClearFullScreen();
    SetViewPort(32, 24, 200, 200, true);
    WriteAtCell(2, 1, "M");
    ExpectTextAt(43, 32);
}

TEST_F(ViewPortStateTest, SelectFullScreenIgnoresARedefinedEntryZero) {
    StartGraphics();
    ViewPorts[0] = {100, 100, 200, 200};
    CurrentViewPort = 5;
    SetViewPort(10, 10, 20, 20, false);
    SelectFullScreen();
    EXPECT_EQ(CurrentViewPort, 0);
    ViewPortType view;
    GetViewSettings(view);
    EXPECT_EQ(view.x1, 0);
    EXPECT_EQ(view.y1, 0);
    EXPECT_EQ(view.x2, 639);
    EXPECT_EQ(view.y2, 479);
    EXPECT_TRUE(view.clip);
    EXPECT_EQ(ViewPorts[0].X1, 100);
}

TEST_F(ViewPortStateTest, ClearFullScreenClearsEverything) {
    StartGraphics();
    SetViewPort(10, 10, 20, 20, true);
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, 5, 5);
    SetViewPort(0, 0, 639, 479, true);
    Bar(600, 400, 639, 479);
    ClearFullScreen();
    EXPECT_EQ(CountColour(0, 0, 639, 479, 0), 640 * 480);
}

}  // namespace
}  // namespace celestra
