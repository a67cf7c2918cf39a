#include "support/formatters.h"

#include <gtest/gtest.h>

#include <string>

namespace mobu {
namespace {

struct AlignCase {
  std::wstring text;
  int integer_width;
  int decimal_width;
  std::wstring expected;
};

TEST(AlignDecimalTextTest, LaysOutIntegerAndDecimalParts) {
  const AlignCase cases[] = {
      {L"12.345", 4, 2, L"  12.34"},  // decimals cut, not rounded
      {L"12.349", 4, 2, L"  12.34"},
      {L"5", 4, 2, L"   5.00"},
      {L"  3.5  ", 4, 2, L"   3.50"},
      {L"-1.2", 4, 2, L"  -1.20"},
      {L".5", 4, 2, L"    .50"},
      {L"12345.6", 4, 2, L"2345.60"},  // integer part cut on the left
      {L"1 2 . 3", 4, 2, L"  12.30"},  // blanks dropped wherever they stand
      {L"1.2.3", 4, 2, L"   1.23"},    // a second period is skipped
      {L"5.", 4, 2, L"   5.00"},
      {L"ab.cd", 4, 2, L"  ab.cd"},    // other characters are taken as they are
      {L"１.５", 4, 2, L"   １.５0"},
      {L"1.2345", 4, 3, L"   1.230"},  // only two decimals are ever taken
      {L"12.345", 4, 0, L"  12"},      // no point, no decimals
      {L"12.345", 0, 2, L".34"},
      {L"", 4, 2, L""},                // empty or blank texts stay as they are
      {L"   ", 4, 2, L"   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlignDecimalText(c.text, c.integer_width, c.decimal_width), c.expected) << "text [" << std::string(c.text.begin(), c.text.end())
                                << "] widths " << c.integer_width << "," << c.decimal_width;
  }
}

struct GridCase {
  const char* place;
  float lat_d, lat_m, lat_s, lon_d, lon_m, lon_s;
  std::wstring expected;
};

// Expected codes worked out by hand from the grid's definition: latitude in
// degrees times 1.5 and longitude minus 100 give the first four digits; the
// fractions are then divided 8 by 8 (digits 5 and 6, latitude first) and 10
// by 10 (digits 7 and 8). Tokyo Station, 35°40'52" 139°46'0":
//   35.68111 x 1.5 = 53.5217 -> 53, x8 = 4.173 -> 4, x10 = 1.73 -> 1
//   139.76667      -> 39,      x8 = 6.133 -> 6, x10 = 1.33 -> 1  => 5339 46 11.
// The points lie well inside their squares, away from any boundary.
TEST(GridSquareCodeTest, GivesTheThirdLevelSquareOfRealPoints) {
  const GridCase cases[] = {
      {"Tokyo Station", 35, 40, 52, 139, 46, 0, L"53394611"},
      {"Sapporo Station", 43, 4, 6, 141, 21, 1, L"64414288"},
      {"Naha", 26, 12, 44, 127, 40, 52, L"39272554"},
      {"Osaka Station", 34, 42, 8, 135, 29, 45, L"52350349"},
      {"Fukuoka", 33, 35, 23, 130, 25, 14, L"50303303"},
      {"corner of a first-level square", 36, 0, 0, 140, 0, 0, L"54400000"},
      {"minutes and seconds given as decimals", 35, 40.7f, 0, 139, 0, 50.5f, L"53394011"},
      {"longitude below 110 degrees", 20, 0, 0, 105, 30, 0, L"3050400"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GridSquareCode(c.lat_d, c.lat_m, c.lat_s, c.lon_d, c.lon_m, c.lon_s), c.expected)
        << c.place;
  }
}

TEST(GridSquareCodeTest, AZeroCoordinateGivesEightBlanks) {
  EXPECT_EQ(GridSquareCode(0, 0, 0, 0, 0, 0), L"        ");
  EXPECT_EQ(GridSquareCode(0, 0, 0, 139, 46, 0), L"        ");
  EXPECT_EQ(GridSquareCode(35, 40, 52, 0, 0, 0), L"        ");
}

}  // namespace
}  // namespace mobu
