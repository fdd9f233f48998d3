#include "session/notice.h"

#include <string>

#include "platform/device.h"
#include "platform/graphics.h"

namespace celestra {

namespace {
NoticeHandler noticeHandler = nullptr;
}

void SetNoticeHandler(NoticeHandler handler) { noticeHandler = handler; }

void ShowNotice(std::string_view text) {
    if (noticeHandler != nullptr && GraphInitialised()) {
        noticeHandler(text);
        return;
    }
    std::string line(text);
    line += '\n';
    TheDevice().WriteConsole(line);
}

}  // namespace celestra
