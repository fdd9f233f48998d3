#include "config/configuration_screen.h"

#include <array>

#include "config/colour_dialog.h"
#include "config/memory_report.h"
#include "config/print_screen_setup.h"
#include "config/timing_dialogs.h"
#include "forms/input_screen.h"
#include "platform/graphics.h"
#include "session/library_variables.h"
#include "widgets/file_choosers.h"

namespace celestra {

namespace {

constexpr std::array<const char*, 10> kLines = {
    "            Configuration Screen",
    "",
    " [Path Temporary Files Directory] (alt-d)",
    " [       Change Colors          ] (alt-c)",
    " [   Change Double Click Time   ] (alt-t)",
    " [         Delay Time           ] (alt-y)",
    " [     Print Screen Setup       ] (alt-p)",
    " [       Check  Memory          ] (alt-m)",
    "",
    "            [  Ok  ]",
};

// The setting buttons are fields 1 to 6, in this order; Ok is field 7.
constexpr std::array<void (*)(), 6> kActions = {
    &TempDirDialog, &ColourScreen, &DoubleClickDialog, &DelayDialog, &PrintScreenSetup, &MemoryReport,
};
constexpr int16_t kOkField = 7;

}  // namespace

void ConfigurationScreen() {
    TInputScreen screen;
    screen.Init();
    if (GraphDriver == VgaDriver && GraphMode == VgaHiMode)
        screen.DefineInputPort(0.2, 0.8, 0.28, 0.72);
    else
        screen.DefineInputPort(0.2, 0.8, 0.18, 0.82);
    for (const char* line : kLines) screen.LoadLine(line);
    for (;;) {
        screen.Accept();
        if (screen.GetBoolean(kOkField) || screen.Canceled()) break;
        for (int16_t field = 1; field <= static_cast<int16_t>(kActions.size()); ++field) {
            if (screen.GetBoolean(field)) {
                kActions[static_cast<size_t>(field - 1)]();
                break;
            }
        }
    }
    screen.Done();
}

}  // namespace celestra
