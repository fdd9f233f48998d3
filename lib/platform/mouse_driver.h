#pragma once
#include <cstdint>

namespace celestra {

// The state a PC mouse driver keeps: position, buttons, per-button press counters with the
// position of the last press, the cursor's hide counter and the movement limits.
class MouseDriver {
public:
    void Reset(int16_t maxX, int16_t maxY);
    void Show();
    void Hide();
    bool CursorVisible() const { return hideCount_ == 0; }

    void LimitX(int16_t lo, int16_t hi);
    void LimitY(int16_t lo, int16_t hi);

    // Fed by the device.
    void MoveTo(int x, int y);
    void Press(int button);
    void Release(int button);

    int16_t X() const { return x_; }
    int16_t Y() const { return y_; }
    int16_t Buttons() const { return buttons_; }
    // Reads and clears the press counter of button (0 left, 1 right).
    void TakePresses(int button, int16_t& count, int16_t& x, int16_t& y);
    int16_t PendingPresses(int button) const { return presses_[button & 1]; }
    // Whether a status query has reported the buttons down since the last press.
    void NoteStatusRead() { if (buttons_ != 0) downSeen_ = true; }
    bool DownSeen() const { return downSeen_; }

private:
    int16_t x_ = 0, y_ = 0, buttons_ = 0;
    int16_t presses_[2] = {0, 0};
    int16_t pressX_[2] = {0, 0}, pressY_[2] = {0, 0};
    int hideCount_ = -1;  // the cursor is hidden after a reset
    int16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
    bool downSeen_ = false;
};

}  // namespace celestra
