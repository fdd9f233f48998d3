/*
 * Plays keyboard and mouse scripts against a TNumberField and checks what the edit leaves behind.
 * A test hands its script to StartPort, sets the field up and calls Edit, which takes its input
 * from the script and returns once the user has left the field; value, message count and screen
 * are compared after that. The look during the edit is gone by then, so the tests for it put a
 * shot command into the script and read the picture back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "forms/number_field.h"
#include "session/input.h"

namespace celestra {
namespace {

using testing::FieldTest;
using testing::ShotPath;
using testing::ShowsText;

// Answers a message box and leaves time for it to drain the keyboard before the next key.
#define ANSWER "wait 400\nkey Enter\nwait 50\n"

struct NumberEditCase {
    // Becomes part of the test name through the lambda that closes the table, so it must be unique
    // there and hold only letters, digits or underscores.
    const char* name;
    double value;
    int16_t width;
    // When false, SetLimits is not called at all, so min and max go unread and their zeros do not
    // mean a range of 0 to 0.
    bool limits;
    double min, max;
    // One command per line, each closed by a newline. ANSWER works inside it because it is a
    // macro: the compiler joins adjacent literals, which it could not do with a const char*
    // constant.
    const char* script;
    double result;
    // Boxes opened during the edit; each ANSWER in a script closes one of them.
    int messages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case is reported as raw bytes.
void PrintTo(const NumberEditCase& c, std::ostream* os) { *os << c.name; }

// Also the fixture of the plain TEST_F tests below, which must not call GetParam because they have
// no parameter.
class NumberFieldEdit : public FieldTest, public ::testing::WithParamInterface<NumberEditCase> {};

// The field stands at column 5 of line 2: (34, 24)-(X2, 40) in the port, whose corner is at
// (30, 30). A click at screen x lands in cell (x - 60) div 8.
TEST_P(NumberFieldEdit, EditsChecksAndLeaves) {
    const NumberEditCase& c = GetParam();
    StartPort(c.script);
    TNumberField field;
    field.Init(c.value);
    field.Place(5, 2, c.width);
    if (c.limits) field.SetLimits(c.min, c.max);
    field.Show();
    field.Edit();
    EXPECT_EQ(field.Value, c.result);
    EXPECT_EQ(Messages(), c.messages);
    // Catches an edit that ends too early: in LeftInTheFirstCellLeaves, leaving on the first Left
    // would also give 52, but the second Left would remain unread.
    EXPECT_TRUE(device_->ScriptUsedUp());
    // At rest again: the value right-aligned in black, nothing red.
    const std::string shown = field.GetText();
    // A character is 8 pixels wide and the text ends 3 pixels before X2: with X2 = 90, three
    // characters start at 90 - 3 - 24 = 63.
    EXPECT_TRUE(ShowsText(shown, field.Bounds.X2 - 3 - 8 * static_cast<int>(shown.size()), 28, 0));
    EXPECT_EQ(Count(0, 0, 200, 60, 4), 0);
}

// Typing replaces the character under the cursor, which starts in the first cell: 12 becomes 32,
// then 33. In the append case 1 grows to 1234, which fills the four cells, and 5 then replaces the
// 4. A click at 86 gives (86 - 60) div 8 = 3, so 9 replaces the third digit of 123. A syntax error
// stores 0 and a number outside the limits is stored as typed; both keep the edit open, so such a
// script goes on to Esc or a corrected text.
INSTANTIATE_TEST_SUITE_P(
    Fields, NumberFieldEdit,
    ::testing::Values(
        NumberEditCase{"TypingOverwritesFromTheFirstCharacter", 12, 4, false, 0, 0, "type 3\ntype 3\nkey Enter\n", 33, 0},
        NumberEditCase{"ExponentIsTyped", 0, 6, false, 0, 0, "type 1.5e2\nkey Enter\n", 150, 0},
        NumberEditCase{"LonePointIsZero", 7, 4, false, 0, 0, "type .\nkey Enter\n", 0, 0},
        NumberEditCase{"NegativeNumber", 7, 4, false, 0, 0, "type -2.5\nkey Tab\n", -2.5, 0},
        NumberEditCase{"EscKeepsTheValue", 12, 4, false, 0, 0, "type 99\nkey Esc\n", 12, 0},
        NumberEditCase{"LoneMinusIsASyntaxError", 7, 6, false, 0, 0, "type -\nkey Enter\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"ExponentWithoutDigits", 7, 6, false, 0, 0, "type 1e\nkey Enter\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"TwoSigns", 7, 6, false, 0, 0, "type --1\nkey Enter\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"ExponentTooLarge", 7, 6, false, 0, 0, "type 1e5000\nkey Enter\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"ClearedTextIsASyntaxError", 12, 4, false, 0, 0,
                       "key Space\nkey Space\nkey Enter\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"PlusCannotBeTyped", 12, 4, false, 0, 0, "type +\n" ANSWER "key Enter\n", 12, 1},
        NumberEditCase{"LetterCannotBeTyped", 12, 4, false, 0, 0, "type x\n" ANSWER "type 4\nkey Enter\n", 42, 1},
        NumberEditCase{"AfterAFailedLeaveTheEditGoesOn", 7, 6, false, 0, 0,
                       "type 1e\nkey Enter\n" ANSWER "type 3\nkey Enter\n", 1000, 1},
        NumberEditCase{"AboveTheLimits", 5, 4, true, 0, 10, "type 11\nkey Enter\n" ANSWER "key Esc\n", 11, 1},
        NumberEditCase{"UpperLimitIsInclusive", 5, 4, true, 0, 10, "type 10\nkey Enter\n", 10, 0},
        NumberEditCase{"LowerLimitIsInclusive", 5, 4, true, 0, 10, "type 0\nkey Enter\n", 0, 0},
        NumberEditCase{"BelowTheLimits", 5, 4, true, 0, 10, "type -1\nkey Enter\n" ANSWER "key Esc\n", -1, 1},
        NumberEditCase{"MinEqualToMaxAcceptsOnlyThatValue", 5, 4, true, 5, 5,
                       "type 4\nkey Enter\n" ANSWER "key Backspace\ntype 5\nkey Enter\n", 5, 1},
        NumberEditCase{"MinAboveMaxOnlyEscLeaves", 5, 4, true, 7, 3,
                       "key Enter\n" ANSWER "type 3\nkey Enter\n" ANSWER "key Esc\n", 3, 2},
        NumberEditCase{"ClickOutsideWithABadTextIsLost", 7, 4, false, 0, 0,
                       "type -\nwait 50\nclick 300 300\n" ANSWER "key Esc\n", 0, 1},
        NumberEditCase{"ClickOutsideLeaves", 7, 4, false, 0, 0, "type 8\nwait 50\nclick 300 300\n", 8, 0},
        NumberEditCase{"ClickInsideMovesTheCursor", 123, 4, false, 0, 0, "click 86 60\ntype 9\nkey Enter\n", 129, 0},
        NumberEditCase{"ClickOnTheBorderIsOutside", 7, 4, false, 0, 0, "type 8\nwait 50\nclick 64 60\n", 8, 0},
        NumberEditCase{"AppendsUpToTheWidthThenReplacesTheLast", 1, 4, false, 0, 0,
                       "key Right\nkey Right\nkey Right\ntype 2345\nkey Enter\n", 1235, 0},
        NumberEditCase{"RightInTheLastCellLeaves", 12, 3, false, 0, 0, "key Right\ntype 3\nkey Right\n", 13, 0},
        NumberEditCase{"LeftInTheFirstCellLeaves", 12, 4, false, 0, 0, "type 5\nkey Left\nkey Left\n", 52, 0},
        NumberEditCase{"OtherExtendedKeysLeave", 12, 4, false, 0, 0, "type 5\nkey Up\n", 52, 0},
        NumberEditCase{"DelDeletesUnderTheCursor", 123, 4, false, 0, 0, "key Del\nkey Enter\n", 23, 0},
        NumberEditCase{"BlankDeletesUnderTheCursor", 123, 4, false, 0, 0, "key Right\nkey Space\nkey Enter\n", 13, 0},
        NumberEditCase{"BackspaceDeletesLeftOfTheCursor", 123, 4, false, 0, 0,
                       "key Right\nkey Backspace\nkey Backspace\nkey Enter\n", 23, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The value is stored as soon as the user tries to leave, so Esc after a rejected value keeps
// the rejected one, and Show puts a too-wide value to 0.
TEST_F(NumberFieldEdit, ARejectedValueStaysWhenTheUserThenPressesEsc) {
    StartPort("type 20\nkey Enter\n" ANSWER "key Esc\n");
    TNumberField field;
    field.Init(5);
    field.Place(5, 2, 4);
    field.SetLimits(0, 10);
    field.Edit();
    // Esc goes back to the value the field holds now, which Enter has already changed from 5 to
    // 20, not to the one from before the edit.
    EXPECT_EQ(field.Value, 20.0);
    EXPECT_EQ(Messages(), 1);
}

// 123456 needs six cells and the field has two, so the value ends as 0 although Esc is the only
// key pressed.
TEST_F(NumberFieldEdit, EditStartsFromTheFullTextEvenWhenShowWouldGiveZero) {
    StartPort("key Esc\n");
    TNumberField field;
    field.Init(123456.0);
    field.Place(5, 2, 2);
    field.Edit();
    EXPECT_EQ(field.Value, 0.0);
    // X2 is 58 at width 2, so the single digit starts at 58 - 3 - 8 = 47.
    EXPECT_TRUE(ShowsText("0", 47, 28, 0));
}

// While edited the number is red and left-aligned 5 pixels into the moved box.
TEST_F(NumberFieldEdit, LooksActiveWhileEdited) {
    const std::string shot = ShotPath("number.png");
    StartPort("key Del\nwait 20\nshot " + shot + "\nkey Enter\n");
    TNumberField field;
    field.Init(123);
    field.Place(5, 2, 6);  // (34, 24)-(90, 40)
    field.Show();
    field.Edit();
    const testing::RgbPicture active = testing::ReadShot(shot);
    // The left edge has moved from 34 to 36, and its rows from 24-40 to 23-39.
    for (int y = 23; y <= 39; ++y) EXPECT_EQ(testing::ShotColour(active, 36, y), 0) << y;
    int red = 0;
    for (int y = 28; y <= 35; ++y) {
        // Del has left 23, whose two cells cover 39 to 54. Right-aligned digits would fail the
        // check for plain face colour from 55 on.
        for (int x = 39; x <= 54; ++x) red += testing::ShotColour(active, x, y) == 4;
        for (int x = 55; x <= 88; ++x) EXPECT_EQ(testing::ShotColour(active, x, y), 15) << x << ", " << y;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(field.Value, 23.0);
}

struct MessageCase {
    const char* name;
    bool limits;
    // Must stop with one message box open, because the test itself adds the shot, the Enter that
    // closes the box and the Esc that ends the edit.
    const char* trigger;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class NumberFieldMessage : public FieldTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(NumberFieldMessage, ShowsTheMessage) {
    const MessageCase& c = GetParam();
    const std::string shot = ShotPath("message.png");
    StartPort(std::string(c.trigger) + "wait 400\nshot " + shot + "\nkey Enter\nwait 50\nkey Esc\n");
    TNumberField field;
    field.Init(5);
    field.Place(5, 2, 4);
    if (c.limits) field.SetLimits(0, 10);
    field.Show();
    field.Edit();
    testing::ExpectMessageBoxInShot(shot, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NumberFieldMessage,
    ::testing::Values(MessageCase{"NotANumberCharacter", false, "type +\n", "  Number was expected!  "},
                      MessageCase{"SyntaxError", false, "type -\nkey Enter\n", "Syntax error: Try again."},
                      MessageCase{"OutOfLimits", true, "type 11\nkey Enter\n", "Number out of limits: Try again"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace celestra
