#include <gtest/gtest.h>

#include <cstring>

#include "catalogue_fixture.h"
#include "forge/catalogue_files.h"
#include "forge/star_catalogue.h"
#include "platform/float_chars.h"

namespace celestra {
namespace {

double DoubleAt(const std::string& bytes, std::size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return BitCast<double>(bits);
}

std::string TextAt(const std::string& bytes, std::size_t offset) {
  return bytes.substr(offset + 1, static_cast<uint8_t>(bytes[offset]));
}

using RecordFormTest = CatalogueTest;

TEST_F(RecordFormTest, FieldsStandAtTheirOffsetsLittleEndian) {
  NumConstellations = 2;
  Constellations[1].name.Assign("Lyra");
  Constellations[1].numstars = 1;  // star 7 is not in use and is written all the same
  TStar& star = Constellations[1].stars[6];
  star.StarName.Assign("Vega");
  star.designation.Assign("Yale 7001");
  star.RA = 279.23;
  star.dec = 38.78;
  star.MVis = 0.58;
  star.Mv_app = 0.03;
  star.BV = -0.01;
  star.Ly_Dist = 25.04;
  star.SpType.Assign("A0_V");
  star.Pairs[0] = {0.44, 1.5};
  star.Pairs[19] = {2.2, -0.75};

  const std::string bytes = RecordCatalogueBytes();
  ASSERT_EQ(bytes.size(), 2u * 4193);
  const std::size_t record = 4193;
  EXPECT_EQ(TextAt(bytes, record + 0), "Lyra");
  EXPECT_EQ(bytes[record + 21], 1);
  EXPECT_EQ(bytes[record + 22], 0);

  const std::size_t at = record + 23 + 417 * 6;
  EXPECT_EQ(TextAt(bytes, at + 0), "Vega");
  EXPECT_EQ(TextAt(bytes, at + 21), "Yale 7001");
  struct Row {
    std::size_t offset;
    double value;
  };
  const Row rows[] = {{42, 279.23}, {50, 38.78}, {58, 0.58}, {66, 0.03}, {74, -0.01}, {82, 25.04},
                      {97, 0.44},   {105, 1.5},  {401, 2.2}, {409, -0.75}, {113, 0.5}, {121, 0.0}};
  for (const Row& row : rows) EXPECT_EQ(DoubleAt(bytes, at + row.offset), row.value) << "offset " << row.offset;
  EXPECT_EQ(TextAt(bytes, at + 90), "A0_V");
  // The next star slot starts right after: its pairs are the start-up defaults.
  EXPECT_EQ(DoubleAt(bytes, at + 417 + 97), 0.5);

  // A negative star count is written as its two's complement.
  Constellations[1].numstars = -2;
  const std::string negative = RecordCatalogueBytes();
  EXPECT_EQ(static_cast<uint8_t>(negative[record + 21]), 0xFE);
  EXPECT_EQ(static_cast<uint8_t>(negative[record + 22]), 0xFF);
}

TEST_F(RecordFormTest, SavedRecordsReadBackByteForByte) {
  const std::string bytes = RecordCatalogueBytes();
  ASSERT_EQ(bytes.size(), 5u * 4193);
  // Bytes after a text's length are not significant, but they are kept.
  std::string edited = bytes;
  edited[4193 + 1 + 10] = 'Z';
  Constellations = {};
  NumConstellations = 0;

  const CatalogueResult result = ReadRecordCatalogueBytes(edited);
  ASSERT_TRUE(result.ok) << result.Describe();
  EXPECT_EQ(NumConstellations, 5);
  EXPECT_EQ(Constellations[1].name.view(), "Scorpio");
  EXPECT_EQ(Constellations[2].stars[9].Pairs[19].Lamda, 0.5);
  EXPECT_EQ(Constellations[2].stars[9].Pairs[19].Mag, 0.0);
  EXPECT_EQ(RecordCatalogueBytes(), edited);
}

TEST_F(RecordFormTest, EmptyFileGivesAnEmptyCatalogueAndKeepsTheSlots) {
  const CatalogueResult result = ReadRecordCatalogueBytes("");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(NumConstellations, 0);
  EXPECT_EQ(Constellations[0].name.view(), "Orion");
  EXPECT_TRUE(RecordCatalogueBytes().empty());
}

TEST_F(RecordFormTest, BadFilesAreRefusedBeforeTheCatalogueChanges) {
  const std::string five = RecordCatalogueBytes();
  const std::string one = five.substr(0, 4193);
  const auto with = [&five](std::size_t offset, uint8_t value) {
    std::string bytes = five;
    bytes[offset] = static_cast<char>(value);
    return bytes;
  };
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += one;

  struct Row {
    std::string_view what;
    std::string file;
    int record;
    std::string_view message;
  };
  const Row rows[] = {
      {"a partial record", one.substr(0, 4192), 1, "the last record is incomplete"},
      {"a partial last record", five + "x", 6, "the last record is incomplete"},
      {"11 records", eleven, 11, "more than 10 constellations"},
      {"a name length of 21", with(4193 * 2, 21), 3, "the name is over 20 characters"},
      {"11 stars", with(4193 + 21, 11), 2, "0 to 10 stars, not 11"},
      {"a negative star count", with(4193 + 22, 0x80), 2, "0 to 10 stars, not -32758"},
      {"a designation length of 255", with(4193 * 4 + 23 + 417 * 9 + 21, 255), 5,
       "star 10: the designation is over 20 characters"},
      {"a spectral type length of 7 in a slot not in use", with(4193 * 2 + 23 + 417 * 9 + 90, 7), 3,
       "star 10: the spectral type is over 6 characters"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    NumConstellations = 4;
    const CatalogueResult result = ReadRecordCatalogueBytes(row.file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.record, row.record);
    EXPECT_EQ(result.file, "STARDATA.rec");
    EXPECT_EQ(result.message, row.message);
    EXPECT_LE(result.Describe().size(), MaxDescribedLength) << result.Describe();
    EXPECT_EQ(NumConstellations, 4);
    EXPECT_EQ(RecordCatalogueBytes(), five.substr(0, 4 * 4193));
    EXPECT_TRUE(CountsWithinLimits());
  }
}

}  // namespace
}  // namespace celestra
