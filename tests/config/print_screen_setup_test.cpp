#include "config/print_screen_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing_snapshot.h"
#include "form_shot.h"
#include "headless_fixture.h"
#include "platform/graphics.h"

namespace celestra {
namespace {

using testing::ClickOnButton;
using testing::ClickOnToggle;
using testing::ShotPath;

// Ports on the 640 x 480 screen: the choice form and the instruction form.
constexpr int kChoiceX = 96, kChoiceY = 86;
constexpr int kInstructionX = 83, kInstructionY = 115;

std::string ClickOnChoice(int row, int col) { return ClickOnToggle(kChoiceX, kChoiceY, col, row); }

TEST(PrintScreenCommand, NamesEachPrintersKeywordAndTheProfile) {
    const char* keywords[] = {
        "HPDefault", "ThinkJet", "LaserJet", "LaserJetII", "DeskJet",
        "RuggedWriter", "RuggedWriterWide", "PaintJet", "QuietJet", "QuietJetPlus",
        "Graphics", "GraphicsWide", "Color1", "Color4", "Color8", "Thermal", "Graphics", "Graphics",
    };
    for (int16_t button = 1; button <= 18; ++button) {
        const std::string plain = std::string("graphics ") + keywords[button - 1] + " c:\\dos\\graphics.pro";
        EXPECT_EQ(PrintScreenCommand(button, false), plain) << button;
        EXPECT_EQ(PrintScreenCommand(button, true), plain + " /r") << button;
    }
}

class PrintScreenSetupTest : public testing::HeadlessTest {};

struct ChoiceCase {
    const char* name;
    std::string choice;  // the script of the choice form, up to its closing
    const char* command;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const ChoiceCase kChoices[] = {
    {"PclIsTheDefault", "key Enter\n", "graphics HPDefault c:\\dos\\graphics.pro /r"},
    {"LaserJetByClicks", ClickOnChoice(5, 17) + ClickOnButton(kChoiceX, kChoiceY, 17, 6, 14),
     "graphics LaserJet c:\\dos\\graphics.pro /r"},
    {"RuggedWriterWide", ClickOnChoice(6, 32) + "key Enter\n", "graphics RuggedWriterWide c:\\dos\\graphics.pro /r"},
    {"ProprinterWithoutReverse", ClickOnChoice(11, 17) + ClickOnChoice(12, 3) + "key Enter\n",
     "graphics Graphics c:\\dos\\graphics.pro"},
    {"QuietwriterPrintsAsGraphics", ClickOnChoice(11, 32) + "key Enter\n", "graphics Graphics c:\\dos\\graphics.pro /r"},
    // Space on the focused check box clears it; the arrows reach it from the first field.
    {"ReverseClearedByKeys", "key PgDn\nkey Left\nkey Left\nkey Space\nkey Enter\n",
     "graphics HPDefault c:\\dos\\graphics.pro"},
};

class PrinterChoice : public PrintScreenSetupTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PrinterChoice, ShowsTheCommandUnderTheInstructionsAndOkReturns) {
    const ChoiceCase& c = GetParam();
    const std::string shot = ShotPath("instructions.png");
    // The wait lets the choice form close before the shot.
    StartGraphics(c.choice + "wait 100\nshot " + shot + "\nkey Enter\n");
    testing::PaintBusyScreen();
    const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
    PrintScreenSetup();
    EXPECT_TRUE(device_->ScriptUsedUp());
    EXPECT_TRUE(GraphicsOpen);
    testing::ExpectSameDrawing(before, testing::DrawingSnapshot::Take());

