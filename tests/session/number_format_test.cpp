#include "session/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace celestra {
namespace {

struct RealCase {
    double x;
    int16_t width;
    int16_t decimals;
    const char* expected;
};

TEST(FormatReal, Table) {
    const RealCase cases[] = {
        {3.14159, 8, 2, "    3.14"},
        {3.14159, 2, -1, " 3"},
        {-2.5, 1, 1, "-2.5"},  // longer than the width, not cut
        {3.14159, -4, 3, "3.142"},
        {42, 5, 0, "   42"},
        {-0.001, 6, 2, " -0.00"},  // a negative value keeps its sign
        {-0.0, 5, 2, " 0.00"},     // a negative zero is not negative
        {0.1, 0, 20, "0.10000000000000000555"},
        {1e22, 0, 1, "10000000000000000000000.0"},
        {123456789012345678.0, 0, 0, "123456789012345680"},
        {5e-324, 0, 3, "0.000"},
        {0.00001, 0, 15, "0.000010000000000"},
        // Exact ties go to the even digit.
        {2.5, 0, 0, "2"},
        {3.5, 0, 0, "4"},
        {0.125, 0, 2, "0.12"},
        {-0.375, 0, 2, "-0.38"},
        {1.0 / 3, 0, 3, "0.333"},
        {0.6666, 3, 2, "0.67"},
        {9.995, 0, 2, "9.99"},  // the double lies below 9.995
        {99.5, 3, 0, "100"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(FormatReal(c.x, c.width, c.decimals), c.expected)
            << c.x << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatReal, LargeWidthsAndDecimals) {
    EXPECT_EQ(FormatReal(7, 300, 0), std::string(299, ' ') + "7");
    EXPECT_EQ(FormatReal(-7, 1000, 1), std::string(996, ' ') + "-7.0");
    const std::string max = FormatReal(DBL_MAX, 0, 2);
    EXPECT_EQ(max.size(), 309u + 3);
    EXPECT_EQ(max.substr(0, 17), "17976931348623157");
    EXPECT_EQ(max.substr(309), ".00");
    const std::string tiny = FormatReal(-5e-324, 0, 1100);
    EXPECT_EQ(tiny.substr(0, 3), "-0.");
    EXPECT_EQ(tiny.substr(3 + 323, 10), "4940656458");
    EXPECT_EQ(tiny.size(), 3u + 1100);
    EXPECT_EQ(FormatReal(1, INT16_MAX, INT16_MAX).size(), 32769u);
}

TEST(FitReal, LargeWidthShowsEveryDigit) {
    EXPECT_EQ(FitReal(-1.0 / 3, 1000), "-0.333333333333333314829616256247390992939472198486328125");
    // The scientific form carries the same exact digits as the fixed one.
    std::string digits = FitReal(1e-300, 1000);
    ASSERT_EQ(digits.substr(digits.size() - 5), "E-300");
    digits.erase(digits.size() - 5).erase(1, 1);
    std::string fixed = FormatReal(1e-300, 0, 1100);
    fixed.erase(0, 2 + 299).erase(fixed.find_last_not_of('0') + 1);
    EXPECT_EQ(digits, fixed);
    EXPECT_GT(digits.size(), 100u);
}

TEST(FormatReal, NonFiniteAsTheCLibrary) {
    EXPECT_EQ(FormatReal(INFINITY, 5, 2), "  inf");
    EXPECT_EQ(FormatReal(-INFINITY, 0, 2), "-inf");
    EXPECT_EQ(FormatReal(NAN, 4, 0), " nan");
}

struct ExpCase {
    double x;
    int16_t digits;
    const char* expected;
};

TEST(FormatExp, Table) {
    const ExpCase cases[] = {
        {9.87654321E3, 3, "9.877E3"},
        {-0.00123, 2, "-1.23E-3"},
        {5.5, 3, "5.500"},
        {0.5, 2, "0.50"},
        {0, 4, "0"},
        {-0.0, 1, "0"},
        {2.5, -3, "2"},  // no decimals, tie to even
        {123456, 0, "1E5"},
        {-987, 1, "-9.9E2"},
        // 0.1 < |x| < 1: the truncated logarithm is 0, so no exponent.
        {0.1, 3, "0.100"},
        {-0.95, 1, "-0.9"},  // the double lies below 0.95
        {0.96, 1, "1.0"},
        {0.3, 0, "0"},
        // Exact powers of ten have a whole logarithm.
        {1, 2, "1.00"},
        {1000, 3, "1.000E3"},
        {1e22, 1, "1.0E22"},
        // No double is a negative power of ten: 0.01 lies above 1/100, 1E-6 below 1/1000000.
        {0.01, 2, "1.00E-2"},
        {1e-6, 2, "10.00E-7"},
        // A mantissa that rounds up to 10 keeps the exponent.
        {9999.6, 3, "10.000E3"},
        {9.9999, 2, "10.00"},
        {-9.96e-5, 1, "-10.0E-5"},
        // The mantissa is the exact quotient, rounded once.
        {125, 1, "1.2E2"},
        {1.5e300, 2, "1.50E300"},
        {DBL_MAX, 16, "1.7976931348623157E308"},
        {DBL_MIN, 3, "2.225E-308"},
        {5e-324, 2, "4.94E-324"},
        {1e-300, 20, "1.00000000000000002506E-300"},
        {INFINITY, 2, "inf"},
    };
    for (const ExpCase& c : cases) {
        EXPECT_EQ(FormatExp(c.x, c.digits), c.expected) << c.x << " digits " << c.digits;
    }
}

struct FitCase {
    double x;
    int16_t width;
    const char* expected;
};

TEST(FitReal, Table) {
    const FitCase cases[] = {
        {123.456, 8, "123.456"},
        {5, 8, "5"},
        {-5, 8, "-5"},
        {0.05, 8, "0.05"},
        {0.5, 8, "0.5"},
        {9.87654321E8, 8, "9.8765E8"},
        {0.00012346, 8, "1.235E-4"},
        {1.23e100, 4, "1E100"},  // nothing fits: the shortest form all the same
        {0, 1, "0"},
        {-0.0, 5, "0"},
        {1, 0, ""},
        {1, -3, ""},
        // The sign takes one place, and the magnitude gets the rest.
        {-123.456, 8, "-123.456"},
        {-9.87654321E8, 8, "-9.877E8"},
        {-0.3, 2, "0"},  // the magnitude shows as "0", which gets no sign
        // Numbers between 0.1 and 1 take the fixed form from width 3.
        {0.123456, 3, "0.1"},
        {0.96, 3, "1"},
        {0.5, 2, "0"},  // width 2 leaves no decimals: 0.5 ties to 0
        {0.7, 1, "1"},
        // Fixed form below 0.1 while 3 - e fits and e > -4.
        {0.001, 8, "0.001"},
        {0.0123, 5, "0.012"},
        {0.0123, 4, "1E-2"},
        {0.00999, 7, "0.00999"},
        {1e-6, 8, "10.0E-7"},
        // Integer digits fill the room first; rounding may carry into a new digit.
        {12345678, 8, "1.2346E7"},
        {1234567, 8, "1234567"},
        {99.99, 4, "100"},
        {99.99, 2, "10E1"},
        {2.5, 1, "2"},
        // Trailing zeros go; a scientific mantissa keeps one decimal.
        {1e5, 6, "1.0E5"},
        {-1e5, 7, "-1.0E5"},
        {1e5, 5, "1.0E5"},
        {1e5, 4, "1E5"},
        {1e5, 7, "100000"},
        {1.5e-10, 8, "1.5E-10"},
        {DBL_MAX, 8, "1.8E308"},
        {5e-324, 9, "4.94E-324"},
        {1.0 / 3, 12, "0.3333333333"},
        {2.0 / 3, 30, "0.6666666666666666296592325125"},
        {INFINITY, 8, "inf"},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitReal(c.x, c.width), c.expected) << c.x << " width " << c.width;
    }
}

// Finite doubles across the whole exponent range, and as many again where the digits of
// everyday numbers and the exact ties of the fixed-point conversion lie.
std::vector<double> RandomDoubles(size_t count, uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<double> values;
    values.reserve(count);
    while (values.size() < count) {
        uint64_t bits = rng();
        if (values.size() % 2) {
            const uint64_t exponent = 1023 - 40 + rng() % 100;
            bits = (bits & 0x800fffffffffffffULL) | exponent << 52;
        }
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
    }
    return values;
}

TEST(FormatReal, AgreesWithTheCLibrary) {
    std::mt19937 rng(1);
    std::vector<char> expected(2000);
    for (double x : RandomDoubles(200000, 2)) {
        const int width = rng() % 24;
        const int decimals = rng() % 64 ? rng() % 21 : rng() % 400;
        std::snprintf(expected.data(), expected.size(), "%*.*f", width, decimals, x);
        ASSERT_EQ(FormatReal(x, width, decimals), expected.data())
            << std::hexfloat << x << " width " << width << " decimals " << decimals;
    }
}

// No zero before "E" or at the end after a point, no point last, and a point in the mantissa of
// a scientific text only with a decimal after it.
bool HasTrailingZero(const std::string& s) {
    const size_t mark = std::min(s.find('E'), s.size());
    if (mark == 0) return false;
    if (s[mark - 1] == '.') return true;
    const bool sole_decimal = mark < s.size() && mark >= 2 && s[mark - 2] == '.';
    return s.find('.') < mark && s[mark - 1] == '0' && !sole_decimal;
}

TEST(FitReal, ShapeForRandomDoubles) {
    std::mt19937 rng(3);
    for (double x : RandomDoubles(200000, 4)) {
        const int width = 1 + rng() % 30;
        const std::string s = FitReal(x, width);
        ASSERT_FALSE(s.empty());
        ASSERT_FALSE(HasTrailingZero(s)) << s;
        ASSERT_EQ(s.find(' '), std::string::npos) << s;
        ASSERT_EQ(s[0] == '-', x < 0 && s != "0") << s;
        if (width >= 8) {
            ASSERT_LE(s.size(), size_t(width)) << s;
        }
    }
}

}  // namespace
}  // namespace celestra
