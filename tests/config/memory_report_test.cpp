#include "config/memory_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "message_box_shot.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "png_reader.h"
#include "session/graph_state.h"

namespace celestra {
namespace {

using testing::ShotPath;

constexpr const char* kWording = " bytes avaiable on heap. Largest block is ";

TEST(MemoryReportText, WritesBothFiguresAtLeastSixWideWithoutDecimals) {
    struct Case {
        MemoryFigures figures;
        const char* text;
    };
    const Case cases[] = {
        {{512, 64}, "   512 bytes avaiable on heap. Largest block is     64"},
        {{123456, 100000}, "123456 bytes avaiable on heap. Largest block is 100000"},
        {{8589934592.0, 4294967296.0}, "8589934592 bytes avaiable on heap. Largest block is 4294967296"},
        {{0, 0}, "     0 bytes avaiable on heap. Largest block is      0"},
    };
    for (const Case& c : cases) EXPECT_EQ(MemoryReportText(c.figures), c.text);
}

TEST(MemoryFigures, AreWholeByteCountsWithTheLargestBlockWithinTheFreeMemory) {
    const MemoryFigures f = ReadMemoryFigures();
    EXPECT_GT(f.LargestBlock, 0);
    EXPECT_GE(f.FreeBytes, f.LargestBlock);
    EXPECT_EQ(f.FreeBytes, static_cast<double>(static_cast<long long>(f.FreeBytes)));
}

class MemoryReportTest : public testing::HeadlessTest {};

// The figures move while the test runs, so only the wording between them is compared, where a
// box of the figures read afterwards puts it.
TEST_F(MemoryReportTest, ShowsTheFiguresInTheMessageBox) {
    const std::string shot = ShotPath("memory.png");
    StartGraphics("wait 400\nshot " + shot + "\nkey Enter\n");
    testing::PaintBusyScreen();
    const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
    MemoryReport();
    ASSERT_TRUE(device_->ScriptUsedUp());
    testing::ExpectSameDrawing(before, testing::DrawingSnapshot::Take());

    const MemoryFigures f = ReadMemoryFigures();
    const std::string text = MemoryReportText(f);
    const int first = static_cast<int>(text.find(kWording));
    ASSERT_GT(first, 0);
    const int w = 8 * static_cast<int>(text.size()) + 13, x = (639 - w) / 2, y = 228;
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    SetFillStyle(SolidFill, 4);
    Bar3D(static_cast<int16_t>(x), static_cast<int16_t>(y + 3), static_cast<int16_t>(x + w - 3),
          static_cast<int16_t>(y + 23), 3, true);
    OutTextXY(static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 8), text);
    RestoreGraphState(state);
    const std::string expectedPath = ShotPath("expected-memory.png");
    std::string error;
    ASSERT_TRUE(WritePng(expectedPath, TheScreen(), error)) << error;
    testing::RgbPicture seen, expected;
    ASSERT_TRUE(testing::ReadPng(shot, seen));
    ASSERT_TRUE(testing::ReadPng(expectedPath, expected));
    std::remove(shot.c_str());
    std::remove(expectedPath.c_str());
    const int x1 = x + 6 + 8 * first, x2 = x1 + 8 * static_cast<int>(std::string(kWording).size()) - 1;
    int differing = 0, lit = 0;
    for (int py = y + 8; py < y + 16; ++py)
        for (int px = x1; px <= x2; ++px) {
            for (int c = 0; c < 3; ++c) differing += seen.At(px, py)[c] != expected.At(px, py)[c];
            lit += Pixel(px, py) != 4;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 100);
}

}  // namespace
}  // namespace celestra
