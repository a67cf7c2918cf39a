#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace mobu {
namespace {

// A value rounded to a number of significant digits: the digits without
// trailing zeros, and the decimal exponent of the first one (1234.5 gives
// "12345" and 3). At most 17 digits are ever asked for.
struct Digits {
  char digits[24];
  std::size_t count = 0;
  int exponent = 0;
};

// std::to_chars with a precision rounds the exact binary value correctly and
// gives the same digits on every build, which the C library's printf does not.
template <typename T>
Digits RoundToDigits(T magnitude, int significant) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                              std::chars_format::scientific, significant - 1);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // The form is "d.ddddde+XX" (or "de+XX" for one digit); the exponent
  // already counts a carry across a power of ten (9.9999999 -> "1.000000e+01").
  std::size_t e = text.find('e');
  Digits out;
  for (char c : text.substr(0, e)) {
    if (c != '.') out.digits[out.count++] = c;
  }
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1),
                  text.data() + text.size(), out.exponent);
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

// A number text assembled in ASCII on the stack, then widened once: at most
// a sign, 17 digits, a period, "E+" and 3 exponent digits, or a sign, a
// period, 4 zeros and 17 digits.
class AsciiText {
 public:
  void Add(char c) { chars_[size_++] = c; }
  void Add(const char* chars, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Add(chars[i]);
  }
  void AddRepeated(char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Add(c);
  }
  std::wstring Wide() const { return std::wstring(chars_, chars_ + size_); }

 private:
  char chars_[48];
  std::size_t size_ = 0;
};

void AddExponentForm(const Digits& d, AsciiText& text) {
  text.Add(d.digits[0]);
  if (d.count > 1) {
    text.Add('.');
    text.Add(d.digits + 1, d.count - 1);
  }
  text.Add(d.exponent < 0 ? "E-" : "E+", 2);
  int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
  if (magnitude < 10) text.Add('0');
  char buffer[8];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  text.Add(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void AddPlainForm(const Digits& d, AsciiText& text) {
  if (d.exponent < 0) {
    text.Add('.');
    text.AddRepeated('0', static_cast<std::size_t>(-d.exponent - 1));
    text.Add(d.digits, d.count);
    return;
  }
  std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
  if (d.count <= whole) {
    text.Add(d.digits, d.count);
    text.AddRepeated('0', whole - d.count);
    return;
  }
  text.Add(d.digits, whole);
  text.Add('.');
  text.Add(d.digits + whole, d.count - whole);
}

template <typename T>
std::wstring NumberText(T value, int significant) {
  char sign = std::signbit(value) && value != 0 ? '-' : ' ';
  // No text read or computed here is infinite or NaN; should one arrive, it
  // gets a readable marker rather than digits that would pass for a number.
  if (std::isnan(value)) return L" NaN";
  if (std::isinf(value)) return sign == '-' ? L"-Inf" : L" Inf";
  if (value == 0) return L" 0";
  Digits d = RoundToDigits(std::fabs(value), significant);
  // The decision looks at the rounded value: 0.0001f is 9.99999974e-05 in
  // binary but prints as .0001.
  bool exponent_form = d.exponent >= significant || d.exponent < -4;
  AsciiText text;
  text.Add(sign);
  if (exponent_form) {
    AddExponentForm(d, text);
  } else {
    AddPlainForm(d, text);
  }
  return text.Wide();
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The correctly rounded double of an unsigned decimal text of ASCII digits
// and at most one period. from_chars reports out of range for texts beyond
// the double range; those become infinity or 0, as rounding to the nearest
// double would make them.
double DecimalValue(std::wstring_view number) {
  // Up to 15 digits make a whole number below 2^53, held exactly, and 10^k
  // is exact up to 10^22: one division of the two is then correctly rounded,
  // the same value the general reading gives.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (number.size() <= 16) {
    long long digits = 0;
    int digit_count = 0;
    int scale = -1;  // digits after the period; -1 while none is seen
    for (wchar_t c : number) {
      if (c == L'.') {
        scale = 0;
        continue;
      }
      digits = digits * 10 + (c - L'0');
      ++digit_count;
      if (scale >= 0) ++scale;
    }
    if (digit_count <= 15) return static_cast<double>(digits) / kPowersOfTen[scale > 0 ? scale : 0];
  }
  // The usual short number is narrowed on the stack; a long one in a string.
  char small[64];
  std::string large;
  char* ascii = small;
  if (number.size() + 1 > sizeof small) {
    large.resize(number.size() + 1);
    ascii = large.data();
  }
  std::size_t size = 0;
  if (number.front() == L'.') ascii[size++] = '0';
  for (wchar_t c : number) ascii[size++] = static_cast<char>(c);
  if (ascii[size - 1] == '.') --size;
  double value = 0;
  auto result = std::from_chars(ascii, ascii + size, value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    std::string_view text(ascii, size);
    std::size_t first_nonzero = text.find_first_not_of("0.");
    bool huge = first_nonzero != std::string_view::npos && first_nonzero < text.find('.');
    return huge ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

std::size_t SkipBlanks(std::wstring_view text, std::size_t from) {
  while (from < text.size() && text[from] == L' ') ++from;
  return from;
}

}  // namespace

std::wstring SingleText(float value) { return NumberText(value, 7); }

std::wstring DoubleText(double value) { return NumberText(value, 15); }

std::wstring WholeText(long long value) {
  AsciiText text;
  if (value >= 0) text.Add(' ');
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.Add(buffer, static_cast<std::size_t>(result.ptr - buffer));
  return text.Wide();
}

NumberPrefix ScanNumberPrefix(std::wstring_view text) {
  NumberPrefix number;
  std::size_t pos = SkipBlanks(text, 0);
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
    number.negative = text[pos] == L'-';
    ++pos;
  }
  number.start = pos;
  bool period_seen = false;
  for (; pos < text.size(); ++pos) {
    wchar_t c = text[pos];
    if (IsDigit(c)) {
      ++number.digits;
    } else if (c == L'.' && !period_seen) {
      period_seen = true;
    } else {
      break;
    }
  }
  number.end = pos;
  return number;
}

double NumericValue(std::wstring_view text) {
  NumberPrefix number = ScanNumberPrefix(text);
  if (number.digits == 0) return 0;
  double value = DecimalValue(text.substr(number.start, number.end - number.start));
  // "-0" reads as plain 0, never as a negative zero.
  return number.negative && value != 0 ? -value : value;
}

bool IsNumericText(std::wstring_view text) {
  NumberPrefix number = ScanNumberPrefix(text);
  return number.digits > 0 && SkipBlanks(text, number.end) == text.size();
}

std::wstring WithoutLeadingBlank(std::wstring text) {
  if (!text.empty() && text.front() == L' ') text.erase(0, 1);
  return text;
}

// Values outside the range of long long (and NaN) have no whole-number
// counterpart; they are clamped to the nearest end of the range (NaN to 0)
// so that the conversion stays defined.
long long RoundHalfEven(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<long long>::max();
  if (value < -kLimit) return std::numeric_limits<long long>::min();
  double floor = std::floor(value);
  double fraction = value - floor;  // exact for every double
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) floor += 1;
  // floor + 1 can reach 2^63 only from values at or above 2^63 - 1, which
  // are whole numbers (fraction 0), so the cast below stays in range.
  return static_cast<long long>(floor);
}

}  // namespace mobu
