/*
 * Runs scripted edits on a TTextField and checks the kept text, the messages, the event that ended
 * the edit and the screen. Unlike in the number field, typing inserts, and the cursor starts
 * behind the text, or on the last character when the field is full. Edit leaves the ending event
 * in the shared Event, where the table test reads it after the return. The active look is checked
 * from pictures that the script takes while Edit is still running.
 */
#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "forms/text_field.h"
#include "platform/key_names.h"
#include "session/input.h"

namespace celestra {
namespace {

using testing::FieldTest;
using testing::ShotPath;
using testing::ShowsText;

// The field stands at column 5 of line 2: (34, 24)-(X2, 40) in the port, whose corner is at
// (30, 30). A click at screen x lands in cell (x - 67) div 8 + 1.
struct EndingEvent {
    bool key, extended;
    // A scan code when extended is true, otherwise a character code such as 13 for Enter. For a
    // click neither field is compared, so the 1 in kClick has no effect.
    uint8_t code;
    bool click;
};
constexpr EndingEvent kEnter{true, false, 13, false}, kEsc{true, false, 27, false}, kTab{true, false, 9, false},
    kLeft{true, true, scan::Left, false}, kRight{true, true, scan::Right, false}, kF1{true, true, scan::F1, false},
    kClick{false, false, 1, true};

struct TextEditCase {
    const char* name;
    const char* text;
    // The number of cells, which is also the longest text the field takes: "abc" fills a width of
    // 3.
    int16_t width;
    const char* script;
    // The text after leaving, which is the initial one again when Esc ended the edit.
    const char* result;
    int messages;
    EndingEvent ending;
};

void PrintTo(const TextEditCase& c, std::ostream* os) { *os << c.name; }

// The TEST_F tests below share this fixture without having a parameter, so GetParam belongs in the
// TEST_P body only.
class TextFieldEdit : public FieldTest, public ::testing::WithParamInterface<TextEditCase> {};

TEST_P(TextFieldEdit, EditsAndLeaves) {
    const TextEditCase& c = GetParam();
    StartPort(c.script);
    TTextField field;
    field.Init(c.text);
    field.Place(5, 2, c.width);
    field.Show();
    field.Edit();
    EXPECT_EQ(field.Text, c.result);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_TRUE(device_->ScriptUsedUp());
    // The key or click that ends the edit is not swallowed, so the code that called Edit can still
    // act on it.
    EXPECT_EQ(Event.KeyPressed, c.ending.key);
    if (c.ending.key) {
        EXPECT_EQ(Event.ExtendedKey, c.ending.extended);
        EXPECT_EQ(Event.Key, c.ending.code);
    }
    EXPECT_EQ(Event.MouseClicked, c.ending.click);
    // At rest again: the kept text in black at 3 pixels from the edge, nothing red.
    EXPECT_TRUE(ShowsText(c.result, 37, 28, 0));
    // The rectangle also covers the shifted place of the active box, so red left over from the
    // edit would be counted.
    EXPECT_EQ(Count(0, 0, 200, 60, 4), 0);
}

// The start cell decides many results. "abcdefghij" fills its field, so the cursor starts on the j
// and Backspace removes the i. "ab" starts in cell 3; in a field of width 3 the typed c leaves the
// cursor there, and Backspace then removes the b. Clicks follow the formula above: 78 gives 11 div
// 8 + 1 = 2, so x goes in before the b. 125 gives cell 8, behind the text, and x is appended. 65
// gives -2 div 8 + 1 = 1, as the division truncates towards zero.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextFieldEdit,
    ::testing::Values(
        TextEditCase{"TypesAtTheEnd", "", 10, "type a b\nkey Enter\n", "a b", 0, kEnter},
        TextEditCase{"EscDropsTheEdit", "abc", 10, "type xyz\nkey Backspace\nkey Esc\n", "abc", 0, kEsc},
        TextEditCase{"TabKeepsTheEdit", "ab", 10, "type c\nkey Tab\n", "abc", 0, kTab},
        TextEditCase{"ClickOutsideKeepsTheEdit", "ab", 10, "type c\nwait 50\nclick 300 300\n", "abc", 0, kClick},
        TextEditCase{"ClickOnTheBorderIsOutside", "ab", 10, "type c\nwait 50\nclick 64 60\n", "abc", 0, kClick},
        TextEditCase{"ClickInsideMovesTheCursor", "abcd", 10, "click 78 60\ntype x\nkey Enter\n", "axbcd", 0, kEnter},
        TextEditCase{"ClickPastTheTextAppends", "ab", 10, "click 125 60\ntype x\nkey Enter\n", "abx", 0, kEnter},
        TextEditCase{"ClickJustInsideTheLeftEdgeGoesToTheFirstCell", "ab", 10, "click 65 60\ntype x\nkey Enter\n",
                     "xab", 0, kEnter},
        TextEditCase{"FullFieldHasNoMoreSpace", "abcdefghij", 10, "type x\nwait 400\nkey Enter\nwait 50\nkey Enter\n",
                     "abcdefghij", 1, kEnter},
        TextEditCase{"FullFieldStartsOnItsLastCharacter", "abcdefghij", 10, "key Backspace\nkey Enter\n",
                     "abcdefghj", 0, kEnter},
        TextEditCase{"TypingInTheLastCellKeepsTheCursorThere", "ab", 3, "type c\nkey Backspace\nkey Enter\n", "ac",
                     0, kEnter},
        TextEditCase{"BackspaceInTheFirstCellDoesNothing", "ab", 10,
                     "key Left\nkey Left\nkey Backspace\nkey Enter\n", "ab", 0, kEnter},
        TextEditCase{"LeftInTheFirstCellLeaves", "x", 10, "key Backspace\nkey Left\n", "", 0, kLeft},
        TextEditCase{"RightInTheLastCellLeaves", "abc", 3, "key Right\n", "abc", 0, kRight},
        TextEditCase{"RightMovesPastTheText", "ab", 5, "key Right\ntype x\nkey Enter\n", "abx", 0, kEnter},
        TextEditCase{"InsertsAtTheCursor", "ac", 10, "key Left\ntype b\nkey Enter\n", "abc", 0, kEnter},
        TextEditCase{"DelDeletesUnderTheCursor", "abc", 10, "key Left\nkey Left\nkey Del\nkey Enter\n", "ac", 0,
                     kEnter},
        TextEditCase{"DelPastTheTextDoesNothing", "abc", 10, "key Del\nkey Enter\n", "abc", 0, kEnter},
        TextEditCase{"TildeIsIgnored", "", 10, "type a~b}\nkey Enter\n", "ab}", 0, kEnter},
        TextEditCase{"OtherExtendedKeysLeave", "ab", 10, "type c\nkey F1\n", "abc", 0, kF1}),
    [](const auto& info) { return std::string(info.param.name); });

// While edited the box sits 2 pixels right and 1 up, the text is red from 5 pixels in, and a
// black underscore blinks under the cursor cell.
TEST_F(TextFieldEdit, LooksActiveWhileEdited) {
    const std::string typed = ShotPath("typed.png"), blink = ShotPath("blink.png");
    // The first shot is for the box and the text; the second comes 400 later, when the underscore
    // has to be visible.
    StartPort("type ab\nshot " + typed + "\nwait 400\nshot " + blink + "\nkey Enter\n");
    TTextField field;
    field.Init("");
    field.Place(5, 2, 6);  // (34, 24)-(90, 40)
    field.Show();
    field.Edit();
    const testing::RgbPicture active = testing::ReadShot(typed);
    for (int y = 23; y <= 39; ++y) {
        EXPECT_EQ(testing::ShotColour(active, 36, y), 0) << y;
        EXPECT_EQ(testing::ShotColour(active, 92, y), 0) << y;
    }
    // These two points lay on the left and bottom edges of the box at rest. The moved box no
    // longer covers them, so the background must show there.
    EXPECT_EQ(testing::ShotColour(active, 34, 30), 1);
    EXPECT_EQ(testing::ShotColour(active, 37, 40), 1);
    int red = 0, black = 0;
    for (int x = 39; x <= 54; ++x)
        for (int y = 28; y <= 35; ++y) {
            red += testing::ShotColour(active, x, y) == 4;
            black += testing::ShotColour(active, x, y) == 0;
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(black, 0);
    // The gap between the moved left edge at 36 and the first character at 39 stays in the face
    // colour.
    for (int x = 37; x <= 38; ++x) EXPECT_EQ(testing::ShotColour(active, x, 30), 15);

    // The cursor is on cell 3, the only black on the face.
    const testing::RgbPicture blinking = testing::ReadShot(blink);
    // The area holds the six cells, 39 to 86, and leaves out the box edges, whose black would
    // otherwise be counted as well.
    int underscore = 0, elsewhere = 0;
    for (int y = 26; y <= 38; ++y)
        for (int x = 39; x <= 86; ++x) {
            // Cell 3 starts at 39 + 2 * 8 = 55 and ends at 62.
            const bool onCursor = x >= 55 && x <= 62;
            if (testing::ShotColour(blinking, x, y) == 0) ++(onCursor ? underscore : elsewhere);
        }
    EXPECT_GT(underscore, 0);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(field.Text, "ab");
}

TEST_F(TextFieldEdit, FullFieldMessageIsNoMoreSpace) {
    const std::string shot = ShotPath("full.png");
    // The shot has to come before Enter, which closes the box; Esc then ends the edit that is
    // still running.
    StartPort("type x\nwait 400\nshot " + shot + "\nkey Enter\nwait 50\nkey Esc\n");
    TTextField field;
    field.Init("abc");
    field.Place(5, 2, 3);
    field.Show();
    field.Edit();
    testing::ExpectMessageBoxInShot(shot, "  No more space!  ");
}

}  // namespace
}  // namespace celestra
