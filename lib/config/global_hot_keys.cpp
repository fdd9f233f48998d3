#include "config/global_hot_keys.h"

#include "config/colour_dialog.h"
#include "config/memory_report.h"
#include "config/print_screen_setup.h"
#include "config/timing_dialogs.h"
#include "platform/program_end.h"
#include "session/graphics_session.h"
#include "session/input.h"
#include "widgets/file_choosers.h"
#include "widgets/message_box.h"

namespace celestra {

namespace {

// BIOS scan codes of the Alt+letter keys.
constexpr uint8_t kAltD = 32, kAltC = 46, kAltT = 20, kAltY = 21, kAltP = 25, kAltM = 50, kAltV = 47, kAltX = 45;

}  // namespace

void GlobalHotKeys(uint8_t scanCode) {
    switch (scanCode) {
        case kAltD: TempDirDialog(); break;
        case kAltC: ColourScreen(); break;
        case kAltT: DoubleClickDialog(); break;
        case kAltY: DelayDialog(); break;
        case kAltP: PrintScreenSetup(); break;
        case kAltM:
            MemoryReport();
            Event.Key = 1;
            break;
        case kAltV:
            MessageBox(kVersionLine);
            Event.Key = 1;
            break;
        case kAltX:
            CloseGraphics();
            EndProgram(0);
        default: break;
    }
}

}  // namespace celestra
