/*
 * Checks the built-in star catalogue and the bounded text type ShortText. The catalogue tests read
 * the shared Constellations array and its counters without changing them. The ShortText tests work
 * on local objects and look at the stored bytes as well as the visible text.
 */
#include "forge/star_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue_fixture.h"

namespace celestra {
namespace {

using BuiltInCatalogueTest = CatalogueTest;

TEST_F(BuiltInCatalogueTest, FiveConstellationsWithTheirStarCounts) {
  struct Row {
    std::string_view name;
    int numstars;
  };
  const Row rows[] = {{"Orion", 8}, {"Scorpio", 10}, {"Pleiades", 9}, {"Hyades", 10}, {"Some nearby stars", 10}};
  ASSERT_EQ(NumConstellations, 5);
  EXPECT_EQ(CurrentConstellation, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Constellations[i].name.view(), rows[i].name);
    EXPECT_EQ(Constellations[i].numstars, rows[i].numstars) << rows[i].name;
  }
  // Slots past the count stay as they were at program start.
  EXPECT_EQ(Constellations[2].stars[9].StarName.size(), 0u);
  EXPECT_EQ(Constellations[5].numstars, 0);
  EXPECT_EQ(Constellations[5].name.size(), 0u);
}

TEST_F(BuiltInCatalogueTest, AbsoluteMagnitudesFromDistanceAndApparentMagnitude) {
  struct Row {
    int constellation, star;
    std::string_view name;
    double MVis;
  };
  const Row rows[] = {
      {5, 10, "The Sun", 4.83}, {1, 1, "Betelgeuse", -7.39}, {5, 4, "Sirius", -0.34}, {4, 8, "Aldebaran", -0.47}};
  for (const Row& row : rows) {
    // The table counts constellations and stars from 1, the arrays from 0: {5, 10} is The Sun at
    // Constellations[4].stars[9].
    const TStar& star = Constellations[row.constellation - 1].stars[row.star - 1];
    EXPECT_EQ(star.StarName.view(), row.name);
    // Rounding to hundredths makes an exact comparison possible: 4.8312 would become 483 and then
    // 483 / 100, the same double as the literal 4.83.
    EXPECT_EQ(std::round(star.MVis * 100) / 100, row.MVis) << row.name;
  }
  // Slots not in use get no magnitude.
  EXPECT_EQ(Constellations[2].stars[9].MVis, 0.0);
}

TEST_F(BuiltInCatalogueTest, EveryPairOfEverySlotHoldsTheDefaults) {
  // Runs over the whole array, not just the first NumConstellations entries, so pairs in unused
  // slots must hold the defaults too.
  for (const TConstellation& constellation : Constellations)
    for (const TStar& star : constellation.stars)
      for (const MagnitudePair& pair : star.Pairs) {
        ASSERT_EQ(pair.Lamda, 0.5);
        ASSERT_EQ(pair.Mag, 0.0);
      }
}

TEST_F(BuiltInCatalogueTest, TextsKeepTheirTrailingBlanks) {
  struct Row {
    int constellation, star;
    std::string_view designation, SpType;
  };
  const Row rows[] = {
      {1, 1, "Yale 2061", "M2_Ia "},   {1, 2, "Yale 1903", "B0_Ia "}, {1, 3, "Yale 1713", "B8_Ia"},
      {2, 8, "Yale 6380", "FO_IV"},    {2, 9, "Yale 6553", "FO_I"},   {5, 5, "ADS 5423B ", "WDwrf"},
      {5, 9, "-", "M3 "},              {5, 10, "-", "G2_V "},
  };
  for (const Row& row : rows) {
    const TStar& star = Constellations[row.constellation - 1].stars[row.star - 1];
    EXPECT_EQ(star.designation.view(), row.designation);
    EXPECT_EQ(star.SpType.view(), row.SpType);
  }
}

TEST(ShortTextTest, CutsToItsLimitAndClearsTheUnusedBytes) {
  ShortText<6> text("B8_III_extra");
  EXPECT_EQ(text.view(), "B8_III");
  text.Assign("M3");
  EXPECT_EQ(text.view(), "M3");
  // Byte 0 is the length, so "M3" fills bytes 1 and 2, and byte 3 held the '_' of "B8_III" until
  // Assign cleared it.
  EXPECT_EQ(text.Stored()[3], 0) << "bytes of the longer text before";
}

TEST(ShortTextTest, StoredFormIsTakenAsItStandsUnlessTheLengthIsTooLarge) {
  ShortText<6> text("abc");
  // Length 2 shows "xy"; the bytes behind it stay, unlike after Assign.
  const uint8_t kept[7] = {2, 'x', 'y', 'z', 0xFF, 1, 2};
  ASSERT_TRUE(text.SetStored(kept));
  EXPECT_EQ(text.view(), "xy");
  EXPECT_EQ(text.Stored()[4], 0xFF);
  // Length 7 exceeds the limit of 6, and the refused call must leave the earlier text in place.
  const uint8_t too_long[7] = {7, 'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_FALSE(text.SetStored(too_long));
  EXPECT_EQ(text.view(), "xy");
}

}  // namespace
}  // namespace celestra
