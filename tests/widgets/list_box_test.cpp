#include "widgets/list_box.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {
namespace {

// The box is (262, 119)-(374, 359); row r is a bar (265, 101 + 20r)-(371, 117 + 20r) with its
// text's top at 107 + 20r; the slider's body is (375, 119)-(390, 359).
constexpr int kBoxX1 = 262, kBoxY1 = 119, kBoxX2 = 374, kBoxY2 = 359;

int RowTop(int r) { return kBoxY1 + (r - 1) * 20 + 2; }
int RowMiddle(int r) { return RowTop(r) + 9; }

// Entry k is a run of k mod 12 + 1 letters X, so a row's text tells which entry it shows.
ListEntries Xs(int count) {
    ListEntries entries;
    for (int k = 1; k <= count; ++k) entries[k - 1] = std::string(k % 12 + 1, 'X');
    return entries;
}

class ListBoxTest : public testing::HeadlessTest {
protected:
    // Pixels of one letter X in the default font.
    static int PixelsOfX() {
        SetColor(15);
        OutTextXY(0, 0, "X");
        const int n = CountColour(0, 0, 7, 7, 15);
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, 7, 7);
        return n;
    }
    // Letters in row r: the text's pixels over the pixels of one X.
    static int LettersInRow(int r, int perLetter) {
        const bool selected = Pixel(370, RowMiddle(r)) == 15;
        const int top = RowTop(r) + 6;
        return CountColour(kBoxX1 + 3, top, kBoxX2 - 3, top + 7, selected ? 8 : 15) / perLetter;
    }
};

TEST_F(ListBoxTest, DrawsTheBoxTheRowsAndTheSliderAndKeepsTheDrawingState) {
    StartGraphics("wait 5\nkey Esc\n");
    const int perLetter = PixelsOfX();
    ListEntries entries = Xs(3);
    entries[1] = std::string(20, 'X');  // cut to the twelve characters a row holds
    testing::SetOddDrawingState();
    const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
    int16_t choice = 0;
    EXPECT_FALSE(ListBox(choice, 3, entries));
    testing::ExpectSameState(before, testing::DrawingSnapshot::Take());
    EXPECT_TRUE(device_->ScriptUsedUp());

    // White outline around a dark grey box.
    for (const auto& [x, y] : {std::pair{kBoxX1, kBoxY1}, {kBoxX2, kBoxY2}, {kBoxX1, 250}, {300, kBoxY2}})
        EXPECT_EQ(Pixel(x, y), 15) << x << ", " << y;
    EXPECT_EQ(Pixel(kBoxX1 + 1, kBoxY1 + 1), 8);
    EXPECT_EQ(Pixel(kBoxX2 - 2, RowMiddle(1)), 8);
    EXPECT_EQ(Pixel(300, RowTop(2) - 2), 8);  // between two rows
    // Row 1 selected (a white bar), the others dark grey; the rows past the count are empty.
    EXPECT_EQ(Pixel(370, RowTop(1)), 15);
    EXPECT_EQ(Pixel(265, RowTop(1) + 16), 15);
    EXPECT_EQ(Pixel(370, RowMiddle(2)), 8);
    EXPECT_EQ(LettersInRow(1, perLetter), 2);
    EXPECT_EQ(LettersInRow(2, perLetter), 12);
    EXPECT_EQ(LettersInRow(3, perLetter), 4);
    EXPECT_EQ(CountColour(kBoxX1 + 1, RowTop(4), kBoxX2 - 1, kBoxY2 - 1, 15), 0);
    // The slider right of the box, as tall as it, its thumb at the top (entry 1).
    EXPECT_EQ(Pixel(375, kBoxY1), 15);
    EXPECT_EQ(Pixel(390, kBoxY2), 15);
    EXPECT_EQ(Pixel(382, 126), 0);  // up arrow
    EXPECT_EQ(Pixel(382, 352), 0);  // down arrow
    EXPECT_EQ(Pixel(377, 137), 7);  // thumb (376, 136)-(389, 149)
    EXPECT_EQ(Pixel(377, 300), 8);  // track
}

struct ListCase {
    const char* name;
    int16_t count;
    const char* script;
    bool picked;
    int16_t choice;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListBoxRun : public ListBoxTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListBoxRun, PicksOrCancels) {
    const ListCase& c = GetParam();
    StartGraphics(std::string("wait 5\n") + c.script);
    int16_t choice = 0;
    EXPECT_EQ(ListBox(choice, c.count, Xs(c.count)), c.picked);
    if (c.picked) {
        EXPECT_EQ(choice, c.choice);
    }
    EXPECT_TRUE(device_->ScriptUsedUp());
}

