#include "shells/chooser/chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"
#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {
namespace {

using testing::HeadlessTest;

// Seven rows of 32 characters at X = 0.25, Y = 0.7: Left 160, Top 144, Width 276, rows 30
// pixels apart.
constexpr int kLeft = 160, kTop = 144, kWidth = 276, kRows = 7;

int RowTop(int row) { return kTop + 30 * (row - 1); }

void FillSevenRows(ChooserRec& chooser) {
    for (int k = 0; k < kRows; ++k) chooser.Lines[k] = std::string(31, 'r') + std::to_string(k + 1);
}

struct ChooserCase {
    const char* name;
    int16_t defaultRow;
    const char* script;
    int16_t chosen;
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserRun : public HeadlessTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(ChooserRun, ReturnsTheRowAndLeavesItHighlighted) {
    const ChooserCase& c = GetParam();
    StartGraphics(c.script);
    ChooserRec chooser;
    InitChooser(chooser);
    FillSevenRows(chooser);
    ShowChooser(0.25, 0.7, kRows, c.defaultRow, chooser);
    EXPECT_EQ(RunChooser(chooser), c.chosen);
    EXPECT_EQ(chooser.Current, c.chosen);
    EXPECT_TRUE(device_->ScriptUsedUp());
    EXPECT_FALSE(Event.KeyPressed);
    EXPECT_FALSE(Event.MouseClicked);
    // Right of the texts, inside each frame: white fill on the chosen row only.
    for (int row = 1; row <= kRows; ++row) {
        EXPECT_EQ(Pixel(kLeft + kWidth - 4, RowTop(row) + 10), row == c.chosen ? 15 : 1) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chooser, ChooserRun,
    ::testing::Values(
        ChooserCase{"DefaultZeroOpensOnRowOne", 0, "key Enter\n", 1},
        ChooserCase{"NegativeDefaultOpensOnRowOne", -4, "key Enter\n", 1},
        ChooserCase{"DefaultSixteenOpensOnRowOne", 16, "key Enter\n", 1},
        ChooserCase{"DefaultBeyondTheLastRowOpensOnRowOne", 9, "key Enter\n", 1},
        ChooserCase{"EnterWithoutMoveReturnsTheDefault", 5, "key Enter\n", 5},
        ChooserCase{"UpOnTheFirstRowWrapsToTheLast", 1, "key Up\nkey Enter\n", 7},
        ChooserCase{"DownOnTheLastRowWrapsToTheFirst", 7, "key Down\nkey Enter\n", 1},
        ChooserCase{"RightActsAsUp", 1, "key Right\nkey Right\nkey Enter\n", 6},
        ChooserCase{"LeftActsAsDown", 6, "key Left\nkey Left\nkey Enter\n", 1},
        ChooserCase{"HomeAndPgUpGoToTheFirstRow", 4, "key Home\nkey Down\nkey PgUp\nkey Enter\n", 1},
        ChooserCase{"EndAndPgDnGoToTheLastRow", 4, "key End\nkey Up\nkey PgDn\nkey Enter\n", 7},
        ChooserCase{"KeysOnlyMoveUntilEnter", 1, "key Down\nkey Down\nkey Up\nkey Enter\n", 2},
        ChooserCase{"OtherKeysAndAltCommandsAreIgnored", 3,
                    "key Esc\nkey a\nkey Space\nkey F1\nkey Ins\nkey Alt-X\nkey Alt-C\nkey Enter\n", 3},
        ChooserCase{"ClickEndsTheChoiceAtOnce", 5, "click 300 240\n", 4},
        ChooserCase{"RightClickChoosesToo", 5, "rclick 300 180\n", 2},
        ChooserCase{"ClickInTheGapBelowRowTwoChoosesRowTwo", 5, "click 200 200\n", 2},
        ChooserCase{"ClickBelowTheLastFrameWithinItsBand", 1, "click 200 353\n", 7},
        ChooserCase{"ClickJustInsideTheLeftEdge", 5, "click 161 150\n", 1},
        ChooserCase{"ClickJustInsideTheRightEdge", 5, "click 435 150\n", 1},
        ChooserCase{"ClickOnTheLeftEdgeIsIgnored", 5, "click 160 150\nkey Enter\n", 5},
        ChooserCase{"ClickOnTheTopEdgeIsIgnored", 5, "click 200 144\nkey Enter\n", 5},
        ChooserCase{"ClickOnTheRightEdgeIsIgnored", 5, "click 436 150\nkey Enter\n", 5},
        ChooserCase{"ClickBelowTheColumnIsIgnored", 5, "click 200 354\nkey Enter\n", 5},
        ChooserCase{"ClickLeftOfTheColumnIsIgnored", 5, "click 100 150\nkey Enter\n", 5},
        ChooserCase{"ClickAboveTheColumnIsIgnored", 5, "click 200 120\nkey Enter\n", 5},
        ChooserCase{"InputAfterEnterIsDropped", 1, "key Down\nkey Enter\nkey a\nclick 200 300\n", 2}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

class ChooserTest : public HeadlessTest {};

TEST_F(ChooserTest, SevenRowsOfThirtyTwoCharactersHaveTheirGeometry) {
    StartGraphics();
    SetColor(4);
    SetTextJustify(CenterText, BottomText);
    ChooserRec chooser;
    InitChooser(chooser);
    FillSevenRows(chooser);
    ShowChooser(0.25, 0.7, kRows, 3, chooser);
    EXPECT_EQ(chooser.Left, kLeft);
    EXPECT_EQ(chooser.Top, kTop);
    EXPECT_EQ(chooser.Width, kWidth);
    EXPECT_EQ(chooser.Count, kRows);
    EXPECT_EQ(chooser.Current, 3);
    EXPECT_EQ(chooser.Previous, 3);
    for (int row = 1; row <= kRows; ++row) {
        SCOPED_TRACE(row);
        const int top = RowTop(row), bottom = top + 20, right = kLeft + kWidth;
        EXPECT_EQ(Pixel(300, top), 15);
        EXPECT_EQ(Pixel(300, top - 1), 0);
        EXPECT_EQ(Pixel(300, top - 3), 15);  // the top face of the depth-3 bar
        EXPECT_EQ(Pixel(300, bottom), 15);
        EXPECT_EQ(Pixel(300, bottom + 1), 0);
        EXPECT_EQ(Pixel(kLeft, top + 10), 15);
        EXPECT_EQ(Pixel(kLeft - 1, top + 10), 0);
        EXPECT_EQ(Pixel(right, top + 10), 15);
        EXPECT_EQ(Pixel(right + 1, top + 10), 0);
        EXPECT_EQ(Pixel(right + 3, top + 10), 15);  // the side face
        // The text starts 10 pixels in and 5 down, in the other colour of the row.
        const int fill = row == 3 ? 15 : 1, text = row == 3 ? 1 : 15;
        EXPECT_EQ(CountColour(kLeft + 1, top + 1, kLeft + 9, bottom - 1, text), 0);
        EXPECT_EQ(CountColour(kLeft + 1, top + 1, right - 1, top + 4, text), 0);
        EXPECT_GT(CountColour(kLeft + 10, top + 5, kLeft + 10 + 32 * 8 - 1, top + 12, text), 0);
        EXPECT_EQ(CountColour(kLeft + 1, top + 13, right - 1, bottom - 1, fill), (kWidth - 1) * 7);
    }
    // The caller's drawing state is given back.
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(GetColor(), 4);
    EXPECT_EQ(text.horiz, CenterText);
    EXPECT_EQ(text.vert, BottomText);
}

TEST_F(ChooserTest, RecordKeepsWithinItsFifteenRowsOfEightyCharacters) {
    StartGraphics();
    ChooserRec chooser;
    InitChooser(chooser);
    for (auto& line : chooser.Lines) line = "row";
    chooser.Lines[14] = std::string(90, 'w');
    ShowChooser(0.0, 1.0, 20, 15, chooser);
    EXPECT_EQ(chooser.Count, 15);
    EXPECT_EQ(chooser.Current, 15);
    EXPECT_EQ(chooser.Lines[14].size(), 80u);
    EXPECT_EQ(chooser.Width, 80 * 8 + 20);

    ShowChooser(0.0, 1.0, 0, 1, chooser);
    EXPECT_EQ(chooser.Count, 1);
}

}  // namespace
}  // namespace celestra
