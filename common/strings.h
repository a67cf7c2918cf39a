#pragma once
// Character-wise text helpers: a blank is the ASCII space, and widths count
// characters (byte widths go through the byte cuts).
#include <string>
#include <string_view>

namespace mobu {

std::wstring TrimBlanks(std::wstring_view text);       // both ends
std::wstring TrimLeftBlanks(std::wstring_view text);
std::wstring TrimRightBlanks(std::wstring_view text);

// The first or last n characters (all of them when the text is shorter).
std::wstring LeftChars(std::wstring_view text, std::size_t n);
std::wstring RightChars(std::wstring_view text, std::size_t n);

// The last width characters of width copies of fill followed by the text:
// right-aligned, and a longer text loses its leading characters.
std::wstring AlignRight(std::wstring_view text, std::size_t width, wchar_t fill = L' ');
// The first width characters of the text followed by width copies of fill.
std::wstring AlignLeft(std::wstring_view text, std::size_t width, wchar_t fill = L' ');

// A file's path with its extension (what follows the last "." of its name)
// replaced, or added when it has none: WithExtension("D:\\G31.TXT", "TMP")
// is "D:\\G31.TMP".
std::wstring WithExtension(const std::wstring& path, std::wstring_view extension);

// Adds a field to a line of comma-separated fields: a comma, then the field.
void AddField(std::wstring& line, std::wstring_view field);

}  // namespace mobu
