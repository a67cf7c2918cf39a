#pragma once
#include <string>

namespace mobu {

// The value with exactly two decimals (further decimals cut off, not rounded),
// right-aligned in width characters, blank-filled; a longer text loses its
// leading characters.
std::wstring FormatTwoDecimals(long width, float value);
// The same text without alignment.
std::wstring TwoDecimalsText(float value);

}  // namespace mobu
