#pragma once

namespace celestra {

// The one routine that ends a program: it closes the device (window, sound, terminal
// state) and exits with the code. Fatal paths, Alt-X and exit rows all come here.
[[noreturn]] void EndProgram(int code);

// Tests install a handler that throws, so that a fatal path can be caught in-process.
// The handler must not return; passing nullptr restores the normal exit.
using ProgramEndHandler = void (*)(int code);
void SetProgramEndHandler(ProgramEndHandler handler);

}  // namespace celestra
