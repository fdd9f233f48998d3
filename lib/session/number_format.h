#pragma once
#include <cstdint>
#include <string>

namespace celestra {

// Fixed-point text with Decimals digits after the point, right-aligned in Width characters.
std::string FormatReal(double x, int16_t width, int16_t decimals);
// Scientific text: mantissa with Digits decimals, "E" and the exponent, no blanks.
std::string FormatExp(double x, int16_t digits);
// The most precise text of x that fits Width characters, fixed or scientific.
std::string FitReal(double x, int16_t width);

}  // namespace celestra
