#pragma once
// Where a boring lies. Its source gives a latitude and a longitude in
// degrees, minutes and seconds (lines 5 to 10 of TITL2.TXT; an exchange
// file's 経度緯度情報, with the code of its datum); a map wants decimal
// degrees in the current Japanese datum, which GIS programs take for WGS 84
// (the two differ by centimetres). Positions in the old Tokyo datum are
// moved by the three-parameter transformation: geocentric on the Bessel
// ellipsoid, shifted, back to latitude and longitude on GRS80, right to a
// few metres (a grid of local corrections does better, at no gain for a map
// of borings).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mobu {

// What the source writes of the boring's place, each text as read.
struct PositionTexts {
  // Latitude degrees, minutes, seconds, then longitude degrees, minutes,
  // seconds.
  std::array<std::wstring, 6> values{};
  // The code of 測地系 of an exchange file; none for a source folder, whose
  // TITL2.TXT names no datum.
  std::optional<std::wstring> datum{};
  bool operator==(const PositionTexts&) const = default;
};

enum class Datum { kTokyo, kJgd2000, kJgd2011 };

struct LatLon {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

// A position that can be placed on a map.
struct MapPosition {
  LatLon jgd;         // in JGD2000 or JGD2011, after any transformation
  Datum datum;        // the datum the source's values are in
  bool datum_assumed; // the source named none (or an unknown code): JGD2011 was taken
};

// The six texts as decimal degrees: every one a decimal number (ASCII or
// full-width digits, blanks around it ignored), degrees and minutes whole,
// minutes and seconds below 60, the latitude at most 90 and the longitude at
// most 180. Nothing for any other, and for 0°, 0° (an empty title block
// written with zeros).
std::optional<LatLon> DegreesOf(const std::array<std::wstring, 6>& values);

// The datum of a 測地系 code: 0 the Tokyo datum, 1 JGD2000, 2 JGD2011
// (leading zeros allowed); nothing for any other text.
std::optional<Datum> DatumOfCode(const std::wstring& code);

// A Tokyo-datum position in JGD2000 (the standard three parameters).
LatLon TokyoToJgd2000(LatLon tokyo);

// Where the boring lies on a map; nothing without a valid position.
std::optional<MapPosition> MapPositionOf(const PositionTexts& texts);

// The datum's name as a map's user knows it: "Tokyo", "JGD2000", "JGD2011".
const char* DatumName(Datum datum);

// How far a point lies east and north of another, in metres, on a plane
// around their middle (a site's scale: the error is far below a metre over
// tens of kilometres), and the distance between them so measured.
struct OffsetMetres {
  double east = 0;
  double north = 0;
};
OffsetMetres OffsetBetween(LatLon from, LatLon to);
double DistanceMetres(LatLon a, LatLon b);

// The middle of a group of positions: the median latitude and the median
// longitude, which a few wrong positions do not move.
LatLon GroupCentre(const std::vector<LatLon>& positions);

// The borings that lie far from the rest of their group, likely by a wrong
// coordinate or datum. A boring is far when its distance from the group's
// centre is more than kFarFactor times the median of those distances and
// more than kFarFloorMetres: a compact group flags nothing that is merely a
// few hundred metres off its middle, and a region's borings spread over
// tens of kilometres flag none that are only as far apart as the rest.
// Fewer than three positions flag nothing.
inline constexpr double kFarFactor = 6;
inline constexpr double kFarFloorMetres = 250;
struct FarBoring {
  std::size_t index;  // in the positions given
  double metres;      // from the group's centre
};
std::vector<FarBoring> FarFromTheRest(const std::vector<std::optional<LatLon>>& positions);

}  // namespace mobu
