#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forge/star_catalogue.h"

namespace celestra {

// Each test starts from the program's start-up state: zeroed slots, then the built-in data.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Constellations = {};
    NumConstellations = 0;
    CurrentConstellation = 0;
    FillBuiltInCatalogue();
  }
};

// The limits every reader must keep, whatever the file held.
inline ::testing::AssertionResult CountsWithinLimits() {
  if (NumConstellations < 0 || NumConstellations > MaxConstellations)
    return ::testing::AssertionFailure() << "NumConstellations " << NumConstellations;
  for (int i = 0; i < MaxConstellations; ++i) {
    const int16_t n = Constellations[i].numstars;
    if (n < 0 || n > MaxStars)
      return ::testing::AssertionFailure() << "constellation " << i + 1 << " numstars " << n;
  }
  return ::testing::AssertionSuccess();
}

// Lines joined with the CR LF line ends of the text form.
inline std::string CrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace celestra
