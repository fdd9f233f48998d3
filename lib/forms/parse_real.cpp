#include "forms/parse_real.h"

#include <algorithm>
#include <charconv>

#include "platform/float_chars.h"

namespace celestra {
namespace {

// Texts are at most this long wherever they are kept.
constexpr size_t kMaxText = 255;
// Exponents must lie strictly between -kExponentLimit and kExponentLimit.
constexpr int kExponentLimit = 4999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

ParsedReal Fail(size_t index) { return {0.0, static_cast<int16_t>(index + 1)}; }

}  // namespace

ParsedReal ParseReal(std::string_view text) {
    if (text.size() > kMaxText) return Fail(kMaxText);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    const size_t start = i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    const size_t mantissa = i;
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (i == mantissa) return Fail(i);

    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t first = i;
        int magnitude = 0;  // saturates at the limit, so any number of digits is safe
        while (i < n && IsDigit(text[i])) {
            magnitude = std::min(magnitude * 10 + (text[i] - '0'), kExponentLimit);
            ++i;
        }
        if (i == first) return Fail(i);
        if (magnitude >= kExponentLimit) return Fail(first);
    }
    if (i < n) return Fail(i);

    // A mantissa of a lone point is 0. The checked text is a form the library conversion reads
    // whole, correctly rounded; it reports a result that would be infinite or lose every digit.
    double value = 0.0;
    if (digits) {
        const auto result = FromChars(text.data() + mantissa, text.data() + n, value);
        if (result.ec != std::errc{}) return Fail(start);
    }
    return {negative ? -value : value, 0};
}

}  // namespace celestra
