#pragma once
// Numbers of a boring exchange file as the source files write them. A number
// is plain ASCII digits with at most one period (full-width forms and blanks
// around it are allowed in the file); nothing else is read as a number, so a
// depth such as "-" or "1.2m" leaves its record out.
#include <optional>
#include <string>
#include <string_view>

namespace mobu {

// The number a text holds, with full-width forms made ASCII and blanks
// trimmed; nothing when it holds none.
std::optional<std::wstring> ImportedNumber(std::wstring_view text);

// A number with exactly two decimals, further ones cut ("3.2" 3.20, "9"
// 9.00, "12.345" 12.34, ".5" 0.50).
std::wstring TwoDecimals(std::wstring_view number);

// A number in its shortest form: no leading or trailing zeros, no trailing
// period ("030" 30, "27.50" 27.5, ".5" 0.5, "0.0" 0).
std::wstring ShortestNumber(std::wstring_view number);

// A number divided by ten, in its shortest form (450 45, 455 45.5, 5 0.5).
std::wstring TenthOf(std::wstring_view number);

// Whether a number has no fraction ("35", "35.0", "35.").
bool IsWhole(std::wstring_view number);

}  // namespace mobu
