#pragma once

namespace celestra {

// Slider dialogs for the two timing settings. The value takes effect at once, while the dialog
// is still open; Enter, Esc or the Ok box closes it and keeps the value set so far.
// DoubleClickTime, 2 to 20 ticks; a double click in the dialog beeps when it comes within it.
void DoubleClickDialog();
// DelayTime, 0 to 500 ms, in steps of 25; a spinner turns once per poll, so the delay shows.
void DelayDialog();

}  // namespace celestra
