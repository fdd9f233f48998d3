#pragma once
#include <string_view>

namespace celestra {

// The library's one notice box lives above this layer; the layers below reach it through this
// handler, which the message box installs when it is linked into the program.
using NoticeHandler = void (*)(std::string_view text);
void SetNoticeHandler(NoticeHandler handler);

// Shows text in the notice box and returns when the user has answered it. With graphics mode
// off, or before a handler is installed, the text goes to the terminal as one line.
void ShowNotice(std::string_view text);

}  // namespace celestra
