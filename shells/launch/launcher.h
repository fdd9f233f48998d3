#pragma once

namespace celestra {

// The launcher program: starts the library, shows the menu until the exit row is chosen and
// runs the program of every other row chosen; ends the program with exit code 0.
[[noreturn]] void LauncherMain();

}  // namespace celestra
