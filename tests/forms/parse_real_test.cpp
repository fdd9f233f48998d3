#include "forms/parse_real.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "session/number_format.h"

namespace celestra {
namespace {

struct Accepted {
    const char* text;
    double value;
};

TEST(ParseReal, AcceptedTexts) {
    const Accepted cases[] = {
        {"1.5e2", 150},
        {"5", 5},
        {"5.", 5},
        {".5", 0.5},
        {".", 0},
        {".e7", 0},
        {"   5", 5},
        {"+5", 5},
        {"-5", -5},
        {"-.25", -0.25},
        {"1E+05", 1e5},
        {"2e-3", 0.002},
        {"1e0000000005", 1e5},
        {"0e4998", 0},
        {"0e-4998", 0},
        {"007.50", 7.5},
        // Correctly rounded, as the C library reads the same digits.
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // a tie, to the even neighbour
        {"1.7976931348623157e308", DBL_MAX},
        {"2.2250738585072014E-308", DBL_MIN},
        {"4.9e-324", 5e-324},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const Accepted& c : cases) {
        const ParsedReal r = ParseReal(c.text);
        EXPECT_EQ(r.ErrorPos, 0) << c.text;
        EXPECT_EQ(r.Value, c.value) << c.text;
    }
}

struct Rejected {
    const char* text;
    int16_t position;
};

TEST(ParseReal, RejectedTexts) {
    const Rejected cases[] = {
        {"", 1},
        {"    ", 5},
        {"-", 2},
        {"+", 2},
        {" - 5", 3},
        {"--1", 2},
        {"+-1", 2},
        {"1e", 3},
        {"1e+", 4},
        {"e5", 1},
        {"1e5000", 3},   // the exponent must lie strictly inside -4999..4999
        {"0e4999", 3},
        {"0e-4999", 4},
        {"5   ", 2},     // trailing blanks are left over
        {"\t5", 1},      // only character 32 is a blank
        {"1.2.3", 4},
        {"1,5", 2},
        {"1e5.0", 4},
        {"0x10", 2},
        {"inf", 1},
        {"nan", 1},
        // Beyond the range of a double: too large, or too small to be told from zero.
        {"1e400", 1},
        {"  -1.8e308", 3},
        {"1e-400", 1},
    };
    for (const Rejected& c : cases) {
        const ParsedReal r = ParseReal(c.text);
        EXPECT_EQ(r.ErrorPos, c.position) << '"' << c.text << '"';
        EXPECT_EQ(r.Value, 0.0) << '"' << c.text << '"';
    }
}

TEST(ParseReal, TextLengthLimit) {
    const std::string longest = std::string(254, '0') + "7";
    EXPECT_EQ(ParseReal(longest).Value, 7);
    EXPECT_EQ(ParseReal(longest).ErrorPos, 0);
    const ParsedReal r = ParseReal(longest + "0");
    EXPECT_EQ(r.ErrorPos, 256);
    EXPECT_EQ(r.Value, 0.0);
}

// Random decimal texts read as the C library reads them, and out of range exactly where it
// overflows or loses every digit.
TEST(ParseReal, AgreesWithTheCLibrary) {
    std::mt19937 rng(5);
    for (int n = 0; n < 50000; ++n) {
        std::string text = rng() % 2 ? "-" : "";
        const int digits = 1 + rng() % 30;
        const int point = rng() % (digits + 1);
        bool nonzero = false;
        for (int i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            const char d = static_cast<char>('0' + rng() % 10);
            nonzero |= d != '0';
            text += d;
        }
        text += 'e' + std::to_string(static_cast<int>(rng() % 700) - 350);

        errno = 0;
        const double expected = std::strtod(text.c_str(), nullptr);
        const ParsedReal r = ParseReal(text);
        if (std::isinf(expected) || (expected == 0 && nonzero)) {
            EXPECT_NE(r.ErrorPos, 0) << text;
        } else {
            ASSERT_EQ(r.ErrorPos, 0) << text;
            ASSERT_EQ(r.Value, expected) << text;
        }
    }
}

// A shown number read back is as near to the value as its width allows: the scientific form
// spends at most 7 places on "d.", "E" and the exponent, so w places carry at least w - 7
// correct decimals of the mantissa; from 23 places on, 17 digits pin the double down exactly.
TEST(ParseReal, ReadsBackWhatFitRealShows) {
    std::mt19937_64 rng(6);
    int checked = 0;
    while (checked < 200000) {
        const uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        ++checked;

        const int width = 8 + rng() % 16;
        const int room = width - (x < 0);
        const std::string shown = FitReal(x, width);
        const ParsedReal r = ParseReal(shown);
        ASSERT_EQ(r.ErrorPos, 0) << shown;
        const double a = std::fabs(x);
        const double m = std::max(a, std::fabs(r.Value));
        const double ulp = m - std::nextafter(m, 0.0);
        ASSERT_LE(std::fabs(r.Value - x), a * std::pow(10.0, 7 - room) + 4 * ulp)
            << std::hexfloat << x << " width " << width << " shown " << shown;

        const std::string exact = FitReal(x, 24 + rng() % 8);
        ASSERT_EQ(ParseReal(exact).Value, x) << std::hexfloat << x << " shown " << exact;
    }
}

}  // namespace
}  // namespace celestra
