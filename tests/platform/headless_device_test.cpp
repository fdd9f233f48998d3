#include "platform/headless_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "headless_fixture.h"
#include "node_limits.h"
#include "png_reader.h"

namespace celestra {
namespace {

using testing::HeadlessTest;
using testing::ProgramEnded;

class HeadlessDeviceTest : public HeadlessTest {};

TEST_F(HeadlessDeviceTest, VirtualClockCountsDelaysAndPolls) {
    HeadlessDevice& device = StartDevice();
    EXPECT_EQ(device.Milliseconds(), 0u);
    device.Delay(100);
    EXPECT_EQ(device.Milliseconds(), 100u);
    device.KeyWaiting();
    int16_t x, y, b;
    device.MouseStatus(x, y, b);
    EXPECT_EQ(device.Milliseconds(), 102u);
    EXPECT_EQ(device.Ticks(), 1);  // 102 ms at 18.2 ticks a second
}

TEST_F(HeadlessDeviceTest, GivesEachStepOnlyWhenThePreviousWasTaken) {
    HeadlessDevice& device = StartDevice("key a\nkey F1\nkey b\n");
    EXPECT_TRUE(device.KeyWaiting());
    EXPECT_TRUE(device.KeyWaiting());
    EXPECT_EQ(device.ReadKey(), 'a');
    EXPECT_EQ(device.ReadKey(), 0);
    // The scan code of F1 is still waiting, so b has not been typed yet.
    EXPECT_EQ(device.ReadKey(), 59);
    EXPECT_EQ(device.ReadKey(), 'b');
    EXPECT_TRUE(device.ScriptUsedUp());
}

TEST_F(HeadlessDeviceTest, ClickIsPressedCountedAndReleased) {
    HeadlessDevice& device = StartDevice("click 30 40\nrclick 50 60\n");
    device.ResetMouse();
    int16_t count, x, y, buttons;
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    device.MousePresses(0, count, x, y);
    EXPECT_EQ(count, 1);
    // Seen down, so the next poll releases it and presses the right button.
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 2);
    device.MousePresses(1, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

TEST_F(HeadlessDeviceTest, DragHoldsTheButtonUntilRelease) {
    HeadlessDevice& device = StartDevice("press 10 10\nmove 20 25\nrelease\n");
    device.ResetMouse();
    int16_t x, y, buttons;
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 25);
    device.MouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

TEST_F(HeadlessDeviceTest, WaitingPastTheScriptEndsWithCodeThree) {
    CELESTRA_SKIP_UNDER_NODE("standard error captured through its descriptor");
    HeadlessDevice& device = StartDevice("key a\n");
    device.ReadKey();
    ::testing::internal::CaptureStderr();
    int code = ExitCodeOf([&] {
        for (;;) device.KeyWaiting();
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "script ended while waiting for input\n");
    EXPECT_EQ(code, 3);
    EXPECT_GT(device.Milliseconds(), 5000u);
    EXPECT_LT(device.Milliseconds(), 5010u);
}

// A click while the program waits only for keys is never taken: the run ends instead of waiting
// for ever.
TEST_F(HeadlessDeviceTest, StepNotTakenFor5SecondsEndsWithCodeThree) {
    CELESTRA_SKIP_UNDER_NODE("standard error captured through its descriptor");
    HeadlessDevice& device = StartDevice("key a\n  click 10 20  # on the list\nkey b\n");
    device.ResetMouse();
    ::testing::internal::CaptureStderr();
    const int code = ExitCodeOf([&] {
        for (;;) device.ReadKey();
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "test script:2: 'click 10 20' was not taken in 5 seconds of waiting for input\n");
    EXPECT_EQ(code, 3);
    EXPECT_GT(device.Milliseconds(), 5000u);
    EXPECT_LT(device.Milliseconds(), 5010u);
}

TEST_F(HeadlessDeviceTest, BadScriptEndsWithCodeTwo) {
    CELESTRA_SKIP_UNDER_NODE("standard error captured through its descriptor");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf([&] { StartDevice("key a\nfly\n"); }), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "test script:2: unknown step 'fly'\n");
}

TEST_F(HeadlessDeviceTest, ReadsConsoleLinesFromTheScript) {
    HeadlessDevice& device = StartDevice("type /tmp/x\nkey Backspace\nkey y\nkey Enter\n");
    std::string line;
    ASSERT_TRUE(device.ReadConsoleLine(line));
    EXPECT_EQ(line, "/tmp/y");
    EXPECT_FALSE(device.ReadConsoleLine(line));
}

TEST_F(HeadlessDeviceTest, ShotWritesTheVisualPageThroughThePalette) {
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "headless_shot.png";
    std::filesystem::remove(file);
    HeadlessDevice& device = StartDevice("shot " + file.string() + "\nkey a\n");
    Screen screen;
    screen.width = 4;
    screen.height = 2;
    screen.pages = {std::vector<uint8_t>{0, 1, 14, 15, 15, 15, 15, 6}};
    screen.palette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    screen.colourTable[0] = {0, 0, 0};
    screen.colourTable[1] = {0, 0, 42};
    screen.colourTable[20] = {42, 21, 0};
    screen.colourTable[62] = {63, 63, 21};
    screen.colourTable[63] = {63, 63, 63};
    device.OpenScreen(screen);
    device.KeyWaiting();
    testing::RgbPicture shot;
    ASSERT_TRUE(testing::ReadPng(file.string(), shot));
    ASSERT_EQ(shot.width, 4);
    ASSERT_EQ(shot.height, 2);
    auto rgb = [&](int x, int y) {
        const unsigned char* p = shot.At(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(1, 0), (std::array<int, 3>{0, 0, 170}));
    EXPECT_EQ(rgb(2, 0), (std::array<int, 3>{255, 255, 85}));
    EXPECT_EQ(rgb(3, 1), (std::array<int, 3>{170, 85, 0}));
}

TEST_F(HeadlessDeviceTest, ShotThatCannotBeWrittenEndsWithCodeTwo) {
    CELESTRA_SKIP_UNDER_NODE("standard error captured through its descriptor");
    HeadlessDevice& device = StartDevice("shot /nonexistent-dir/x.png\n");
    Screen screen;
    screen.width = 1;
    screen.height = 1;
    screen.pages = {std::vector<uint8_t>{0}};
    device.OpenScreen(screen);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf([&] { device.KeyWaiting(); }), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("test script:1: shot /nonexistent-dir/x.png:"),
              std::string::npos);
}

}  // namespace
}  // namespace celestra
