#include "platform/mouse_driver.h"

#include <algorithm>

namespace celestra {

void MouseDriver::Reset(int16_t maxX, int16_t maxY) {
    minX_ = 0;
    minY_ = 0;
    maxX_ = maxX;
    maxY_ = maxY;
    // A reset centres the cursor, hides it and forgets earlier presses.
    x_ = static_cast<int16_t>((maxX + 1) / 2);
    y_ = static_cast<int16_t>((maxY + 1) / 2);
    buttons_ = 0;
    presses_[0] = presses_[1] = 0;
    hideCount_ = -1;
    downSeen_ = false;
}

void MouseDriver::Show() {
    if (hideCount_ < 0) ++hideCount_;
}

void MouseDriver::Hide() { --hideCount_; }

void MouseDriver::LimitX(int16_t lo, int16_t hi) {
    minX_ = std::min(lo, hi);
    maxX_ = std::max(lo, hi);
    x_ = std::clamp(x_, minX_, maxX_);
}

void MouseDriver::LimitY(int16_t lo, int16_t hi) {
    minY_ = std::min(lo, hi);
    maxY_ = std::max(lo, hi);
    y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::MoveTo(int x, int y) {
    x_ = static_cast<int16_t>(std::clamp(x, static_cast<int>(minX_), static_cast<int>(maxX_)));
    y_ = static_cast<int16_t>(std::clamp(y, static_cast<int>(minY_), static_cast<int>(maxY_)));
}

void MouseDriver::Press(int button) {
    int b = button & 1;
    buttons_ = static_cast<int16_t>(buttons_ | (1 << b));
    ++presses_[b];
    pressX_[b] = x_;
    pressY_[b] = y_;
    downSeen_ = false;
}

void MouseDriver::Release(int button) {
    buttons_ = static_cast<int16_t>(buttons_ & ~(1 << (button & 1)));
}

void MouseDriver::TakePresses(int button, int16_t& count, int16_t& x, int16_t& y) {
    int b = button & 1;
    count = presses_[b];
    x = pressX_[b];
    y = pressY_[b];
    presses_[b] = 0;
}

}  // namespace celestra