// Rows are 20 pixels from y 119; the down arrow of the slider is at (382, 352), the up arrow at
// (382, 126), the track runs from y 135 to 343.
INSTANTIATE_TEST_SUITE_P(
    ListBox, ListBoxRun,
    ::testing::Values(
        ListCase{"EnterPicksTheFirst", 30, "key Enter\n", true, 1},
        ListCase{"EscCancels", 30, "key Down\nkey Esc\n", false, 0},
        ListCase{"DownMovesOneEntry", 30, "key Down\nkey Down\nkey Down\nkey Enter\n", true, 4},
        ListCase{"UpStopsAtTheFirst", 30, "key Up\nkey Up\nkey Enter\n", true, 1},
        ListCase{"DownStopsAtTheLast", 3, "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", true, 3},
        ListCase{"HomeGoesToTheLast", 30, "key Home\nkey Enter\n", true, 30},
        ListCase{"EndGoesToTheFirst", 30, "key Home\nkey End\nkey Enter\n", true, 1},
        ListCase{"UpFromTheLast", 30, "key Home\nkey Up\nkey Enter\n", true, 29},
        ListCase{"PageDownSnapsThenPages", 30, "key PgDn\nkey PgDn\nkey Enter\n", true, 4},
        ListCase{"ClickPicksTheRow", 30, "click 300 165\n", true, 3},
        ListCase{"ClickOnAnEmptyRowPicksPastTheCount", 2, "click 300 225\n", true, 6},
        ListCase{"ClickOnTheFrameDoesNothing", 30, "click 262 165\nkey Esc\n", false, 0},
        ListCase{"ClickAfterScrollingPicksTheShownEntry", 30, "key Home\nwait 5\nclick 300 130\n", true, 19},
        ListCase{"DownArrowOfTheSlider", 30, "click 382 352\nwait 5\nclick 382 352\nkey Enter\n", true, 3},
        ListCase{"TrackBelowTheThumbPagesDown", 30, "click 382 300\nkey Enter\n", true, 2},
        ListCase{"OneEntryKeepsAWorkingSlider", 1,
                 "key Down\nkey Up\nclick 382 352\nkey Home\nkey Enter\n", true, 1},
        ListCase{"EmptyListPicksPastTheCount", 0, "key Enter\n", true, 1}));

// Moving past the twelfth row scrolls the list; coming back to an entry above scrolls it back.
TEST_F(ListBoxTest, ScrollsToKeepTheChoiceInView) {
    std::string script = "wait 5\n";
    for (int k = 0; k < 12; ++k) script += "key Down\n";
    script += "key Esc\n";
    StartGraphics(script);
    const int perLetter = PixelsOfX();
    int16_t choice = 0;
    EXPECT_FALSE(ListBox(choice, 30, Xs(30)));
    // Rows 1 to 12 show entries 2 to 13; entry 13, the choice, is in row 12.
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(LettersInRow(r, perLetter), (r + 1) % 12 + 1) << "row " << r;
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(Pixel(370, RowMiddle(r)), 8) << "row " << r;
    EXPECT_EQ(Pixel(370, RowMiddle(12)), 15);
    CloseGraphics();

    StartGraphics("wait 5\nkey Home\nwait 5\nkey Up\nkey Esc\n");
    EXPECT_FALSE(ListBox(choice, 30, Xs(30)));
    // Home shows entries 19 to 30; Up moves the selection without scrolling.
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(LettersInRow(r, perLetter), (r + 18) % 12 + 1) << "row " << r;
    EXPECT_EQ(Pixel(370, RowMiddle(11)), 15);
    EXPECT_EQ(Pixel(370, RowMiddle(12)), 8);
}

TEST_F(ListBoxTest, ARowClickShowsThePickAndWaitsHalfASecond) {
    StartGraphics("wait 5\nclick 300 185\n");
    int16_t choice = 0;
    const uint32_t start = device_->Milliseconds();
    EXPECT_TRUE(ListBox(choice, 30, Xs(30)));
    EXPECT_EQ(choice, 4);
    EXPECT_GE(device_->Milliseconds() - start, 500u);
    EXPECT_EQ(Pixel(370, RowMiddle(4)), 15);
    EXPECT_EQ(Pixel(370, RowMiddle(1)), 8);
}

}  // namespace
}  // namespace celestra
