#pragma once
#include <cstdint>

namespace celestra {

// The line Alt-V shows.
inline constexpr const char* kVersionLine = "KORA utilities version 1.2";

// The library-wide Alt commands, handed every extended key that a hot-key bar or a menu bar
// sees: Alt-D temporary directory, Alt-C colours, Alt-T double-click time, Alt-Y delay time,
// Alt-P print-screen setup, Alt-M memory report, Alt-V version, Alt-X leaves the program (graphics
// closed, exit code 0). Any other scan code does nothing. After the two notices Event.Key is 1,
// so that widgets polled later in the same pass do not act on the key again.
void GlobalHotKeys(uint8_t scanCode);

}  // namespace celestra
