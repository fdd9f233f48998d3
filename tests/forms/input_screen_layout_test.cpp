#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/input_screen.h"
#include "forms/number_field.h"
#include "forms/push_button.h"
#include "forms/radio_button.h"
#include "forms/text_field.h"
#include "forms/toggle_field.h"
#include "headless_fixture.h"

namespace celestra {
namespace {

// What a layout line must give for one field: its kind, the column of the first character after
// its marker, its width, and its value as the field's own text (a caption for a button).
struct FieldSeen {
    uint8_t kind;
    int16_t column;
    int16_t width;
    std::string value;
    char group = ' ';
};

std::string ValueOf(const TInputField& field) {
    if (field.Kind == ButtonKind) return field.GetCaption();
    if (field.Kind == TextFieldKind) return static_cast<const TTextField&>(field).Text;
    if (field.Kind == NumberFieldKind) return std::to_string(static_cast<const TNumberField&>(field).Value);
    return field.GetText();
}

std::vector<const TInputField*> FieldList(const TInputScreen& screen) {
    std::vector<const TInputField*> list;
    for (const TInputField* p = screen.Fields; p != nullptr; p = p->Next) list.push_back(p);
    return list;
}

struct LayoutCase {
    const char* name;
    std::string line;
    std::string text;  // the static text kept for the line
    std::vector<FieldSeen> fields;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutLine : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutLine, GivesItsFieldsAndStaticText) {
    const LayoutCase& c = GetParam();
    TInputScreen screen;
    screen.Init();
    screen.LoadLine(c.line);
    ASSERT_NE(screen.Lines, nullptr);
    EXPECT_EQ(screen.Lines->Text, c.text);
    EXPECT_EQ(screen.Lines->Next, nullptr);
    EXPECT_EQ(screen.LineCount, 1);
    const std::vector<const TInputField*> fields = FieldList(screen);
    ASSERT_EQ(fields.size(), c.fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldSeen& want = c.fields[i];
        const TInputField& field = *fields[i];
        EXPECT_EQ(field.Kind, want.kind) << "field " << i + 1;
        // The box starts 0.7 cells left of the column; every line-1 field starts 4 pixels down.
        EXPECT_EQ(field.Bounds.X1, static_cast<int16_t>(std::nearbyint((want.column - 0.7) * 8))) << "field " << i + 1;
        EXPECT_EQ(field.Bounds.Y1, 4) << "field " << i + 1;
        if (field.Kind <= ButtonKind) {
            EXPECT_EQ(field.Width, want.width) << "field " << i + 1;
        }
        EXPECT_EQ(ValueOf(field), want.value) << "field " << i + 1;
        EXPECT_EQ(field.GroupID(), want.group) << "field " << i + 1;
    }
}

const std::string kLongLine = std::string(88, '.') + "\"ab\"" + std::string(8, '.');

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutLine,
    ::testing::Values(
        LayoutCase{"CheckBoxBeforeText", " #T Reverse Colors ", "    Reverse Colors ", {{CheckBoxKind, 3, 0, "T"}}},
        LayoutCase{"OkAndCancelButtons",
                   "               [  Ok  ]    [Cancel]",
                   std::string(35, ' '),
                   {{ButtonKind, 17, 6, "  OK  "}, {ButtonKind, 29, 6, "Cancel"}}},
        LayoutCase{"RadioButtonInText",
                   "1) Hewlett-Packard:           #1PCL (Default)",
                   "1) Hewlett-Packard:             PCL (Default)",
                   {{RadioButtonKind, 32, 0, "F", '1'}}},
        LayoutCase{"AnyClosingCharacterEndsAField", "[OK}", "    ", {{ButtonKind, 2, 6, "  OK  "}}},
        LayoutCase{"MarkerLettersInAnyCase",
                   "#t #f #a #A",
                   std::string(11, ' '),
                   {{CheckBoxKind, 2, 0, "T"},
                    {CheckBoxKind, 5, 0, "F"},
                    {RadioButtonKind, 8, 0, "F", 'A'},
                    {RadioButtonKind, 11, 0, "F", 'A'}}},
        LayoutCase{"NumericDefaults",
                   "{   5}{    }{}",
                   std::string(14, ' '),
                   {{NumberFieldKind, 2, 4, std::to_string(5.0)},
                    {NumberFieldKind, 8, 4, std::to_string(0.0)},
                    {NumberFieldKind, 14, 0, std::to_string(0.0)}}},
        LayoutCase{"TextFieldLosesTrailingBlanksButKeepsItsWidth",
                   "Name: \"abc   \" end",
                   "Name:          end",
                   {{TextFieldKind, 8, 6, "abc"}}},
        LayoutCase{"OpeningMarkersArePlainTextInsideAField", "\"a#b[c{d\"", std::string(9, ' '),
                   {{TextFieldKind, 2, 7, "a#b[c{d"}}},
        LayoutCase{"ClosingCharactersArePlainTextOutsideFields", "a]b}c", "a]b}c", {}},
        LayoutCase{"EmptyLine", "", "", {}},
        LayoutCase{"FieldBeyondColumn80IsStillMade", kLongLine, std::string(80, '.'),
                   {{TextFieldKind, 90, 2, "ab"}}},
        LayoutCase{"BlankAfterHashIsARadioGroup", "# x", "  x", {{RadioButtonKind, 2, 0, "F", ' '}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScreenLayout, FieldsAreNumberedInLoadOrderAndPlacedOnTheirLine) {
    TInputScreen screen;
    screen.Init();
    screen.LoadLine(" \"ab\" {1}");
    screen.LoadLine("");
    screen.LoadLine(" [Save] #T #Q");
    EXPECT_EQ(screen.LineCount, 3);
    const std::vector<const TInputField*> fields = FieldList(screen);
    ASSERT_EQ(fields.size(), 5u);
    const uint8_t kinds[] = {TextFieldKind, NumberFieldKind, ButtonKind, CheckBoxKind, RadioButtonKind};
    const int16_t tops[] = {4, 4, 44, 44, 44};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i]->Kind, kinds[i]) << i;
        EXPECT_EQ(fields[i]->Bounds.Y1, tops[i]) << i;
    }
    // A text field at column 5 with width 6 spans x 34 to 90; on line 4 y 64 to 80.
    screen.LoadLine("   \"      \"");
    const TInputField* last = FieldList(screen).back();
    EXPECT_EQ(last->Bounds.X1, 34);
    EXPECT_EQ(last->Bounds.Y1, 64);
    EXPECT_EQ(last->Bounds.X2, 90);
    EXPECT_EQ(last->Bounds.Y2, 80);
}

TEST(InputScreenLayout, InitGivesAnEmptyScreenWithThePortInsideTheEdges) {
    TInputScreen screen;
    EXPECT_EQ(screen.Stage, 0);
    screen.Init();
    EXPECT_EQ(screen.Stage, 1);
    EXPECT_EQ(screen.Port.X1, 30);
    EXPECT_EQ(screen.Port.Y1, 30);
    EXPECT_EQ(screen.Port.X2, 609);
    EXPECT_EQ(screen.Port.Y2, 449);
    EXPECT_EQ(screen.Fields, nullptr);
    EXPECT_EQ(screen.Lines, nullptr);
    EXPECT_EQ(screen.LineCount, 0);
    EXPECT_FALSE(screen.CancelPressed || screen.OKPressed || screen.Live);
}

struct PortCase {
    double xLo, xHi, yLo, yHi;
    Rect port;
};

TEST(InputScreenLayout, DefineInputPortRoundsScreenFractions) {
    const PortCase cases[] = {
        {0.1, 0.9, 0.0, 1.0, {64, 0, 575, 479}},
        {0.1, 0.9, 0.4, 0.6, {64, 192, 575, 287}},
        {0.9, 0.1, 0.6, 0.4, {64, 192, 575, 287}},
        // 639 x 0.5 = 319.5 rounds to the even 320; fractions beyond the screen are kept.
        {0.5, 1.5, -0.5, 0.5, {320, 240, 958, 718}},
    };
    for (const PortCase& c : cases) {
        TInputScreen screen;
        screen.Init();
        screen.DefineInputPort(c.xLo, c.xHi, c.yLo, c.yHi);
        EXPECT_EQ(screen.Port.X1, c.port.X1) << c.xLo;
        EXPECT_EQ(screen.Port.Y1, c.port.Y1) << c.xLo;
        EXPECT_EQ(screen.Port.X2, c.port.X2) << c.xLo;
        EXPECT_EQ(screen.Port.Y2, c.port.Y2) << c.xLo;
    }
}

TEST(InputScreenLayout, DoneReleasesEverythingAndKeepsTheButtonFlags) {
    TInputScreen screen;
    screen.Init();
    screen.LoadLine(" \"ab\" [ok] #T");
    screen.LoadLine(" {3}");
    screen.CancelPressed = true;
    screen.Done();
    EXPECT_EQ(screen.Stage, 3);
    EXPECT_EQ(screen.Fields, nullptr);
    EXPECT_EQ(screen.Lines, nullptr);
    EXPECT_EQ(screen.LineCount, 0);
    EXPECT_TRUE(screen.CancelPressed);
    // Done again releases nothing more; Init starts over.
    screen.Done();
    screen.Init();
    EXPECT_EQ(screen.Stage, 1);
    screen.LoadLine("[x]");
    EXPECT_NE(screen.Fields, nullptr);
}

TEST(InputScreenLayout, InitAgainReleasesWhatTheScreenHeld) {
    TInputScreen screen;
    screen.Init();
    screen.LoadLine(" \"ab\" [ok] #T #1");
    screen.HelpTopic = "x";
    screen.Init();
    EXPECT_EQ(screen.Fields, nullptr);
    EXPECT_EQ(screen.Lines, nullptr);
    EXPECT_TRUE(screen.HelpTopic.empty());
    screen.LoadLine("{1}");
    EXPECT_EQ(FieldList(screen).size(), 1u);
}

// Misuse ends the program through the input-screen fatal path; in text mode its one line goes
// to the terminal, then a key is waited for.
struct MisuseCase {
    const char* name;
    std::function<void(TInputScreen&)> misuse;
    std::string message;
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class LayoutMisuse : public testing::HeadlessTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(LayoutMisuse, EndsTheProgramWithItsMessage) {
    const MisuseCase& c = GetParam();
    StartLibrary("key y\n");
    TInputScreen screen;
    EXPECT_EQ(ExitCodeOf([&] { c.misuse(screen); }), 0);
    EXPECT_EQ(device_->ConsoleText(), "Input Screen Error: " + c.message + "\n");
    EXPECT_TRUE(device_->ScriptUsedUp());
}

void Loaded(TInputScreen& s, std::initializer_list<const char*> lines) {
    s.Init();
    for (const char* line : lines) s.LoadLine(line);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutMisuse,
    ::testing::Values(
        MisuseCase{"LoadLineBeforeInit", [](TInputScreen& s) { s.LoadLine("x"); },
                   "TInputScreen.LoadLine: Object not Initialized."},
        MisuseCase{"DefineInputPortBeforeInit", [](TInputScreen& s) { s.DefineInputPort(0, 1, 0, 1); },
                   "TInputScreen.DefineInputPort: Object not Initialized."},
        MisuseCase{"ClearInputPortBeforeInit", [](TInputScreen& s) { s.ClearInputPort(); },
                   "TInputScreen.ClearInputPort: Object not Initialized."},
        MisuseCase{"LoadLineAfterDone",
                   [](TInputScreen& s) {
                       Loaded(s, {"[ok]"});
                       s.Done();
                       s.LoadLine("x");
                   },
                   "TInputScreen.LoadLine: You can't call any object method after calling \"Done\"."},
        MisuseCase{"SetNumberWithoutLines",
                   [](TInputScreen& s) {
                       s.Init();
                       s.SetNumber(1, 2.0);
                   },
                   "TInputScreen.SetNumber: Input Screen not Defined yet."},
        MisuseCase{"AcceptWithoutLines",
                   [](TInputScreen& s) {
                       s.Init();
                       s.AcceptScreen();
                   },
                   "TInputScreen.AcceptScreen: Input Screen not Defined yet."},
        MisuseCase{"GetBooleanBeforeAccept",
                   [](TInputScreen& s) {
                       Loaded(s, {"#T"});
                       s.GetBoolean(1);
                   },
                   "TInputScreen.GetBoolean: You have to call \"Accept\" procedure first."},
        MisuseCase{"CanceledBeforeAccept",
                   [](TInputScreen& s) {
                       Loaded(s, {"#T"});
                       (void)s.Canceled();
                   },
                   "TInputScreen.Canceled: You have to call \"Accept\" procedure first."},
        MisuseCase{"UnclosedTextField", [](TInputScreen& s) { Loaded(s, {"Name \"abc"}); },
                   "Field not closed with matching delimiter"},
        MisuseCase{"UnclosedButton", [](TInputScreen& s) { Loaded(s, {"[ok"}); },
                   "Field not closed with matching delimiter"},
        MisuseCase{"NumberWithTrailingBlanks", [](TInputScreen& s) { Loaded(s, {"{5   }"}); },
                   "TInputScreen.LoadLine: 5    can't be converted to a number"},
        MisuseCase{"NumberThatIsNoNumber", [](TInputScreen& s) { Loaded(s, {" [ok] {1.5x}"}); },
                   "TInputScreen.LoadLine: 1.5x can't be converted to a number"},
        MisuseCase{"HashAtTheEndOfALine", [](TInputScreen& s) { Loaded(s, {"Reverse #"}); },
                   "TInputScreen.LoadLine: # at the end of a line has no letter"},
        MisuseCase{"PortWithoutWidth",
                   [](TInputScreen& s) {
                       s.Init();
                       s.DefineInputPort(0.5, 0.5, 0.0, 1.0);
                   },
                   "TInputScreen.DefineInputPort: Error in InputPort Values"},
        MisuseCase{"PortWithoutHeight",
                   [](TInputScreen& s) {
                       s.Init();
                       s.DefineInputPort(0.0, 1.0, 0.3, 0.3);
                   },
                   "TInputScreen.DefineInputPort: Error in InputPort Values"},
        MisuseCase{"FieldNumberOnAScreenWithoutFields",
                   [](TInputScreen& s) {
                       Loaded(s, {"just text"});
                       s.SetNumber(1, 2.0);
                   },
                   "This input screen does not have any input fields."},
        MisuseCase{"FieldNumberBeyondTheLast",
                   [](TInputScreen& s) {
                       Loaded(s, {"{1} {2}"});
                       s.SetNumberLimits(3, 0, 1);
                   },
                   "TInputScreen: There is no input field corresponding to index #3."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace celestra
