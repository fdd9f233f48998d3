#include "widgets/hot_key_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/global_hot_keys.h"
#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "message_box_shot.h"
#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"

namespace celestra {
namespace {

using testing::ShotPath;

// Label 8 is disabled; labels 4 and 5 name the same key.
const std::vector<std::string> kLabels = {"F1-Help", "esc-Quit", "RETURN-Go", "F5-Run",   "F5-Again", "TAB-Next",
                                          "up-Up",   "F2-Off",   "LEFT-Back", "F9-Nine",  "HOME-Top", "DEL-Del"};

class HotKeyBarTest : public testing::HeadlessTest {
protected:
    void Build(uint8_t count, const std::vector<std::string>& labels = kLabels) {
        bar.Init(count);
        for (size_t i = 0; i < labels.size() && i < kMaxHotKeys; ++i) bar.Labels[i] = labels[i];
    }
    bool PollOnce(uint8_t& which) {
        CheckForEvents();
        return bar.Pressed(which);
    }

    THotKey bar;
};

// A piece of label text as the bar must show it: x and y relative to the bar's top-left corner.
struct Piece {
    int x, y;
    std::string text;
    int colour;
};

struct DrawCase {
    uint8_t count;
    int top;  // first pixel row of the bar
    std::vector<Piece> pieces;
};

const DrawCase kDrawCases[] = {
    // One row, from y 455. Label 4 is disabled; label 6 is cut to 16 characters.
    {6,
     455,
     {{11, 8, "F1-", 12},
      {35, 8, "Help", 15},
      {115, 8, "esc-", 12},
      {147, 8, "Quit", 15},
      {219, 8, "\x1b\xd9-", 12},
      {243, 8, "Go", 15},
      {323, 8, "\x18-", 9},
      {339, 8, "Up", 9},
      {427, 8, "PgDn-", 12},
      {467, 8, "Page", 15},
      {531, 8, "F1-", 12},
      {555, 8, "A long descri", 15}}},
    // Two rows, from y 435: labels 7 and 8 below 1 and 2.
    {8,
     435,
     {{11, 8, "F1-", 12},
      {35, 8, "Help", 15},
      {115, 8, "esc-", 12},
      {147, 8, "Quit", 15},
      {219, 8, "\x1b\xd9-", 12},
      {243, 8, "Go", 15},
      {323, 8, "\x18-", 9},
      {339, 8, "Up", 9},
      {427, 8, "PgDn-", 12},
      {467, 8, "Page", 15},
      {531, 8, "F1-", 12},
      {555, 8, "A long descri", 15},
      {11, 28, "\x19-", 12},
      {27, 28, "Down", 15},
      {115, 28, "Del-", 12},
      {147, 28, "Remove", 15}}},
};

TEST_F(HotKeyBarTest, DisplayDrawsTheLabelsInTheirSlotsAndColours) {
    const std::vector<std::string> labels = {"F1-Help", "esc-Quit", "RETURN-Go", "up-Up", "PgDn-Page",
                                             "F1-A long description", "DOWN-Down", "Del-Remove"};
    for (const DrawCase& c : kDrawCases) {
        StartGraphics();
        testing::PaintBusyScreen();
        testing::SetOddDrawingState();
        const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
        Build(c.count, labels);
        bar.Enabled[3] = false;
        bar.Display();
        EXPECT_EQ(bar.Labels[5], "F1-A long descri");
        const testing::DrawingSnapshot after = testing::DrawingSnapshot::Take();
        testing::ExpectSameState(before, after);

        // The same bar drawn by hand over the picture as it was.
        TheScreen().pages[0] = before.pages[0];
        SetDefaultGraphState();
        SetFillStyle(SolidFill, 1);
        const int rows = c.count > 6 ? 2 : 1;
        Bar3D(0, static_cast<int16_t>(c.top + 4), 635, static_cast<int16_t>(c.top + rows * 20), 3, true);
        for (const Piece& p : c.pieces) {
            SetColor(static_cast<int16_t>(p.colour));
            OutTextXY(static_cast<int16_t>(p.x), static_cast<int16_t>(c.top + p.y), p.text);
        }
        testing::ExpectSamePixels(testing::DrawingSnapshot::Take(), after);
        EXPECT_EQ(bar.KeyIndex[0], 1);
        EXPECT_EQ(bar.KeyIndex[2], 23);
        CloseGraphics();
    }
}

struct PressCase {
    const char* what;
    uint8_t count;
    const char* script;
    int which;
    bool pressed;
};

const PressCase kPressCases[] = {
    {"an extended key", 12, "key F1", 1, true},
    {"a name in small letters", 12, "key Esc", 2, true},
    {"Enter", 12, "key Enter", 3, true},
    {"two labels of one key: the lower number", 12, "key F5", 4, true},
    {"Tab", 12, "key Tab", 6, true},
    {"an arrow", 12, "key Up", 7, true},
    {"a disabled hot key", 12, "key F2", 8, false},
    {"a key of no label", 12, "key F3", 13, false},
    {"a character of no row", 12, "key x", 13, false},
    {"a click on the upper row", 12, "click 10 445", 1, true},
    {"a click on the lower row", 12, "click 10 470", 7, true},
    {"a click on a disabled label", 12, "click 110 470", 8, false},
    {"a click past the last slot", 12, "click 630 470", 13, false},
    {"a click above the bar", 12, "click 300 420", 0, false},
    {"one row: a click in a slot", 6, "click 120 470", 2, true},
    {"one row: a seventh slot", 6, "click 630 470", 7, false},
    {"one row: above the bar", 6, "click 10 445", 0, false},
    {"one row: a label not in use", 6, "key Up", 7, false},
    // An extended key of no row must not be taken for the Tab label.
    {"one row: an extended key of no row", 6, "key F3", 7, false},
};

TEST_F(HotKeyBarTest, PressedReportsTheHotKeyOrLabelOfTheEvent) {
    for (const PressCase& c : kPressCases) {
        StartGraphics(std::string(c.script) + "\n");
        Build(c.count);
        bar.Enabled[7] = false;
        bar.Display();
        uint8_t which = 99;
        EXPECT_EQ(PollOnce(which), c.pressed) << c.what;
        EXPECT_EQ(which, c.which) << c.what;
        CloseGraphics();
    }
}

// A hit, reported or not, waits for the button to come up and empties the keyboard; a key of no
// label leaves the keyboard alone.
TEST_F(HotKeyBarTest, AHitWaitsForTheReleaseAndDrainsTheKeyboard) {
    struct Case {
        const char* script;
        bool pressed, drained;
    } const cases[] = {
        {"press 10 470\nwait 300\nrelease\nkey a\n", true, true},
        {"press 110 470\nwait 300\nrelease\nkey a\n", false, true},
        {"key F2\nkey a\n", false, true},
        {"key F3\nkey a\n", false, false},
    };
    for (const Case& c : cases) {
        StartGraphics(c.script);
        Build(12);
        bar.Enabled[7] = false;
        bar.Display();
        const uint32_t start = device_->Milliseconds();
        uint8_t which = 0;
        EXPECT_EQ(PollOnce(which), c.pressed) << c.script;
        if (c.script[0] == 'p') {
            EXPECT_GE(device_->Milliseconds() - start, 300u) << c.script;
        }
        EXPECT_EQ(device_->KeyWaiting(), !c.drained) << c.script;
        CloseGraphics();
    }
}

TEST_F(HotKeyBarTest, BeforeDisplayOnlyClicksAreRecognised) {
    StartGraphics("key F1\nwait 10\nclick 10 470\n");
    Build(6);
    uint8_t which = 0;
    EXPECT_FALSE(PollOnce(which));
    do CheckForEvents();
    while (!Event.MouseClicked);
    EXPECT_TRUE(bar.Pressed(which));
    EXPECT_EQ(which, 1);
}

TEST_F(HotKeyBarTest, BadLabelsAndCountsEndTheProgramWithTheirMessage) {
    struct Case {
        std::string label;
        uint8_t count;
        std::string message;
    } const cases[] = {
        {"F11-X", 2, "THotKey.Display: F11 is an invalid hot-key name"},
        {"pagedown-Next", 2, "THotKey.Display: PAGEDO is an invalid hot-key name"},
        {"F-1", 2, "THotKey.Display: F-1 has no dash after a key name"},
        {"F1-Help", 13, "THotKey.Init: 13 is more than 12 hot keys"},
    };
    for (const Case& c : cases) {
        StartGraphics("wait 400\nshot " + ShotPath("hotkey.png") + "\nkey Enter\nwait 500\nkey y\n");
        EXPECT_EQ(ExitCodeOf([&] {
                      bar.Init(c.count);
                      bar.Labels[0] = "F1-Help";
                      bar.Labels[1] = c.label;
                      bar.Display();
                  }),
                  0)
            << c.label;
        testing::ExpectMessageBoxInShot(ShotPath("hotkey.png"), "Error: " + c.message);
        EXPECT_TRUE(device_->ScriptUsedUp()) << c.label;
        CloseGraphics();
    }
}

TEST_F(HotKeyBarTest, AltKeysReachTheLibraryCommands) {
    StartGraphics("key Alt-V\nwait 400\nshot " + ShotPath("version.png") + "\nkey Enter\n");
    Build(6);
    bar.Display();
    uint8_t which = 0;
    EXPECT_FALSE(PollOnce(which));
    testing::ExpectMessageBoxInShot(ShotPath("version.png"), kVersionLine);
    EXPECT_EQ(Event.Key, 1) << "widgets polled after the bar must not see the key";
    CloseGraphics();

    StartGraphics("key Alt-X\n");
    Build(6);
    bar.Display();
    EXPECT_EQ(ExitCodeOf([&] { PollOnce(which); }), 0);
    EXPECT_FALSE(GraphicsOpen);
}

TEST_F(HotKeyBarTest, EraseBlacksOutTheBarAreaOnly) {
    for (uint8_t count : {uint8_t{6}, uint8_t{12}}) {
        StartGraphics();
        testing::PaintBusyScreen();
        Build(count);
        bar.Display();
        testing::SetOddDrawingState();
        const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
        bar.Erase();
        const int top = count > 6 ? 435 : 455;
        EXPECT_EQ(CountColour(0, top, 639, 479, 0), 640 * (480 - top));
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < 640; x += 7) ASSERT_EQ(Pixel(x, y), before.pages[0][y * 640 + x]) << x << ", " << y;
        ViewPortType view;
        GetViewSettings(view);
        EXPECT_EQ(view.x1, 50);
        EXPECT_EQ(view.y2, 400);
        EXPECT_FALSE(view.clip);
        EXPECT_EQ(CurrentViewPort, 4);
        FillSettingsType fill;
        GetFillSettings(fill);
        EXPECT_EQ(fill.pattern, SolidFill);
        EXPECT_EQ(fill.color, 0);
        CloseGraphics();
    }
}

}  // namespace
}  // namespace celestra
