#pragma once
#include <cmath>
#include <cstdint>

namespace celestra {

// Screen positions round to the nearest pixel, halves to the even neighbour.
inline int16_t Round(long double value) { return static_cast<int16_t>(std::nearbyint(value)); }

}  // namespace celestra
