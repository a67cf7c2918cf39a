#pragma once
#include <string>

namespace mobu {

// The value with exactly two decimals (further decimals cut off, not rounded),
// right-aligned in width characters, blank-filled; a longer text loses its
// leading characters.
void FormatTwoDecimals(long width, const float& value, std::wstring& result);

}  // namespace mobu
