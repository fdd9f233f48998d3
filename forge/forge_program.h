#pragma once
#include <cstdint>

namespace celestra {

// The star catalogue program: a menu bar over one framed work area (view port 1).
int ForgeMain();

// Lists constellation n (1 to NumConstellations) in the work area, six stars a page.
void ListConstellation(int16_t n);
void ShowFirstConstellation();
void ShowNextConstellation();

}  // namespace celestra
