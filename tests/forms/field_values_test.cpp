/*
 * Checks the values and geometry of form fields without starting any graphics. Fields are local
 * objects or come from MakeField, which hands them out through the common base TInputField.
 * Table-driven tests cover placement, button captions and number limits; plain tests cover Init,
 * exchange as text, and saving and restoring. Init resets a field, so it comes before the values
 * under test are set, and Place comes before the text checks that depend on the width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/check_box.h"
#include "forms/number_field.h"
#include "forms/parse_real.h"
#include "forms/push_button.h"
#include "forms/radio_button.h"
#include "forms/text_field.h"

namespace celestra {
namespace {

// Any letter without a case of its own yields a button, which is how 'b' works in the tests. The
// field comes back initialised but not placed.
std::unique_ptr<TInputField> MakeField(char kind) {
    switch (kind) {
    case 'n': {
        auto f = std::make_unique<TNumberField>();
        f->Init(0.0);
        return f;
    }
    case 't': {
        auto f = std::make_unique<TTextField>();
        f->Init("");
        return f;
    }
    case 'c': {
        auto f = std::make_unique<TCheckBox>();
        f->Init(false);
        return f;
    }
    case 'r': {
        auto f = std::make_unique<TRadioButton>();
        f->Init('A');
        return f;
    }
    default: {
        auto f = std::make_unique<TButton>();
        f->Init("  OK  ");
        return f;
    }
    }
}

// Place is given col, line and width; storedWidth is the Width it must leave. The two widths can
// differ: the button is given 2 and keeps 6, the length of its caption.
struct PlaceCase {
    const char* name;
    char kind;
    int16_t col, line, width;
    Rect bounds;
    int16_t storedWidth;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class FieldPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FieldPlace, GivesTheBoxOfItsKind) {
    const PlaceCase& c = GetParam();
    std::unique_ptr<TInputField> field = MakeField(c.kind);
    field->Place(c.col, c.line, c.width);
    EXPECT_EQ(field->Bounds.X1, c.bounds.X1);
    EXPECT_EQ(field->Bounds.Y1, c.bounds.Y1);
    EXPECT_EQ(field->Bounds.X2, c.bounds.X2);
    EXPECT_EQ(field->Bounds.Y2, c.bounds.Y2);
    EXPECT_EQ(field->Width, c.storedWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldPlace,
    ::testing::Values(PlaceCase{"TextField", 't', 5, 2, 6, {34, 24, 90, 40}, 6},
                      PlaceCase{"NumberField", 'n', 1, 1, 4, {2, 4, 42, 20}, 4},
                      PlaceCase{"EmptyNumberField", 'n', 10, 3, 0, {74, 44, 82, 60}, 0},
                      PlaceCase{"CheckBoxIsSquareAndIgnoresTheWidth", 'c', 3, 1, 9, {18, 4, 32, 18}, 0},
                      PlaceCase{"RadioButton", 'r', 32, 3, 0, {250, 44, 264, 58}, 0},
                      PlaceCase{"ButtonUsesItsCaptionLength", 'b', 17, 1, 2, {130, 4, 186, 19}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaptionCase {
    const char* name;
    const char* written;
    const char* caption;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class ButtonCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ButtonCaption, StandardCaptionsAndWidth) {
    const CaptionCase& c = GetParam();
    TButton button;
    // Set beforehand so that the check below proves Init clears it.
    button.State = true;
    button.Init(c.written);
    EXPECT_EQ(button.Caption, c.caption);
    EXPECT_EQ(button.GetCaption(), c.caption);
    EXPECT_EQ(button.Width, static_cast<int16_t>(std::string(c.caption).size()));
    EXPECT_FALSE(button.State);
    EXPECT_EQ(button.Kind, ButtonKind);
}

// Case and blanks do not matter in matching a standard caption, so " O K " becomes "  OK  ". The
// whole word must match, so "OKAY" stays as written, and other captions keep their own blanks.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonCaption,
    ::testing::Values(CaptionCase{"LowerOk", "ok", "  OK  "}, CaptionCase{"SpacedOk", " O K ", "  OK  "},
                      CaptionCase{"MixedOk", "Ok", "  OK  "}, CaptionCase{"StandardOk", "  OK  ", "  OK  "},
                      CaptionCase{"UpperCancel", " CANCEL ", "Cancel"}, CaptionCase{"LowerHelp", "help", " Help "},
                      CaptionCase{"OtherStaysAsWritten", "Save", "Save"},
                      CaptionCase{"OtherKeepsItsBlanks", " Black/White ", " Black/White "},
                      CaptionCase{"AlmostOk", "OKAY", "OKAY"}, CaptionCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldInit, KindsAndStartingValues) {
    TNumberField number;
    // Next and HasLimits are set first to show that Init clears both, so a reused field keeps no
    // stale link or limits.
    number.Next = &number;
    number.HasLimits = true;
    number.Init(2.5);
    EXPECT_EQ(number.Kind, NumberFieldKind);
    EXPECT_EQ(number.Next, nullptr);
    EXPECT_EQ(number.Value, 2.5);
    EXPECT_FALSE(number.HasLimits);

    TTextField text;
    text.Init("  two words   ");
    EXPECT_EQ(text.Kind, TextFieldKind);
    // Trailing blanks are dropped and leading ones kept; the longer text below is cut to 255
    // characters.
    EXPECT_EQ(text.Text, "  two words");
    text.Init(std::string(300, 'x'));
    EXPECT_EQ(text.Text.size(), 255u);

    TCheckBox check;
    check.Init(true);
    EXPECT_EQ(check.Kind, CheckBoxKind);
    EXPECT_TRUE(check.State);

    TRadioButton radio;
    radio.State = true;
    radio.Init('1');
    EXPECT_EQ(radio.Kind, RadioButtonKind);
    EXPECT_FALSE(radio.State);
    EXPECT_EQ(radio.GroupID(), '1');
}

TEST(FieldText, EachKindCrossesAsText) {
    TTextField text;
    text.Init("abc");
    text.Place(1, 1, 4);
    EXPECT_EQ(text.GetText(), "abc");
    // The width of 4 given to Place cuts the eight letters to "abcd".
    text.SetText("abcdefgh");
    EXPECT_EQ(text.GetText(), "abcd");

    TNumberField number;
    number.Init(0.0);
    number.Place(1, 1, 6);
    number.SetText("1.5e2");
    EXPECT_EQ(number.Value, 150.0);
    EXPECT_EQ(number.GetText(), "150");
    number.SetText("+5");
    EXPECT_EQ(number.Value, 5.0);
    // Text that is not wholly a number gives 0, and "5 " fails through its trailing blank. Value
    // is 9 beforehand, so a SetText that did nothing would be noticed.
    for (const char* bad : {"", "   ", "abc", "5 "}) {
        number.Value = 9.0;
        number.SetText(bad);
        EXPECT_EQ(number.Value, 0.0) << '"' << bad << '"';
    }

    TCheckBox check;
    check.Init(false);
    // Of these texts just the exact "T" checks the box. State starts opposite to the expected
    // result, so SetText has to write it both ways.
    for (auto [given, state] : {std::pair{"T", true}, {"t", false}, {"T ", false}, {"TRUE", false}, {"F", false}}) {
        check.State = !state;
        check.SetText(given);
        EXPECT_EQ(check.State, state) << given;
        EXPECT_EQ(check.GetText(), state ? "T" : "F");
    }
}

TEST(FieldText, OnlyRadioButtonsHaveAGroupAndOnlyButtonsACaption) {
    for (char kind : {'n', 't', 'c', 'r', 'b'}) {
        // Kinds without a group answer a blank and kinds without a caption an empty string, so a
        // field can be asked without knowing its kind.
        std::unique_ptr<TInputField> field = MakeField(kind);
        EXPECT_EQ(field->GroupID(), kind == 'r' ? 'A' : ' ') << kind;
        EXPECT_EQ(field->GetCaption(), kind == 'b' ? "  OK  " : "") << kind;
    }
}

TEST(FieldSaveRestore, PutsBackTheSavedValueButAButtonKeepsItsState) {
    TNumberField number;
    number.Init(1.0);
    TTextField text;
    text.Init("old");
    TCheckBox check;
    check.Init(false);
    TRadioButton radio;
    radio.Init('A');
    TButton button;
    button.Init("Save");
    TInputField* fields[] = {&number, &text, &check, &radio, &button};
    for (TInputField* f : fields) f->SaveValue();
    number.Value = 2.0;
    text.Text = "new";
    check.State = radio.State = button.State = true;
    for (TInputField* f : fields) f->RestoreValue();
    EXPECT_EQ(number.Value, 1.0);
    EXPECT_EQ(text.Text, "old");
    EXPECT_FALSE(check.State);
    EXPECT_FALSE(radio.State);
    // The button was saved with State false from Init, yet RestoreValue leaves the later true
    // alone.
    EXPECT_TRUE(button.State);
}

struct LimitsCase {
    const char* name;
    double value, min, max, result;
};

void PrintTo(const LimitsCase& c, std::ostream* os) { *os << c.name; }

class NumberLimits : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(NumberLimits, PullTheValueInside) {
    const LimitsCase& c = GetParam();
    TNumberField number;
    number.Init(c.value);
    number.SetLimits(c.min, c.max);
    EXPECT_TRUE(number.HasLimits);
    EXPECT_EQ(number.MinValue, c.min);
    EXPECT_EQ(number.MaxValue, c.max);
    EXPECT_EQ(number.Value, c.result);
}

// With min 7 above max 3 the minimum wins, so 5 ends at 7.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberLimits,
                         ::testing::Values(LimitsCase{"Inside", 5, 0, 10, 5}, LimitsCase{"Above", 50, 0, 10, 10},
                                           LimitsCase{"Below", -5, 0, 10, 0}, LimitsCase{"OnTheLimit", 10, 0, 10, 10},
                                           LimitsCase{"MinAboveMaxEndsAtMin", 5, 7, 3, 7},
                                           LimitsCase{"MinEqualsMax", 1, 4, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberLimits, SettingAgainReplacesAndClampsAgainAndOtherKindsIgnoreThem) {
    TNumberField number;
    number.Init(5.0);
    number.SetLimits(0, 10);
    // The new limits replace 0 to 10 and apply at once: 5 is now below 6 and becomes 6.
    number.SetLimits(6, 8);
    EXPECT_EQ(number.Value, 6.0);
    EXPECT_EQ(number.MinValue, 6.0);

    TTextField text;
    text.Init("keep");
    TInputField& field = text;
    field.SetLimits(0, 1);
    EXPECT_EQ(text.Text, "keep");
}

// The number comes back as the field shows it, not with its full precision.
TEST(NumberText, GetTextIsTheValueAsShown) {
    TNumberField number;
    number.Init(5.0);
    number.Place(1, 1, 4);
    // Clamping 5 to this maximum gives more digits than the four cells can show, so reading the
    // shown text back yields 3.14 and loses the rest.
    number.SetLimits(0, 3.14159265);
    EXPECT_EQ(number.Value, 3.14159265);
    EXPECT_EQ(number.GetText(), "3.14");
    EXPECT_EQ(ParseReal(number.GetText()).Value, 3.14);
}

}  // namespace
}  // namespace celestra
