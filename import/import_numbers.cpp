/*
 * Turns the texts of a boring exchange file into number strings without ever converting them to
 * floating point. ImportedNumber checks and normalises a text; the other functions take a number
 * it has accepted and reshape it only by moving, padding or cutting digits, so no rounding creeps
 * in. Split and Joined give the shared shortest form behind ShortestNumber, TenthOf and IsWhole.
 */
#include "import/import_numbers.h"

namespace mobu {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsTrimmed(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000;
}

// Full-width ASCII forms as ASCII, as NFKC writes them.
wchar_t Narrow(wchar_t c) {
  // Maps U+FF01..U+FF5E onto U+0021..U+007E, so a full-width '５' (0xFF15) becomes '5' (0x35); the
  // ideographic space 0x3000 is left as it is for IsTrimmed.
  return c >= 0xFF01 && c <= 0xFF5E ? static_cast<wchar_t>(c - 0xFF01 + 0x21) : c;
}

struct Parts {
  std::wstring_view whole;     // without leading zeros
  std::wstring_view fraction;  // without trailing zeros
};

// Example: "030.50" gives whole "30" and fraction "5"; "0.0" leaves both empty, which Joined
// writes as "0".
Parts Split(std::wstring_view number) {
  std::size_t point = number.find(L'.');
  std::wstring_view whole = number.substr(0, point);
  std::wstring_view fraction =
      point == std::wstring_view::npos ? std::wstring_view() : number.substr(point + 1);
  while (!whole.empty() && whole.front() == L'0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == L'0') fraction.remove_suffix(1);
  return {whole, fraction};
}

std::wstring Joined(std::wstring_view whole, std::wstring_view fraction) {
  std::wstring text = whole.empty() ? L"0" : std::wstring(whole);
  if (!fraction.empty()) text += L"." + std::wstring(fraction);
  return text;
}

}  // namespace

std::optional<std::wstring> ImportedNumber(std::wstring_view text) {
  std::wstring number;
  for (wchar_t c : text) number += Narrow(c);
  std::size_t first = 0, last = number.size();
  while (first < last && IsTrimmed(number[first])) ++first;
  while (last > first && IsTrimmed(number[last - 1])) --last;
  number = number.substr(first, last - first);
  int digits = 0, points = 0;
  for (wchar_t c : number) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == L'.' && points == 0) {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // "5", "5.", "5.25" and ".25" are numbers; "." is not.
  if (digits == 0) return std::nullopt;
  return number;
}

std::wstring TwoDecimals(std::wstring_view number) {
  std::size_t point = number.find(L'.');
  std::wstring_view whole = number.substr(0, point);
  std::wstring fraction(point == std::wstring_view::npos ? std::wstring_view()
                                                         : number.substr(point + 1));
  while (!whole.empty() && whole.front() == L'0') whole.remove_prefix(1);
  // Pads with zeros or cuts without rounding: "12.345" keeps "34".
  fraction.resize(2, L'0');
  return (whole.empty() ? std::wstring(L"0") : std::wstring(whole)) + L"." + fraction;
}

std::wstring ShortestNumber(std::wstring_view number) {
  Parts parts = Split(number);
  return Joined(parts.whole, parts.fraction);
}

std::wstring TenthOf(std::wstring_view number) {
  Parts parts = Split(number);
  std::wstring whole(parts.whole);
  std::wstring fraction(parts.fraction);
  // Moves the last whole digit into the fraction: 455 gives whole "45" and fraction "5", so 45.5;
  // with no whole digits, 0.5 becomes ".05" and then 0.05.
  if (whole.empty()) {
    fraction.insert(0, L"0");
  } else {
    fraction.insert(0, 1, whole.back());
    whole.pop_back();
  }
  return ShortestNumber(whole + L"." + fraction);
}

// "35.0" and "35." both split to an empty fraction, so they count as whole.
bool IsWhole(std::wstring_view number) { return Split(number).fraction.empty(); }

}  // namespace mobu
