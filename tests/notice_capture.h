#pragma once
// Catches what the layers below the message box show as notices, as text.
#include <string>
#include <string_view>
#include <vector>

#include "session/notice.h"

namespace celestra::testing {

inline std::vector<std::string> CapturedNotices;

inline void CaptureNotice(std::string_view text) { CapturedNotices.emplace_back(text); }

// Installs the capture for the life of the object.
struct NoticeCapture {
    NoticeCapture() {
        CapturedNotices.clear();
        SetNoticeHandler(&CaptureNotice);
    }
    ~NoticeCapture() { SetNoticeHandler(nullptr); }
};

}  // namespace celestra::testing
