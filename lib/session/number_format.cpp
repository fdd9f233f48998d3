#include "session/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/float_chars.h"

// Every conversion works from the exact value of the double and rounds once, to the nearest last
// digit, ties to the even digit, as the C library's fixed-point conversion does. The decimal
// exponent is that of the exact value too: an exact power of ten (1 to 1E22) has a whole
// logarithm; no double has a negative whole logarithm (0.1 is not a binary fraction), so a double
// just above a negative power of ten takes that power as exponent and one just below it (1E-6 is
// such a double) takes the next lower one, with a mantissa just below 10 ("10.00E-7").

namespace celestra {
namespace {

// Sign and the integer digits of the largest double (309).
constexpr int kIntegerRoom = 310;
// A scientific text besides its decimals: sign, "10", point, "E-324".
constexpr int kExpRoom = 10;

// Text under construction: on the stack when short, otherwise in the string that is returned, so
// a conversion allocates at most its result.
class TextBuffer {
public:
    explicit TextBuffer(size_t capacity) : capacity_(capacity) {
        if (capacity > local_.size()) {
            heap_.resize(capacity);
            data_ = heap_.data();
        } else {
            data_ = local_.data();
        }
    }
    char* begin() { return data_; }
    char* end() { return data_ + capacity_; }

    // The n characters from first, right-aligned with blanks in width characters; the buffer's
    // capacity must hold max(width, first + n) when it is on the heap.
    std::string Take(size_t first, size_t n, size_t width) {
        const size_t blanks = width > n ? width - n : 0;
        if (data_ == local_.data()) {
            std::string s(blanks + n, ' ');
            std::memcpy(s.data() + blanks, data_ + first, n);
            return s;
        }
        std::memmove(data_ + blanks, data_ + first, n);
        std::memset(data_, ' ', blanks);
        heap_.resize(blanks + n);
        return std::move(heap_);
    }

private:
    std::array<char, 512> local_;
    std::string heap_;
    char* data_;
    size_t capacity_;
};

char* WriteFixed(char* first, char* last, double x, int decimals) {
    if (x == 0) x = 0.0;  // a negative zero is no negative value and gets no "-"
    return ToChars(first, last, x, std::chars_format::fixed, decimals).ptr;
}

// floor(log10 a) of the exact value of a > 0. The library logarithm decides unless a lies so near
// a power of ten that its last bit could matter; there the full expansion decides.
int DecimalExponent(double a) {
    const double l = std::log10(a);
    const double n = std::floor(l);
    if (l - n > 1e-9 && n + 1 - l > 1e-9) return static_cast<int>(n);
    // 770 decimals hold every digit a double has, so the printed exponent is never rounded up.
    char buf[800];
    char* end = ToChars(buf, buf + sizeof buf, a, std::chars_format::scientific, 770).ptr;
    const char* p = std::find(buf, end, 'e') + 1;
    int e = 0;
    std::from_chars(p + (*p == '+'), end, e);
    return e;
}

// The scientific text of finite, non-zero x, whose magnitude has the decimal exponent t. The
// mantissa is x / 10^e, e = t except for 0.1 < |x| < 1, where the truncated logarithm gives e = 0.
char* WriteScientific(char* first, char* last, double x, int digits, int t) {
    if (t == -1) return WriteFixed(first, last, x, digits);
    char* end = ToChars(first, last, x, std::chars_format::scientific, digits).ptr;
    char* mark = std::find(first, end, 'e');
    int printed = 0;
    std::from_chars(mark + 1 + (mark[1] == '+'), end, printed);
    if (printed != t) {
        // The mantissa rounded up to 10: "1.00e(t+1)" becomes "10.00", the exponent stays t.
        char* lead = first + (x < 0);
        std::memmove(lead + 2, lead + 1, mark - lead - 1);
        lead[1] = '0';
        ++mark;
    }
    if (t == 0) return mark;
    *mark++ = 'E';
    return std::to_chars(mark, last, t).ptr;
}

std::string NonFinite(double x) {
    char buf[8];
    return std::string(buf, ToChars(buf, buf + sizeof buf, x).ptr);
}

}  // namespace

std::string FormatReal(double x, int16_t width, int16_t decimals) {
    const int d = std::max<int>(decimals, 0);
    const size_t w = std::max<int>(width, 0);
    TextBuffer buf(std::max<size_t>(w, kIntegerRoom + 1 + d));
    const size_t n = WriteFixed(buf.begin(), buf.end(), x, d) - buf.begin();
    return buf.Take(0, n, w);
}

std::string FormatExp(double x, int16_t digits) {
    if (x == 0) return "0";
    if (!std::isfinite(x)) return NonFinite(x);
    const int d = std::max<int>(digits, 0);
    TextBuffer buf(d + kExpRoom);
    char* end = WriteScientific(buf.begin(), buf.end(), x, d, DecimalExponent(std::fabs(x)));
    return buf.Take(0, end - buf.begin(), 0);
}

std::string FitReal(double x, int16_t width) {
    if (width <= 0) return {};
    if (x == 0) return "0";
    if (!std::isfinite(x)) return NonFinite(x);
    const bool neg = x < 0;
    const int w = width - neg;
    const double a = std::fabs(x);
    const int t = DecimalExponent(a);
    const int e = t == -1 ? 0 : t;

    // One place before the text for the sign; the fixed forms are at most w + 1 long (a carry
    // into a new integer digit), the scientific one at most w + kExpRoom.
    TextBuffer buf(1 + w + kExpRoom);
    char* s = buf.begin() + 1;
    char* end;
    if (a >= 1 ? e + 1 < w : 3 - e <= w && e > -4) {
        end = WriteFixed(s, buf.end(), a, a >= 1 ? w - e - 2 : w - 2);
    } else {
        char probe[1 + kExpRoom];
        const int k = w - (WriteScientific(probe, probe + sizeof probe, a, 1, t) - probe - 1);
        end = WriteScientific(s, buf.end(), a, std::max(k, 0), t);
    }

    // Trailing zeros of the mantissa go, and a point left last; a scientific text keeps one
    // decimal ("1.0E5").
    char* mark = std::find(s, end, 'E');
    char* i = mark;
    if (std::find(s, mark, '.') != mark) {
        while (i[-1] == '0') --i;
    }
    if (i[-1] == '.') {
        if (mark != end) {
            *i++ = '0';
        } else {
            --i;
        }
    }
    end = std::copy(mark, end, i);

    if (neg && !(end - s == 1 && *s == '0')) *--s = '-';
    return buf.Take(s - buf.begin(), end - s, 0);
}

}  // namespace celestra
