/*
 * Turns the position texts of a boring into decimal degrees and then into a map position. Each
 * text passes through AsciiDigits and DecimalOf, then AngleOf. A Tokyo-datum pair is moved by the
 * Bessel-to-GRS80 geocentric shift. OffsetBetween, DistanceMetres, Median and GroupCentre feed
 * FarFromTheRest, which measures every placed boring against the median centre of its group.
 * Nothing is kept between calls; every function works only on its arguments and the constants
 * here.
 */
#include "common/boring_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/number_text.h"

namespace mobu {
namespace {

// Full-width digits, point and blank as ASCII ones, as titles are often typed.
std::wstring AsciiDigits(std::wstring text) {
  // Full-width digits map by their offset from U+FF10, so '３' becomes '3'. The ideographic space
  // and the tab become plain blanks, so the numeric check sees only ASCII.
  for (wchar_t& c : text) {
    if (c >= L'\uFF10' && c <= L'\uFF19') c = static_cast<wchar_t>(L'0' + (c - L'\uFF10'));
    if (c == L'\uFF0E') c = L'.';
    if (c == L'\u3000' || c == L'\t') c = L' ';
  }
  return text;
}

// A decimal number without sign or exponent, blanks around it aside.
std::optional<double> DecimalOf(const std::wstring& text) {
  const std::wstring ascii = AsciiDigits(text);
  // A sign is refused even where the numeric text would take it, so "-5" or "+5" gives nothing.
  // Degrees are always north and east positive.
  if (!IsNumericText(ascii) || ascii.find_first_of(L"+-") != std::wstring::npos) return std::nullopt;
  return NumericValue(ascii);
}

// Degrees, minutes and seconds as degrees, at most `limit`.
std::optional<double> AngleOf(const std::wstring& degrees, const std::wstring& minutes,
                              const std::wstring& seconds, double limit) {
  const std::optional<double> d = DecimalOf(degrees), m = DecimalOf(minutes), s = DecimalOf(seconds);
  if (!d || !m || !s) return std::nullopt;
  // For "35", "40", "30" the angle is 35 + 40/60 + 30/3600 = 35.675. A fractional second passes,
  // but "35.5" degrees or 60 minutes fail.
  if (*d != std::floor(*d) || *m != std::floor(*m) || *m >= 60 || *s >= 60) return std::nullopt;
  const double angle = *d + *m / 60 + *s / 3600;
  // The limit is inclusive: 90°0'0" is taken, 90°0'1" is not.
  if (angle > limit) return std::nullopt;
  return angle;
}

constexpr double kRadian = std::numbers::pi / 180;

struct Ellipsoid {
  double a;  // semi-major axis, metres
  double f;  // flattening
  // The first eccentricity squared, from the flattening.
  double e2() const { return f * (2 - f); }
};
constexpr Ellipsoid kBessel{6377397.155, 1 / 299.152813};
constexpr Ellipsoid kGrs80{6378137.0, 1 / 298.257222101};
// Tokyo datum to ITRF94 (JGD2000), geocentric, metres.
constexpr double kShiftX = -146.414, kShiftY = 507.337, kShiftZ = 680.507;

struct Geocentric {
  double x, y, z;
};

Geocentric GeocentricOf(LatLon point, const Ellipsoid& e) {
  const double phi = point.latitude * kRadian, lambda = point.longitude * kRadian;
  // The prime-vertical radius of curvature at this latitude.
  const double n = e.a / std::sqrt(1 - e.e2() * std::sin(phi) * std::sin(phi));
  return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
          n * (1 - e.e2()) * std::sin(phi)};
}

// Latitude and longitude of a point near the ellipsoid's surface, by the
// usual iteration on the latitude (a few rounds reach far below a millimetre).
LatLon GeodeticOf(Geocentric point, const Ellipsoid& e) {
  const double p = std::hypot(point.x, point.y);
  // Starts from the latitude the point would have at height zero. Each round derives the height h
  // from the current latitude and refines the latitude with it, for a fixed six rounds.
  double phi = std::atan2(point.z, p * (1 - e.e2()));
  for (int round = 0; round < 6; ++round) {
    const double n = e.a / std::sqrt(1 - e.e2() * std::sin(phi) * std::sin(phi));
    const double h = p / std::cos(phi) - n;
    phi = std::atan2(point.z, p * (1 - e.e2() * n / (n + h)));
  }
  return {phi / kRadian, std::atan2(point.y, point.x) / kRadian};
}

double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2) return upper;
  // For an even count the lower middle is the largest value before `middle`. For {4, 1, 3, 2} the
  // upper middle is 3, the lower is 2, and the median is 2.5.
  return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

}  // namespace

