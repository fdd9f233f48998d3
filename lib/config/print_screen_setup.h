#pragma once
#include <cstdint>
#include <string>

namespace celestra {

// Helps the user install the operating system's resident screen-dump program: a form to choose
// the printer and whether colours are reversed, then a form showing the command to type, with
// the offer to leave the program at once (graphics closed, exit code 0). Nothing is run or
// written here.
void PrintScreenSetup();

// The command for printer button 1 to 18 of the choice form (no other number is valid).
std::string PrintScreenCommand(int16_t button, bool reverse);

}  // namespace celestra
