/*
 * Checks the blinking focus of check box, radio button and push button with one test body that
 * works through TToggleField. Edit runs until the script delivers a key or a click; two shots
 * taken on the way show the face in both of its colours, and the live screen is read before and
 * after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "field_fixture.h"
#include "forms/check_box.h"
#include "forms/push_button.h"
#include "forms/radio_button.h"
#include "session/input.h"

namespace celestra {
namespace {

using testing::FieldTest;
using testing::ShotPath;

struct BlinkCase {
    const char* name;
    // Selects the class in MakeToggle; a letter other than 'c' or 'r' gives a push button.
    char kind;
    int faceX, faceY;  // a face pixel clear of caption and marks
    int rest, focused;
};

void PrintTo(const BlinkCase& c, std::ostream* os) { *os << c.name; }

// Init takes a different argument in each class, so it is called on the concrete type before the
// pointer is converted to the base.
std::unique_ptr<TToggleField> MakeToggle(char kind) {
    switch (kind) {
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
        f->Init("Save");
        return f;
    }
    }
}

class ToggleFocusBlink : public FieldTest, public ::testing::WithParamInterface<BlinkCase> {};

// The face alternates between its rest colour and the focused one until a key or a click, and
// is at rest when Edit returns; the field leaves the event and its state to the screen.
TEST_P(ToggleFocusBlink, AlternatesTheFaceUntilAnEvent) {
    const BlinkCase& c = GetParam();
    for (const char* ending : {"key Space\n", "click 300 300\n"}) {
        const std::string first = ShotPath("first.png"), second = ShotPath("second.png");
        // The shots fall at 600 and 1100 and must hit opposite phases of the blink, focused first
        // and rest second.
        StartPort("wait 600\nshot " + first + "\nwait 500\nshot " + second + "\n" + ending);
        std::unique_ptr<TToggleField> field = MakeToggle(c.kind);
        field->Place(3, 1, 0);
        field->Show();
        EXPECT_EQ(At(c.faceX, c.faceY), c.rest);
        field->Edit();
        EXPECT_EQ(testing::ShotColour(testing::ReadShot(first), c.faceX, c.faceY), c.focused) << ending;
        EXPECT_EQ(testing::ShotColour(testing::ReadShot(second), c.faceX, c.faceY), c.rest) << ending;
        EXPECT_EQ(At(c.faceX, c.faceY), c.rest);
        EXPECT_FALSE(field->State);
        const bool key = ending[0] == 'k';
        EXPECT_EQ(Event.KeyPressed, key);
        EXPECT_EQ(Event.MouseClicked, !key);
        if (key) {
            EXPECT_EQ(Event.Key, ' ');
        }
        EXPECT_TRUE(device_->ScriptUsedUp());
        // The next pass calls StartPort again, so this one has to close its graphics first.
        CloseGraphics();
    }
}

// The button lights up from 7 to 15, while the other two darken from 15 to 8.
INSTANTIATE_TEST_SUITE_P(Fields, ToggleFocusBlink,
                         ::testing::Values(BlinkCase{"CheckBox", 'c', 25, 8, 15, 8},
                                           BlinkCase{"RadioButton", 'r', 30, 11, 15, 8},
                                           BlinkCase{"Button", 'b', 20, 16, 7, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace celestra
