#include "support/formatters.h"

#include <cmath>

#include "common/strings.h"
#include "platform/number_text.h"

namespace mobu {
namespace {

// No more decimal characters are ever taken, whatever the decimal width.
constexpr std::size_t kDecimalsTaken = 2;

std::size_t Width(int width) { return width > 0 ? static_cast<std::size_t>(width) : 0; }

// A whole number as digits, with its minus sign when negative.
std::wstring PartText(double whole) { return WithoutLeadingBlank(DoubleText(whole)); }

}  // namespace

std::wstring AlignDecimalText(const std::wstring& text, int integer_width, int decimal_width) {
  if (TrimBlanks(text).empty()) return text;

  std::wstring integer_part;
  std::wstring decimal_part;
  bool in_decimals = false;
  for (wchar_t c : text) {
    if (c == L' ') continue;
    if (c == L'.') {
      in_decimals = true;
      continue;
    }
    (in_decimals ? decimal_part : integer_part) += c;
    if (decimal_part.size() == kDecimalsTaken) break;
  }

  integer_part = AlignRight(integer_part, Width(integer_width));
  decimal_part = AlignLeft(decimal_part, Width(decimal_width), L'0');
  return decimal_width > 0 ? integer_part + L"." + decimal_part : integer_part;
}

std::wstring GridSquareCode(float latitude_degrees, float latitude_minutes,
                            float latitude_seconds, float longitude_degrees,
                            float longitude_minutes, float longitude_seconds) {
  // A first-level square is 40 minutes of latitude high, so latitude is
  // counted in units of two thirds of a degree.
  double latitude =
      (double{latitude_degrees} + latitude_minutes / 60.0 + latitude_seconds / 3600.0) * 1.5;
  double longitude = double{longitude_degrees} + longitude_minutes / 60.0 +
                     longitude_seconds / 3600.0;
  if (latitude == 0 || longitude == 0) return std::wstring(8, L' ');

  double latitude_whole = std::floor(latitude);
  double longitude_whole = std::floor(longitude);
  std::wstring code = PartText(latitude_whole) + PartText(std::fmod(longitude_whole, 100.0));
  // The second level divides a square 8 by 8, the third 10 by 10.
  for (double divisions : {8.0, 10.0}) {
    latitude = (latitude - latitude_whole) * divisions;
    longitude = (longitude - longitude_whole) * divisions;
    latitude_whole = std::floor(latitude);
    longitude_whole = std::floor(longitude);
    code += PartText(latitude_whole) + PartText(longitude_whole);
  }
  return code;
}

}  // namespace mobu