std::optional<LatLon> DegreesOf(const std::array<std::wstring, 6>& values) {
  const std::optional<double> latitude = AngleOf(values[0], values[1], values[2], 90);
  const std::optional<double> longitude = AngleOf(values[3], values[4], values[5], 180);
  // 0°, 0° is refused even when both angles are valid.
  if (!latitude || !longitude || (*latitude == 0 && *longitude == 0)) return std::nullopt;
  return LatLon{*latitude, *longitude};
}

std::optional<Datum> DatumOfCode(const std::wstring& code) {
  const std::optional<double> number = DecimalOf(code);
  // An optional that holds nothing compares unequal to every number, so a code that is not a
  // number falls through to nothing. "00" parses as 0 and gives the Tokyo datum.
  if (number == 0.0) return Datum::kTokyo;
  if (number == 1.0) return Datum::kJgd2000;
  if (number == 2.0) return Datum::kJgd2011;
  return std::nullopt;
}

LatLon TokyoToJgd2000(LatLon tokyo) {
  const Geocentric on_bessel = GeocentricOf(tokyo, kBessel);
  // The shift is added in geocentric metres, then the point is read back on GRS80.
  return GeodeticOf({on_bessel.x + kShiftX, on_bessel.y + kShiftY, on_bessel.z + kShiftZ}, kGrs80);
}

std::optional<MapPosition> MapPositionOf(const PositionTexts& texts) {
  const std::optional<LatLon> given = DegreesOf(texts.values);
  if (!given) return std::nullopt;
  const std::optional<Datum> datum = texts.datum ? DatumOfCode(*texts.datum) : std::nullopt;
  // A Tokyo position is always transformed and never counted as assumed.
  if (datum == Datum::kTokyo) return MapPosition{TokyoToJgd2000(*given), Datum::kTokyo, false};
  // No code, or an unknown one, gives JGD2011 with datum_assumed set. JGD2000 and JGD2011 values
  // pass unchanged.
  return MapPosition{*given, datum.value_or(Datum::kJgd2011), !datum};
}

const char* DatumName(Datum datum) {
  switch (datum) {
    case Datum::kTokyo: return "Tokyo";
    case Datum::kJgd2000: return "JGD2000";
    case Datum::kJgd2011: return "JGD2011";
  }
  // Reached only for a value outside the three enumerators.
  return "JGD2011";
}

OffsetMetres OffsetBetween(LatLon from, LatLon to) {
  constexpr double kEarthRadius = 6371008.8;  // the mean radius
  // East is scaled by the cosine of the mean latitude. 0.001° of latitude gives 0.001 × π/180 ×
  // 6371008.8 ≈ 111.2 m north.
  return {(to.longitude - from.longitude) * kRadian * kEarthRadius * std::cos((from.latitude + to.latitude) / 2 * kRadian),
          (to.latitude - from.latitude) * kRadian * kEarthRadius};
}

double DistanceMetres(LatLon a, LatLon b) {
  const OffsetMetres offset = OffsetBetween(a, b);
  return std::hypot(offset.east, offset.north);
}

LatLon GroupCentre(const std::vector<LatLon>& positions) {
  std::vector<double> latitudes, longitudes;
  for (const LatLon& p : positions) {
    latitudes.push_back(p.latitude);
    longitudes.push_back(p.longitude);
  }
  return {Median(std::move(latitudes)), Median(std::move(longitudes))};
}

std::vector<FarBoring> FarFromTheRest(const std::vector<std::optional<LatLon>>& positions) {
  std::vector<std::size_t> placed;
  std::vector<LatLon> points;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (!positions[i]) continue;
    placed.push_back(i);
    points.push_back(*positions[i]);
  }
  // This guard also keeps Median from an empty vector.
  if (points.size() < 3) return {};
  const LatLon centre = GroupCentre(points);
  std::vector<double> distances;
  for (const LatLon& p : points) distances.push_back(DistanceMetres(centre, p));
  // With a median distance of 100 m the limit is max(600, 250) = 600 m. With a median of 20 m the
  // floor of 250 m holds.
  const double limit = std::max(kFarFactor * Median(distances), kFarFloorMetres);
  std::vector<FarBoring> outliers;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // The index is taken from `placed`, so it refers to the caller's positions with the empty ones
    // counted.
    if (distances[k] > limit) outliers.push_back({placed[k], distances[k]});
  }
  return outliers;
}

}  // namespace mobu
