#pragma once
// Numbers read from and written as text, the same on every build.
#include <string>
#include <string_view>

namespace mobu {

// The number text of a value: a blank for a value that is not negative (a
// minus sign otherwise), then the shortest decimal form with at most 7 (single)
// or 15 (double) significant digits, no "0" before the point of a value below
// 1; the exponent form (" 1.234568E+07", " 1E-05") for values that need more
// digits before the point than that, or are below 0.0001.
std::wstring SingleText(float value);
std::wstring DoubleText(double value);
// A whole number held in a counter: the blank or minus sign, then its digits.
std::wstring WholeText(long long value);

// The number a text begins with, as the numeric reading finds it: blanks
// skipped, then an optional sign, ASCII digits and at most one period. The
// characters from start to end are the digits and the period.
struct NumberPrefix {
  bool negative = false;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t digits = 0;  // 0: the text does not begin with a number
};
NumberPrefix ScanNumberPrefix(std::wstring_view text);

// The numeric reading of a text: blanks skipped, then an optional sign, ASCII
// digits and at most one period; 0 when the text does not begin with a number.
// The decimal value is rounded once to the nearest double.
double NumericValue(std::wstring_view text);

// True when the text, blanks at both ends aside, is one number and nothing
// else (a sign, digits, at most one period, at least one digit).
bool IsNumericText(std::wstring_view text);

// A number text without its leading blank: a negative number keeps its
// minus sign.
std::wstring WithoutLeadingBlank(std::wstring text);

// A value converted to a whole number: halves go to the even neighbour, as the
// platform's integer conversion does. No range check.
long long RoundHalfEven(double value);

}  // namespace mobu
