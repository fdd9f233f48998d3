#include "widgets/fatal_paths.h"

#include <algorithm>
#include <string>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "widgets/message_box.h"

namespace celestra {

namespace {

[[noreturn]] void Fatal(std::string_view prefix, std::string_view message) {
    std::string text(prefix);
    text.append(message);
    text.resize(std::min(text.size(), kMaxTextLength));
    GraphResult();  // an earlier drawing error must not read as "graphics mode is off"
    const bool graphicsOff = GetGraphMode() < 0;
    GraphResult();
    if (graphicsOff) {
        TheDevice().WriteConsole(text + "\n");
    } else {
        MessageBox(text);
    }
    WaitForKey();
    EndProgram(0);
}

}  // namespace

void WidgetError(std::string_view message) { Fatal("Error: ", message); }

void InputScreenError(std::string_view message) { Fatal("Input Screen Error: ", message); }

}  // namespace celestra
