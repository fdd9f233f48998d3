#pragma once
#include <cstdint>

namespace celestra {

// Blinks an underscore under character cell Position (from 1; past the end it follows the
// last cell) of a Width-cell text drawn left / centre justified at (X, Y), polling until a key
// or a click arrives in Event. The underscore row is white again when it returns.
void BlinkCursor(int16_t x, int16_t y, int16_t width, int16_t position);

}  // namespace celestra
