#include "testrecords/n_values.h"

#include <string_view>
#include <vector>

#include "common/outside_library.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// Whole numbers as their decimal digits, most significant first, without
// leading zeros (zero is the empty text): enough arithmetic for one exact
// quotient, of any length, on every build.
using Digits = std::string;

Digits Normalized(const Digits& digits) {
  std::size_t first = digits.find_first_not_of('0');
  return first == Digits::npos ? Digits() : digits.substr(first);
}

bool NotBelow(const Digits& a, const Digits& b) {
  return a.size() != b.size() ? a.size() > b.size() : a.compare(b) >= 0;
}

// a - b for a >= b.
Digits Subtract(const Digits& a, const Digits& b) {
  Digits result = a;
  int borrow = 0;
  for (std::size_t i = 0; i < result.size(); ++i) {
    std::size_t at = result.size() - 1 - i;
    int digit = result[at] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    result[at] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return Normalized(result);
}

Digits MultiplySmall(const Digits& a, int factor) {
  Digits result(a.size() + 4, '0');
  int carry = 0;
  for (std::size_t i = 0; i < result.size(); ++i) {
    int digit = (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) * factor + carry;
    result[result.size() - 1 - i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return Normalized(result);
}

// The integer part of a / b for b not zero: long division digit by digit.
Digits Divide(const Digits& a, const Digits& b) {
  Digits quotient;
  Digits remainder;
  for (char digit : a) {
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

// The decimal number a text begins with, as the numeric reading takes it
// (blanks skipped, a sign, digits and one period): its digits without the
// period, and how many of them followed it.
struct Decimal {
  bool negative = false;
  Digits digits;
  std::size_t scale = 0;
};

Decimal ReadDecimal(std::wstring_view text) {
  Decimal number;
  std::size_t pos = text.find_first_not_of(L' ');
  if (pos == std::wstring_view::npos) return number;
  if (text[pos] == L'+' || text[pos] == L'-') number.negative = text[pos++] == L'-';
  bool period_seen = false;
  for (; pos < text.size(); ++pos) {
    wchar_t c = text[pos];
    if (c >= L'0' && c <= L'9') {
      number.digits += static_cast<char>(c);
      if (period_seen) ++number.scale;
    } else if (c == L'.' && !period_seen) {
      period_seen = true;
    } else {
      break;
    }
  }
  number.digits = Normalized(number.digits);
  return number;
}

// A field as a column of 3: trailing blanks removed, right-aligned, cut on
// the left.
std::wstring Column3(const std::wstring& field) { return AlignRight(TrimRightBlanks(field), 3); }

std::vector<std::wstring> X5Fields() {
  auto& f = Shared().record_fields;
  std::vector<std::wstring> fields{
      Column3(f[3]), AlignRight(DoubleText(ConvertedNValue(f[3], f[4])), 3), Column3(f[4])};
  for (int i = 5; i <= 10; ++i) fields.push_back(Column3(f[static_cast<std::size_t>(i)]));
  return fields;
}

void CopyWhenHoldingData(const wchar_t* from, const wchar_t* to) {
  std::wstring source = DestinationFile(from);
  if (FileSize(source) > 0) Fs().CopyFile(source, DestinationFile(to));
}

}  // namespace

double ConvertedNValue(const std::wstring& blows, const std::wstring& penetration) {
  Decimal b = ReadDecimal(blows);
  Decimal p = ReadDecimal(penetration);
  if (p.digits.empty()) return NumericValue(blows);
  // 30 b / p = (30 x digits of b x 10^scale of p) / (digits of p x 10^scale of b)
  Digits numerator = Normalized(MultiplySmall(b.digits, 30) + Digits(p.scale, '0'));
  Digits denominator = p.digits + Digits(b.scale, '0');
  Digits quotient = Divide(numerator, denominator);
  if (quotient.empty()) return 0;
  double value = NumericValue(std::wstring(quotient.begin(), quotient.end()));
  return b.negative != p.negative ? -value : value;
}

void WriteX5() {
  bool converted = false;
  RunRecordStep({L"N5.TXT", 10, L"X5.txt", X5Fields, [&] { converted = true; }, nullptr});
  if (!converted) return;
  CopyWhenHoldingData(L"N5.hed", L"X5.hed");
  CopyWhenHoldingData(L"N5.hd2", L"X5.hd2");
}

}  // namespace mobu