    testing::ExpectedForm form;
    form.Frame(83, 115, 556, 364);
    const std::string lines[] = {
        "In order to install Print Screen memory resident program:",
        "",
        " 1) Exit current program to DOS",
        " 2) If you have DOS version 5.0 or higher then type:",
        std::string("    ") + c.command,
        " 3) When you run the program again <Shift>+<Print Screen>",
        "    can be used in order to send screen dump to printer.",
        " 4) Use 'Change Colors' to adjust colors if required.",
    };
    for (int row = 1; row <= 8; ++row)
        if (!lines[row - 1].empty()) form.TextRow(kInstructionX, kInstructionY, row, lines[row - 1]);
    form.ExpectIn(shot);
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintScreenSetupTest, ChoiceFormShowsItsTexts) {
    const std::string shot = ShotPath("choice.png");
    StartGraphics("shot " + shot + "\nkey Esc\n");
    PrintScreenSetup();
    ASSERT_TRUE(device_->ScriptUsedUp());
    testing::ExpectedForm form;
    form.Frame(96, 86, 543, 393);
    form.TextRow(kChoiceX, kChoiceY, 1, "               Print Screen Setup");
    form.TextRow(kChoiceX, kChoiceY, 3, "Choose printer:");
    form.TextRow(kChoiceX, kChoiceY, 4, "1) Hewlett-Packard:");
    form.TextAt(kChoiceX, kChoiceY, 4, 33, "PCL (Default)");
    form.TextAt(kChoiceX, kChoiceY, 5, 4, "ThinkJet");
    form.TextAt(kChoiceX, kChoiceY, 6, 33, "RuggedWriterwide");
    form.TextRow(kChoiceX, kChoiceY, 9, "2) IBM:");
    form.TextAt(kChoiceX, kChoiceY, 10, 4, "Color B/W");
    form.TextAt(kChoiceX, kChoiceY, 11, 33, "Quietwriter");
    form.TextAt(kChoiceX, kChoiceY, 12, 5, "Reverse Colors");
    form.ExpectIn(shot);
}

TEST_F(PrintScreenSetupTest, CancelReturnsAtOnceWithoutTheInstructions) {
    // A second form would wait for input the script no longer gives and end the run.
    for (const std::string& cancel :
         {std::string("key Esc\n"), ClickOnChoice(5, 17) + ClickOnButton(kChoiceX, kChoiceY, 29, 6, 14)}) {
        StartGraphics(cancel);
        testing::PaintBusyScreen();
        const testing::DrawingSnapshot before = testing::DrawingSnapshot::Take();
        PrintScreenSetup();
        EXPECT_TRUE(device_->ScriptUsedUp());
        EXPECT_TRUE(GraphicsOpen);
        testing::ExpectSameDrawing(before, testing::DrawingSnapshot::Take());
        CloseGraphics();
    }
}

TEST_F(PrintScreenSetupTest, ExitProgramClosesGraphicsAndEndsWithCodeZero) {
    for (const std::string& leave :
         {std::string("key Right\nkey Space\n"), ClickOnButton(kInstructionX, kInstructionY, 26, 12, 10)}) {
        StartGraphics("key Enter\nwait 100\n" + leave);
        EXPECT_EQ(ExitCodeOf([] { PrintScreenSetup(); }), 0);
        EXPECT_TRUE(device_->ScriptUsedUp());
        EXPECT_FALSE(GraphicsOpen);
    }
}

TEST_F(PrintScreenSetupTest, FormsAreTallerOffThe640x480Screen) {
    const std::string choice = ShotPath("choice-350.png"), instructions = ShotPath("instructions-350.png");
    StartLibrary("shot " + choice + "\nkey Enter\nwait 100\nshot " + instructions + "\nkey Enter\n");
    GraphDriver = VgaDriver;
    GraphMode = VgaMedMode;
    OpenGraphics();
    ASSERT_EQ(GetMaxY(), 349);
    PrintScreenSetup();
    ASSERT_TRUE(device_->ScriptUsedUp());
    testing::ExpectedForm choiceForm;
    choiceForm.Frame(96, 17, 543, 332);
    choiceForm.TextRow(96, 17, 1, "               Print Screen Setup");
    choiceForm.ExpectIn(choice);
    testing::ExpectedForm instructionForm;
    instructionForm.Frame(83, 38, 556, 311);
    instructionForm.TextRow(83, 38, 5, "    graphics HPDefault c:\\dos\\graphics.pro /r");
    instructionForm.ExpectIn(instructions);
}

}  // namespace
}  // namespace celestra
