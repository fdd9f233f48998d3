#include "config/print_screen_setup.h"

#include <array>

#include "forms/input_screen.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "session/graphics_session.h"
#include "session/library_variables.h"

namespace celestra {

namespace {

// The printer-type keywords in the order of the radio buttons: ten Hewlett-Packard printers,
// then eight IBM ones, of which the last two print as the plain graphics printer.
constexpr std::array<const char*, 18> kKeywords = {
    "HPDefault", "ThinkJet", "LaserJet", "LaserJetII", "DeskJet",
    "RuggedWriter", "RuggedWriterWide", "PaintJet", "QuietJet", "QuietJetPlus",
    "Graphics", "GraphicsWide", "Color1", "Color4", "Color8", "Thermal", "Graphics", "Graphics",
};

constexpr std::array<const char*, 14> kChoiceLines = {
    "               Print Screen Setup",
    "",
    "Choose printer:",
    "1) Hewlett-Packard:           #1PCL (Default)",
    " #1ThinkJet    #1LaserJet     #1LaserJet II,III,4",
    " #1DeskJet     #1RuggedWriter #1RuggedWriterwide ",
    " #1PaintJet    #1QuietJet     #1QuietJet Plus ",
    "",
    "2) IBM:        #1Graphics     #1Graphics (wide)",
    " #1Color B/W   #1Color RGB    #1Color CMY       ",
    " #1Thermal     #1Proprinter   #1Quietwriter ",
    " #T Reverse Colors ",
    "",
    "               [  Ok  ]    [Cancel]",
};
constexpr int16_t kReverseField = 19;
constexpr int16_t kExitField = 2;

bool FullVga() { return GraphDriver == VgaDriver && GraphMode == VgaHiMode; }

}  // namespace

std::string PrintScreenCommand(int16_t button, bool reverse) {
    std::string command = "graphics ";
    command += kKeywords[static_cast<size_t>(button - 1)];
    command += " c:\\dos\\graphics.pro";
    if (reverse) command += " /r";
    return command;
}

void PrintScreenSetup() {
    TInputScreen screen;
    screen.Init();
    if (FullVga())
        screen.DefineInputPort(0.15, 0.85, 0.18, 0.82);
    else
        screen.DefineInputPort(0.15, 0.85, 0.05, 0.95);
    for (const char* line : kChoiceLines) screen.LoadLine(line);
    screen.Accept();
    const int16_t button = screen.GetRadioButton('1');
    const bool reverse = screen.GetBoolean(kReverseField);
    const bool cancelled = screen.Canceled();
    screen.Done();
    if (cancelled) return;

    screen.Init();
    if (FullVga())
        screen.DefineInputPort(0.13, 0.87, 0.24, 0.76);
    else
        screen.DefineInputPort(0.13, 0.87, 0.11, 0.89);
    screen.LoadLine("In order to install Print Screen memory resident program:");
    screen.LoadLine("");
    screen.LoadLine(" 1) Exit current program to DOS");
    screen.LoadLine(" 2) If you have DOS version 5.0 or higher then type:");
    screen.LoadLine("    " + PrintScreenCommand(button, reverse));
    screen.LoadLine(" 3) When you run the program again <Shift>+<Print Screen>");
    screen.LoadLine("    can be used in order to send screen dump to printer.");
    screen.LoadLine(" 4) Use 'Change Colors' to adjust colors if required.");
    screen.LoadLine("");
    screen.LoadLine("               [  Ok  ]  [Exit Program]");
    screen.Accept();
    const bool leave = screen.GetBoolean(kExitField);
    screen.Done();
    if (leave) {
        CloseGraphics();
        EndProgram(0);
    }
}

}  // namespace celestra
