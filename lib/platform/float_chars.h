#pragma once
// Floating-point text conversions and bit casts. The C++ library of the browser build lacks
// the floating-point std::to_chars and std::from_chars and std::bit_cast; there they are made
// of the C library's correctly rounded snprintf and strtod, with the same results.
#include <charconv>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#else
#include <bit>
#endif

namespace celestra {

#ifndef __EMSCRIPTEN__

inline std::to_chars_result ToChars(char* first, char* last, double x) { return std::to_chars(first, last, x); }
inline std::to_chars_result ToChars(char* first, char* last, double x, std::chars_format format, int precision) {
    return std::to_chars(first, last, x, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
template <class To, class From>
constexpr To BitCast(const From& from) {
    return std::bit_cast<To>(from);
}

#else

namespace float_chars {

// Copies text into [first, last) when it fits.
inline std::to_chars_result Put(char* first, char* last, const char* text, size_t n) {
    if (n > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

// printf with one precision into [first, last); snprintf's closing zero needs a byte more than
// the text, so a text that fills the range exactly goes through a string.
inline std::to_chars_result Print(char* first, char* last, const char* format, int precision, double x) {
    const size_t room = static_cast<size_t>(last - first);
    const int n = std::snprintf(first, room, format, precision, x);
    if (n < 0) return {last, std::errc::value_too_large};
    if (static_cast<size_t>(n) < room) return {first + n, std::errc{}};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, x);
    return Put(first, last, text.data(), static_cast<size_t>(n));
}

inline std::to_chars_result NonFinite(char* first, char* last, double x) {
    const char* text = std::isnan(x) ? (std::signbit(x) ? "-nan" : "nan") : (x < 0 ? "-inf" : "inf");
    return Put(first, last, text, std::strlen(text));
}

}  // namespace float_chars

// The shortest text that reads back as x, in fixed or scientific form, whichever is shorter
// (fixed on a tie).
inline std::to_chars_result ToChars(char* first, char* last, double x) {
    if (!std::isfinite(x)) return float_chars::NonFinite(first, last, x);
    char scientific[32];
    int n = 0;
    for (int precision = 0; precision <= 16; ++precision) {
        n = std::snprintf(scientific, sizeof scientific, "%.*e", precision, x);
        if (std::strtod(scientific, nullptr) == x) break;
    }
    // The digits and the decimal exponent of the scientific text.
    const char* p = scientific + (scientific[0] == '-');
    const char* e = std::strchr(p, 'e');
    char digits[20];
    int count = 0;
    for (const char* c = p; c < e; ++c) {
        if (*c != '.') digits[count++] = *c;
    }
    const int exponent = std::atoi(e + 1);
    char fixed[400];
    int f = 0;
    if (x < 0) fixed[f++] = '-';
    if (exponent < 0) {
        fixed[f++] = '0';
        fixed[f++] = '.';
        for (int k = -1; k > exponent; --k) fixed[f++] = '0';
        for (int k = 0; k < count; ++k) fixed[f++] = digits[k];
    } else {
        for (int k = 0; k < count || k <= exponent; ++k) {
            if (k == exponent + 1) fixed[f++] = '.';
            fixed[f++] = k < count ? digits[k] : '0';
        }
    }
    return f <= n ? float_chars::Put(first, last, fixed, static_cast<size_t>(f))
                  : float_chars::Put(first, last, scientific, static_cast<size_t>(n));
}

inline std::to_chars_result ToChars(char* first, char* last, double x, std::chars_format format, int precision) {
    if (!std::isfinite(x)) return float_chars::NonFinite(first, last, x);
    return float_chars::Print(first, last, format == std::chars_format::fixed ? "%.*f" : "%.*e", precision, x);
}

// Reads what from_chars reads: no blanks or plus before the number, no hexadecimal form
// ("0x1" is the 0); out of range when the value overflows or underflows to zero, and then
// value is left as it was.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* p = first + (first < last && *first == '-');
    if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = p > first ? -0.0 : 0.0;
        return {p + 1, std::errc{}};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double result = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (result == 0 || std::isinf(result))) return {stop, std::errc::result_out_of_range};
    value = result;
    return {stop, std::errc{}};
}

template <class To, class From>
constexpr To BitCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

#endif

}  // namespace celestra
