#pragma once
#include <cstdint>
#include <string_view>

namespace celestra {

// ErrorPos is 0 when the text was a number; otherwise the 1-based position where the scan
// stopped, and Value is 0.0.
struct ParsedReal {
    double Value;
    int16_t ErrorPos;
};

// A decimal number: blanks (character 32) before it, an optional sign, digits with an optional
// point (at least one of the two), an optional exponent (E or e, an optional sign, digits, a
// magnitude below 4999), and nothing after it. A value beyond the range of a double (1e400, or
// 1e-400 where the digits are not all zero) is an error at the number's first character; a
// text longer than 255 characters is an error at position 256.
ParsedReal ParseReal(std::string_view text);

}  // namespace celestra
