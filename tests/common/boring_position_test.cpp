// Where a boring lies: the six texts of its source read as decimal degrees,
// the datum of its code, the Tokyo datum moved to JGD2000, and the borings
// far from the rest of their group. The expected degrees were worked out
// apart from the program, step by step (degrees + minutes / 60 + seconds /
// 3600; geocentric on Bessel, shifted by -146.414, +507.337, +680.507 m,
// back to latitude and longitude on GRS80), and the transformation checked
// against published points: the Japanese geodetic origin in both datums and
// a Tokyo-datum point of the datum conversion program's own example.
#include "common/boring_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mobu {
namespace {

constexpr double kDegreeTolerance = 1e-9;  // about 0.1 mm

PositionTexts Texts(std::array<std::wstring, 6> values, std::optional<std::wstring> datum = std::nullopt) {
  return {std::move(values), std::move(datum)};
}

TEST(BoringPositionTest, ReadsThePositionAndItsDatum) {
  struct Case {
    const char* what;
    PositionTexts texts;
    std::optional<LatLon> expected;  // none: no valid position
    Datum datum = Datum::kJgd2011;
    bool assumed = false;
  };
  const LatLon origin_jgd2011{35.658099222222, 139.741357472222};  // 35°39'29.1572", 139°44'28.8869"
  const std::vector<Case> cases = {
      {"a folder's TITL2.TXT: no datum, JGD2011 taken",
       Texts({L"35", L"39", L"29.1572", L"139", L"44", L"28.8869"}), origin_jgd2011, Datum::kJgd2011, true},
      {"JGD2011 (code 2)", Texts({L"35", L"39", L"29.1572", L"139", L"44", L"28.8869"}, L"2"), origin_jgd2011},
      {"JGD2011 written 02 with blanks", Texts({L" 35", L"39 ", L"29.1572", L"139", L"44", L"28.8869"}, L" 02 "),
       origin_jgd2011},
      {"JGD2000 (code 1) as it is", Texts({L"35", L"39", L"29.1572", L"139", L"44", L"28.8759"}, L"1"),
       LatLon{35.658099222222, 139.741354416667}, Datum::kJgd2000},
      {"the Tokyo datum (code 0): the geodetic origin",
       Texts({L"35", L"39", L"17.5148", L"139", L"44", L"40.5020"}, L"0"), LatLon{35.6581064615, 139.7413528873},
       Datum::kTokyo},
      {"an unknown datum code: JGD2011 taken", Texts({L"36", L"0", L"0", L"136", L"0", L"0"}, L"9"),
       LatLon{36, 136}, Datum::kJgd2011, true},
      {"full-width digits", Texts({L"３５", L"３０", L"１．５", L"１３９", L"０", L"０"}), LatLon{35.500416666667, 139},
       Datum::kJgd2011, true},
      {"seconds without decimals", Texts({L"34", L"59", L"53", L"135", L"49", L"58"}, L"2"),
       LatLon{34.998055555556, 135.832777777778}},
      {"degrees not whole", Texts({L"35.5", L"0", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"minutes not whole", Texts({L"35", L"30.5", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"minutes of 60", Texts({L"35", L"60", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"seconds of 60", Texts({L"35", L"0", L"0", L"139", L"0", L"60"}), std::nullopt},
      {"a latitude beyond 90", Texts({L"91", L"0", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"a longitude beyond 180", Texts({L"35", L"0", L"0", L"180", L"0", L"1"}), std::nullopt},
      {"a sign", Texts({L"-35", L"0", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"not a number", Texts({L"35", L"3O", L"0", L"139", L"0", L"0"}), std::nullopt},
      {"latitude only (a partial position)", Texts({L"35", L"39", L"17.5", L"", L"", L""}), std::nullopt},
      {"seconds missing", Texts({L"35", L"39", L"", L"139", L"44", L""}), std::nullopt},
      {"nothing written", Texts({}), std::nullopt},
      {"zeros: an empty title block", Texts({L"0", L"0", L"0", L"0", L"0", L"0"}, L"2"), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<MapPosition> place = MapPositionOf(c.texts);
    ASSERT_EQ(place.has_value(), c.expected.has_value()) << c.what;
    if (!place) continue;
    EXPECT_NEAR(place->jgd.latitude, c.expected->latitude, kDegreeTolerance) << c.what;
    EXPECT_NEAR(place->jgd.longitude, c.expected->longitude, kDegreeTolerance) << c.what;
    EXPECT_EQ(place->datum, c.datum) << c.what;
    EXPECT_EQ(place->datum_assumed, c.assumed) << c.what;
  }
}

// The three-parameter transformation agrees with published JGD2000 positions
// of Tokyo-datum points to about a metre.
TEST(BoringPositionTest, TokyoDatumLandsWithinAMetreOfPublishedPoints) {
  struct Case {
    const char* what;
    LatLon tokyo, jgd2000;
  };
  const std::vector<Case> cases = {
      // 35°39'17.5148", 139°44'40.5020" and 35°39'29.1572", 139°44'28.8759"
      {"the geodetic origin", {35.654865222222, 139.744583888889}, {35.658099222222, 139.741354416667}},
      {"a point in Tsukuba", {36.103774791667, 140.087855041667}, {36.106966281601, 140.084576866294}},
  };
  for (const Case& c : cases) {
    EXPECT_LT(DistanceMetres(TokyoToJgd2000(c.tokyo), c.jgd2000), 1.5) << c.what;
    // The datums themselves lie some 400 to 500 m apart there.
    EXPECT_GT(DistanceMetres(c.tokyo, c.jgd2000), 400) << c.what;
  }
}

TEST(BoringPositionTest, FlagsOnlyBoringsFarFromTheRestOfTheirGroup) {
  // A point so many metres east and north of a site's middle.
  const auto at = [](double east, double north) {
    return std::optional<LatLon>(LatLon{35.0 + north / 111195.0, 136.0 + east / (111195.0 * std::cos(35.0 * 3.14159265358979 / 180))});
  };
  struct Case {
    const char* what;
    std::vector<std::optional<LatLon>> positions;
    std::vector<std::size_t> far;
  };
  const std::vector<Case> cases = {
      {"a compact site and one boring 450 m off (a datum taken for another)",
       {at(0, 0), at(20, 5), at(-10, 15), std::nullopt, at(450, -80), at(5, -20)}, {4}},
      {"two such borings off together", {at(0, 0), at(20, 5), at(-10, 15), at(8, 8), at(450, -80), at(455, -75), at(5, -20)}, {4, 5}},
      {"a swapped or mistyped coordinate far away",
       {at(0, 0), at(30, 0), at(0, 30), at(2e6, -3e5)}, {3}},
      {"a compact site and one boring 200 m off: under the floor", {at(0, 0), at(20, 5), at(-10, 15), at(200, 0)}, {}},
      {"two borings far apart", {at(0, 0), at(3e5, 0)}, {}},
      {"one boring", {at(0, 0)}, {}},
      {"none placed", {std::nullopt, std::nullopt, std::nullopt}, {}},
      {"a region's borings spread over 100 km",
       {at(0, 0), at(40e3, 10e3), at(-30e3, 25e3), at(10e3, -45e3), at(60e3, 40e3), at(-55e3, -20e3), at(5e3, 3e3),
        at(-8e3, 12e3)},
       {}},
      {"a line of borings along a road, 200 m apart",
       {at(0, 0), at(200, 0), at(400, 0), at(600, 0), at(800, 0), at(1000, 0), at(1200, 0)}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> far;
    for (const FarBoring& boring : FarFromTheRest(c.positions)) far.push_back(boring.index);
    EXPECT_EQ(far, c.far) << c.what;
  }
}

}  // namespace
}  // namespace mobu
