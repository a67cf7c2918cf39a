#pragma once
// Small text formatters for the title and log files.
#include <string>

namespace mobu {

// Rewrites a number held as text into a fixed layout: the integer part
// right-aligned in integer_width (blank-filled, cut on the left when longer),
// a period, and the decimal part left-aligned in decimal_width (zero-filled).
// Blanks anywhere are dropped; at most two decimal characters are taken, so
// the decimals are cut, never rounded. With a decimal width of 0 the result
// has no period. A text that is empty or all blanks stays as it is.
std::wstring AlignDecimalText(const std::wstring& text, int integer_width, int decimal_width);

// The 8-digit third-level square code of the standard Japanese regional grid
// for a point given in degrees, minutes and seconds, or 8 blanks when either
// coordinate is 0. A longitude of 100 to 109 degrees gives a shorter code.
std::wstring GridSquareCode(float latitude_degrees, float latitude_minutes,
                            float latitude_seconds, float longitude_degrees,
                            float longitude_minutes, float longitude_seconds);

}  // namespace mobu
