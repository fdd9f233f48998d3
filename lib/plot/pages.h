#pragma once
#include <cstdint>

namespace celestra {

// Two-page drawing for flicker-free animation. The caller's flag says which page is which:
// true draws on page 0 while page 1 is shown, false draws on page 1 while page 0 is shown.

// Chooses the 640 x 350 two-page mode for the next start of graphics mode.
void UseTwoPages(bool& flag);
void SetPages(bool flag);
// Shows the page just drawn and moves drawing to the other one.
void FlipPages(bool& flag);
void FlipPagesAndClear(bool& flag);
// Draws on and shows the same page: 1 when flag, else 0.
void UsePage(bool flag);
void ResetPages(bool& flag);
// Copies the drawing page onto the shown page, then sets the graphics view port to view port
// viewPort; the flag, the drawing page and CurrentViewPort stay as they were.
void CopyActivePage(int16_t viewPort, bool flag);

}  // namespace celestra
