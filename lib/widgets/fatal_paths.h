#pragma once
#include <string_view>

namespace celestra {

// Fatal paths for misuse of a library object: the message, prefixed, goes to the message box
// (or to the terminal as one line while graphics mode is off); after one more key press the
// program ends with exit code 0.

// Widgets and the configuration screens: "Error: " + message.
[[noreturn]] void WidgetError(std::string_view message);
// Input screens: "Input Screen Error: " + message.
[[noreturn]] void InputScreenError(std::string_view message);

}  // namespace celestra
