#include "widgets/rect_helpers.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace celestra {
namespace {

TEST(RectHelpersTest, PointsOnTheBorderLieOutside) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        int16_t x, y;
        bool inside;
    } cases[] = {
        {11, 21, true}, {29, 39, true}, {20, 30, true},                     // inside, next to each corner
        {10, 30, false}, {30, 30, false}, {20, 20, false}, {20, 40, false},  // on each edge
        {10, 20, false}, {30, 40, false},                                    // corners
        {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false},   // outside
    };
    for (const Case& c : cases) {
        Point p{};
        SetPoint(p, c.x, c.y);
        EXPECT_EQ(PtInRect(p, r), c.inside) << c.x << "," << c.y;
    }
}

class FillRectTest : public testing::HeadlessTest {};

TEST_F(FillRectTest, SolidBarWithoutOutlineInTheViewPort) {
    StartGraphics();
    SetViewPort(100, 100, 300, 300, true);
    SetColor(15);
    Rect r{};
    SetRect(r, 10, 20, 50, 60);
    FillRect(r, 6);
    EXPECT_EQ(CountColour(110, 120, 150, 160, 6), 41 * 41);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 6), 41 * 41);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 15), 0);
    FillSettingsType fill;
    GetFillSettings(fill);
    EXPECT_EQ(fill.pattern, SolidFill);
    EXPECT_EQ(fill.color, 6);
}

}  // namespace
}  // namespace celestra
