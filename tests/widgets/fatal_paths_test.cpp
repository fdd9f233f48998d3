#include "widgets/fatal_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"
#include "message_box_shot.h"
#include "plot/view_ports.h"

namespace celestra {
namespace {

using testing::ShotPath;

class FatalPathTest : public testing::HeadlessTest {};

struct PathCase {
    const char* name;
    void (*fatal)(std::string_view);
    std::string prefix;
    bool extraKeyWait;
};

const PathCase kPaths[] = {
    {"WidgetError", &WidgetError, "Error: ", true},
    {"InputScreenError", &InputScreenError, "Input Screen Error: ", true},
    {"SessionError", &SessionError, "", false},
};

TEST_F(FatalPathTest, InGraphicsModeTheBoxShowsTheTextAndTheProgramEndsWithZero) {
    const std::string message = "THotKey.Display: F13 is an invalid hot-key name";
    for (const PathCase& path : kPaths) {
        StartGraphics("wait 400\nshot " + ShotPath("fatal.png") + "\nkey Enter\nwait 500\nkey y\n");
        EXPECT_EQ(ExitCodeOf([&] { path.fatal(message); }), 0) << path.name;
        testing::ExpectMessageBoxInShot(ShotPath("fatal.png"), path.prefix + message);
        EXPECT_EQ(device_->Tones().size(), 2u) << path.name;
        EXPECT_EQ(device_->ScriptUsedUp(), path.extraKeyWait) << path.name << ": the key after the box";
        EXPECT_EQ(device_->ConsoleText().find(message), std::string::npos) << path.name;
        CloseGraphics();
    }
}

TEST_F(FatalPathTest, InTextModeTheLineGoesToTheTerminal) {
    const std::string message = "TSliders.Value: There is no slider # 5";
    for (const PathCase& path : kPaths) {
        StartLibrary("key y\n");
        EXPECT_EQ(ExitCodeOf([&] { path.fatal(message); }), 0) << path.name;
        EXPECT_NE(device_->ConsoleText().find(path.prefix + message + "\n"), std::string::npos) << path.name;
        EXPECT_TRUE(device_->Tones().empty()) << path.name;
        EXPECT_EQ(device_->ScriptUsedUp(), path.extraKeyWait) << path.name;
    }
}

TEST_F(FatalPathTest, TextIsCutAt255Characters) {
    StartLibrary("key y\n");
    EXPECT_EQ(ExitCodeOf([] { WidgetError(std::string(300, 'x')); }), 0);
    EXPECT_NE(device_->ConsoleText().find("Error: " + std::string(248, 'x') + "\n"), std::string::npos);
}

// The box cannot show a text this wide; the key wait still comes and the program still ends.
TEST_F(FatalPathTest, TooWideForTheBoxStillWaitsForTheKey) {
    StartGraphics("key y\n");
    EXPECT_EQ(ExitCodeOf([] { WidgetError(std::string(80, 'x')); }), 0);
    EXPECT_TRUE(device_->Tones().empty());
    EXPECT_TRUE(device_->ScriptUsedUp());
}

// A drawing call that failed earlier leaves an error result behind; graphics mode is still on.
TEST_F(FatalPathTest, AnEarlierDrawingErrorDoesNotSendTheTextToTheTerminal) {
    StartGraphics("wait 400\nkey Enter\nwait 500\nkey y\n");
    SetViewPort(-5, 0, 10, 10, true);
    EXPECT_EQ(ExitCodeOf([] { WidgetError("TMenu.Init: bad"); }), 0);
    EXPECT_EQ(device_->Tones().size(), 2u);
    EXPECT_EQ(device_->ConsoleText().find("TMenu.Init"), std::string::npos);
}

}  // namespace
}  // namespace celestra
