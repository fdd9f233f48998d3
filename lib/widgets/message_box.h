#pragma once
#include <string_view>

namespace celestra {

// The library's one notice box: a red box in the middle of the screen that beeps and flashes
// the text until a key or a mouse button is pressed. The screen, the drawing state and the
// input buffers are as before when it returns, except that the keyboard buffer ends empty.
// A text too wide for the screen shows nothing and returns at once.
void MessageBox(std::string_view text);

}  // namespace celestra
