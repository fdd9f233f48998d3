#include "session/please_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "session/library_variables.h"

namespace celestra {
namespace {

using testing::DrawingSnapshot;

class PleaseWaitTest : public testing::HeadlessTest {
protected:
    void SetUp() override {
        StartGraphics();
        for (size_t i = 0; i < 4; ++i) glyphs_[i] = Glyph("-\\|/"[i]);
        testing::PaintBusyScreen();
        testing::SetOddDrawingState();
    }
    using Cell = std::array<uint8_t, 64>;
    static Cell CellAt(int x, int y) {
        Cell cell{};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) cell[static_cast<size_t>(r * 8 + c)] = static_cast<uint8_t>(Pixel(x + c, y + r));
        return cell;
    }
    // The bar's character as the box shows it: white on the blue face.
    static Cell Glyph(char c) {
        GraphState state;
        SaveGraphState(state);
        SetDefaultGraphState();
        SetFillStyle(SolidFill, 1);
        Bar(0, 0, 7, 7);
        OutTextXY(0, 0, std::string(1, c));
        Cell cell = CellAt(0, 0);
        RestoreGraphState(state);
        return cell;
    }
    // The bar in the order it turns from the first tick on: "-", "\", "|", "/".
    std::array<Cell, 4> glyphs_{};
};

TEST_F(PleaseWaitTest, BoxSitsInTheMiddleAndGoesAwayWithoutATrace) {
    const DrawingSnapshot before = DrawingSnapshot::Take();
    PleaseWait box;
    OpenPleaseWait(box);
    testing::ExpectSameState(before, DrawingSnapshot::Take());
    EXPECT_EQ(box.Width, 213);
    EXPECT_EQ(box.Height, 23);
    EXPECT_EQ(box.CounterX, 213 + 6 + 12 * 8);
    EXPECT_EQ(box.CounterY, 236);
    EXPECT_EQ(box.Spinner, "\\|/-");
    EXPECT_EQ(box.Store.Count, 1);
    // Blue face with a white outline from (213, 231) to (423, 251), depth lines up to row 228.
    EXPECT_EQ(Pixel(215, 233), 1);
    EXPECT_EQ(Pixel(213, 231), 15);
    EXPECT_EQ(Pixel(423, 251), 15);
    EXPECT_EQ(Pixel(426, 228), 15);
    EXPECT_EQ(CellAt(box.CounterX, box.CounterY), glyphs_[0]);

    TickPleaseWait(box);
    ClosePleaseWait(box);
    testing::ExpectSameDrawing(before, DrawingSnapshot::Take());
}

TEST_F(PleaseWaitTest, BarTurnsWithoutABreakAcrossTheWrapOfTheCounter) {
    PleaseWait box;
    OpenPleaseWait(box);
    const std::string order = "-\\|/";
    bool wrapped = false;
    for (int tick = 1; tick <= 230; ++tick) {
        const DrawingSnapshot before = DrawingSnapshot::Take();
        TickPleaseWait(box);
        testing::ExpectSameState(before, DrawingSnapshot::Take());
        wrapped = wrapped || box.Count == 1;
        const size_t expected = static_cast<size_t>(tick - 1) % 4;
        ASSERT_EQ(CellAt(box.CounterX, box.CounterY), glyphs_[expected])
            << "tick " << tick << " should show " << order[expected] << ", counter " << box.Count;
    }
    EXPECT_TRUE(wrapped);
    ClosePleaseWait(box);
}

}  // namespace
}  // namespace celestra
