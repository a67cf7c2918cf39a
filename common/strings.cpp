/*
 * Trims, cuts and pads wide text by character count, treating only the ASCII space as a blank. It
 * also builds comma-separated lines and swaps file extensions.
 */
#include "common/strings.h"

namespace mobu {

std::wstring TrimLeftBlanks(std::wstring_view text) {
  auto first = text.find_first_not_of(L' ');
  // An empty or all-blank text finds no non-blank, which gives the empty string.
  return first == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(first));
}

std::wstring TrimRightBlanks(std::wstring_view text) {
  auto last = text.find_last_not_of(L' ');
  return last == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(0, last + 1));
}

std::wstring TrimBlanks(std::wstring_view text) {
  auto first = text.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return std::wstring();
  // The length runs from the first to the last non-blank inclusive: for "  ab " that is 3 - 2 + 1
  // = 2, giving "ab".
  return std::wstring(text.substr(first, text.find_last_not_of(L' ') - first + 1));
}

std::wstring LeftChars(std::wstring_view text, std::size_t n) {
  return std::wstring(text.substr(0, n));
}

std::wstring RightChars(std::wstring_view text, std::size_t n) {
  // Comparing n with the size first keeps the start from underflowing. For "ABCDE" and n 2, the
  // cut starts at 3 and gives "DE".
  return std::wstring(n >= text.size() ? text : text.substr(text.size() - n));
}

std::wstring AlignRight(std::wstring_view text, std::size_t width, wchar_t fill) {
  // A text at least width long keeps only its last width characters: "12345" at width 3 gives
  // "345".
  if (text.size() >= width) return RightChars(text, width);
  std::wstring aligned;
  aligned.reserve(width);
  aligned.append(width - text.size(), fill);
  aligned += text;
  return aligned;
}

std::wstring AlignLeft(std::wstring_view text, std::size_t width, wchar_t fill) {
  if (text.size() >= width) return LeftChars(text, width);
  std::wstring aligned;
  aligned.reserve(width);
  aligned += text;
  aligned.append(width - text.size(), fill);
  return aligned;
}

void AddField(std::wstring& line, std::wstring_view field) {
  line += L',';
  line += field;
}

std::wstring WithExtension(const std::wstring& path, std::wstring_view extension) {
  auto dot = path.rfind(L'.');
  auto separator = path.rfind(L'\\');
  // A dot counts only after the last backslash, so "D:\A.B\C" gets ".TMP" added rather than losing
  // "B\C".
  bool has_extension = dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator);
  return (has_extension ? path.substr(0, dot) : path) + L"." + std::wstring(extension);
}

}  // namespace mobu
