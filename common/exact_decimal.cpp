/*
 * Holds decimal numbers exactly, as a sign, a string of digits and a scale that counts the digits
 * after the point, so the value is digits / 10^scale. Leading reads a number from the start of a
 * text. Minus, Times, WholeQuotient and WholePartScaled work on digit strings through the helpers
 * here. IntegerText prints a result whose scale is zero. The constructor normalises the digits and
 * never keeps a negative zero.
 */
#include "common/exact_decimal.h"

#include <algorithm>

#include "platform/number_text.h"

namespace mobu {
namespace {

// Whole numbers as their decimal digits, most significant first, without
// leading zeros (zero is the empty text): enough arithmetic for one exact
// result, of any length, on every build.
using Digits = std::string;

Digits Normalized(Digits digits) {
  std::size_t first = digits.find_first_not_of('0');
  return first == Digits::npos ? Digits() : digits.substr(first);
}

// Compares the values of two normalised strings: the longer one is larger, and equal lengths
// compare digit by digit.
bool NotBelow(const Digits& a, const Digits& b) {
  return a.size() != b.size() ? a.size() > b.size() : a.compare(b) >= 0;
}

int DigitAt(const Digits& digits, std::size_t from_right) {
  return from_right < digits.size() ? digits[digits.size() - 1 - from_right] - '0' : 0;
}

Digits Add(const Digits& a, const Digits& b) {
  // One place more than the longer operand holds the final carry.
  Digits sum(std::max(a.size(), b.size()) + 1, '0');
  int carry = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    int digit = DigitAt(a, i) + DigitAt(b, i) + carry;
    sum[sum.size() - 1 - i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return Normalized(sum);
}

// a - b for a >= b.
Digits Subtract(const Digits& a, const Digits& b) {
  Digits difference = a;
  int borrow = 0;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    int digit = DigitAt(a, i) - DigitAt(b, i) - borrow;
    borrow = digit < 0 ? 1 : 0;
    difference[difference.size() - 1 - i] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return Normalized(difference);
}

Digits MultiplySmall(const Digits& a, unsigned factor) {
  // Ten extra places fit any unsigned factor, which has at most ten digits.
  Digits product(a.size() + 10, '0');
  unsigned long long carry = 0;
  for (std::size_t i = 0; i < product.size(); ++i) {
    unsigned long long digit = static_cast<unsigned long long>(DigitAt(a, i)) * factor + carry;
    product[product.size() - 1 - i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return Normalized(product);
}

// The integer part of a / b for b not zero: long division digit by digit.
Digits Divide(const Digits& a, const Digits& b) {
  Digits quotient;
  Digits remainder;
  for (char digit : a) {
    // Normalising drops the leading zero of an empty or zero remainder. The remainder is always
    // below 10 × b, so the count stays at most '9'.
    remainder = Normalized(remainder + digit);
    char count = '0';
    while (NotBelow(remainder, b)) {
      remainder = Subtract(remainder, b);
      ++count;
    }
    quotient += count;
  }
  return Normalized(quotient);
}

Digits Zeros(std::size_t count) { return Digits(count, '0'); }

}  // namespace

ExactDecimal::ExactDecimal(bool negative, std::string digits, std::size_t scale)
    : digits_(Normalized(std::move(digits))), scale_(scale) {
  // Zero is never negative, so -0 and 0 print and compare alike.
  negative_ = negative && !digits_.empty();
}

ExactDecimal ExactDecimal::Leading(std::wstring_view text) {
  NumberPrefix prefix = ScanNumberPrefix(text);
  Digits digits;
  std::size_t scale = 0;
  bool after_point = false;
  // For "12.50" the digits are "1250" and the scale is 2; trailing zeros stay in the scale.
  for (std::size_t i = prefix.start; i < prefix.end; ++i) {
    if (text[i] == L'.') {
      after_point = true;
      continue;
    }
    digits += static_cast<char>(text[i]);
    if (after_point) ++scale;
  }
  return ExactDecimal(prefix.negative, std::move(digits), scale);
}

ExactDecimal ExactDecimal::Minus(const ExactDecimal& other) const {
  std::size_t scale = std::max(scale_, other.scale_);
  // Both operands are brought to the larger scale. For 1.5 − 0.25 this gives "150" and "25" at
  // scale 2, and the result is 125, that is 1.25.
  Digits a = digits_ + Zeros(scale - scale_);
  Digits b = other.digits_ + Zeros(scale - other.scale_);
  bool b_negative = !other.negative_;  // a - b is a + (-b)
  if (negative_ == b_negative) return ExactDecimal(negative_, Add(a, b), scale);
  if (NotBelow(a, b)) return ExactDecimal(negative_, Subtract(a, b), scale);
  return ExactDecimal(b_negative, Subtract(b, a), scale);
}

ExactDecimal ExactDecimal::Times(unsigned factor) const {
  return ExactDecimal(negative_, MultiplySmall(digits_, factor), scale_);
}

ExactDecimal ExactDecimal::WholeQuotient(const ExactDecimal& divisor) const {
  // (d1 / 10^s1) / (d2 / 10^s2) = (d1 x 10^s2) / (d2 x 10^s1)
  Digits quotient = Divide(digits_ + Zeros(divisor.scale_), divisor.digits_ + Zeros(scale_));
  return ExactDecimal(negative_ != divisor.negative_, std::move(quotient), 0);
}

ExactDecimal ExactDecimal::WholePartScaled(std::size_t places) const {
  // Moves the point right by `places` and drops the fraction. For 1.2345 and 2 places, the
  // four-place scale drops two digits and gives 123. Six places append two zeros and give 1234500.
  if (places >= scale_) return ExactDecimal(negative_, digits_ + Zeros(places - scale_), 0);
  std::size_t dropped = scale_ - places;
  Digits kept = digits_.size() > dropped ? digits_.substr(0, digits_.size() - dropped) : Digits();
  return ExactDecimal(negative_, std::move(kept), 0);
}

std::wstring ExactDecimal::IntegerText() const {
  // Always called on scale-zero values, so the digits are printed with no point.
  if (digits_.empty()) return L"0";
  std::wstring text = negative_ ? L"-" : L"";
  text.append(digits_.begin(), digits_.end());
  return text;
}

}  // namespace mobu
