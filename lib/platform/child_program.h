#pragma once
#include <string>

namespace celestra {

// Starts the program file of the current directory (never one from the PATH) with no arguments
// and waits for it to end; its exit code is not read. 0, or the errno of the failed start.
// In a web page the program is the page's module of that name, run on the same canvas.
int RunChildProgram(const std::string& file);

}  // namespace celestra
