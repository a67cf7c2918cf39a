#pragma once
// Cuts of a text by the bytes of its Shift-JIS form, for files that the target
// system reads by byte columns. A cut that would split a double-byte character
// keeps a blank for each half it leaves, so the result always holds exactly
// the asked number of bytes (when that many are there) and is valid Shift-JIS.
#include <string>

namespace mobu {

std::wstring LeftBytes(const std::wstring& text, long count);
// start counts from 1.
std::wstring MidBytes(const std::wstring& text, long start, long length);
std::wstring RightBytes(const std::wstring& text, long count);

}  // namespace mobu
