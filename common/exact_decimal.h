#pragma once
// Decimal numbers held exactly as their digits, for the few results that must
// not suffer binary rounding: the N-value converted to 30 cm and the
// thickness of an interval are computed on the decimal values of the texts.
#include <string>
#include <string_view>

namespace mobu {

class ExactDecimal {
 public:
  // The number a text begins with, as the numeric reading finds it (blanks
  // skipped, a sign, digits and one period); 0 when the text has none.
  static ExactDecimal Leading(std::wstring_view text);

  bool IsZero() const { return digits_.empty(); }
  ExactDecimal Minus(const ExactDecimal& other) const;
  ExactDecimal Times(unsigned factor) const;
  // The integer part (toward zero) of this number divided by a divisor that
  // is not zero.
  ExactDecimal WholeQuotient(const ExactDecimal& divisor) const;
  // The integer part (toward zero) of this number times 10^places.
  ExactDecimal WholePartScaled(std::size_t places) const;
  // The plain digits of a whole number, a minus sign in front when it is
  // negative; "0" for zero.
  std::wstring IntegerText() const;

 private:
  ExactDecimal(bool negative, std::string digits, std::size_t scale);

  bool negative_ = false;
  std::string digits_;     // without leading zeros; empty for zero
  std::size_t scale_ = 0;  // how many of the digits follow the point
};

}  // namespace mobu
