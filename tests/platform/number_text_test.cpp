/*
 * Tests the conversions between numbers and their text. SingleText and DoubleText print a blank or
 * a minus, then up to 7 or 15 significant digits with no zero before the point, and switch to
 * exponent form when the plain form cannot hold the value. WholeText prints integers the same way.
 * NumericValue reads the number at the start of a text, IsNumericText asks whether the text is one
 * number and nothing else, and RoundHalfEven turns a double into a long long.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <limits>
#include <string>

namespace mobu {
namespace {

// Singles keep at most seven significant digits, rounded, so 0.000123456789f prints as
// .0001234568. Trailing zeros and a trailing point are dropped, and negative zero prints as a
// positive zero.
TEST(SingleTextTest, PlainForm) {
  struct Case {
    float value;
    const wchar_t* text;
  } cases[] = {
      {0.0f, L" 0"},          {-0.0f, L" 0"},           {0.5f, L" .5"},
      {-0.25f, L"-.25"},      {12.345f, L" 12.345"},    {0.15f, L" .15"},
      {0.1f, L" .1"},         {1.1f, L" 1.1"},          {100.0f, L" 100"},
      {1e6f, L" 1000000"},    {1234567.0f, L" 1234567"}, {9999999.0f, L" 9999999"},
      {-1234.5f, L"-1234.5"}, {123456.7f, L" 123456.7"}, {65535.5f, L" 65535.5"},
      {1.0f / 3, L" .3333333"}, {2.0f / 3, L" .6666667"}, {3.14159265f, L" 3.141593"},
      {0.001f, L" .001"},     {0.00012345f, L" .00012345"},
      {0.000123456789f, L" .0001234568"},
      // The binary value of 0.0001f lies just below 0.0001; rounded to 7
      // digits it is 0.0001, which still prints plainly.
      {0.0001f, L" .0001"},   {-0.0001f, L"-.0001"},
      // The largest single below 1 keeps its 7 nines.
      {0.99999994f, L" .9999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleText(c.value), c.text) << "value " << c.value;
  }
}

// A value whose rounded form needs more than seven digits before the point, like 12345678, or that
// lies below 0.0001, like 1e-5, prints as mantissa and exponent. The exponent carries a sign and
// at least two digits.
TEST(SingleTextTest, ExponentForm) {
  struct Case {
    float value;
    const wchar_t* text;
  } cases[] = {
      {12345678.0f, L" 1.234568E+07"}, {16777216.0f, L" 1.677722E+07"},
      // 9999999.5 is no single: it is stored as 10000000, eight digits.
      {9999999.5f, L" 1E+07"},         {1e7f, L" 1E+07"},
      {1e8f, L" 1E+08"},               {99999992.0f, L" 9.999999E+07"},
      {1e-5f, L" 1E-05"},              {-1e-5f, L"-1E-05"},
      {5e-5f, L" 5E-05"},              {0.00009999f, L" 9.999E-05"},
      {1.5e-10f, L" 1.5E-10"},         {3.4028235e38f, L" 3.402823E+38"},
      {1e-45f, L" 1.401298E-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleText(c.value), c.text) << "value " << c.value;
  }
}

// Doubles keep 15 significant digits, so 0.1 + 0.2, stored as 0.30000000000000004, prints as .3.
// The exponent form starts at 1E+15, where a sixteenth digit would be needed.
TEST(DoubleTextTest, PlainAndExponentForms) {
  struct Case {
    double value;
    const wchar_t* text;
  } cases[] = {
      {0.0, L" 0"},
      {-0.0, L" 0"},
      {0.1, L" .1"},
      {0.1 + 0.2, L" .3"},
      {1.0 / 3, L" .333333333333333"},
      {2.0 / 3, L" .666666666666667"},
      {2.5, L" 2.5"},
      {-12.5, L"-12.5"},
      {12.345, L" 12.345"},
      {9999999.5, L" 9999999.5"},
      {3.14159265358979, L" 3.14159265358979"},
      {123456789012345.0, L" 123456789012345"},
      {999999999999999.0, L" 999999999999999"},
      {-0.0001, L"-.0001"},
      // Rounding to 15 digits carries across a power of ten.
      {0.9999999999999999, L" 1"},
      {9.999999999999999e-05, L" .0001"},
      {999999999999999.9, L" 1E+15"},
      {1e15, L" 1E+15"},
      {1234567890123456.0, L" 1.23456789012346E+15"},
      {1e-5, L" 1E-05"},
      {1e-300, L" 1E-300"},
      {1.7976931348623157e308, L" 1.79769313486232E+308"},
      {5e-324, L" 4.94065645841247E-324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleText(c.value), c.text) << "value " << c.value;
  }
}

TEST(WholeTextTest, SignBlankThenDigits) {
  EXPECT_EQ(WholeText(0), L" 0");
  EXPECT_EQ(WholeText(12), L" 12");
  EXPECT_EQ(WholeText(-3), L"-3");
  EXPECT_EQ(WholeText(1000000000000LL), L" 1000000000000");
  // The smallest long long has no positive counterpart, yet all 19 digits must come out.
  EXPECT_EQ(WholeText(std::numeric_limits<long long>::min()), L"-9223372036854775808");
}

// Only spaces are skipped, then one sign, digits and at most one point are read, and the first
// other character ends the number. A text with no digit reads as 0, and exponents and &H prefixes
// are not read.
TEST(NumericValueTest, LeadingNumberInAscii) {
  struct Case {
    const wchar_t* text;
    double value;
  } cases[] = {
      {L"12", 12},         {L"  -3.75x", -3.75}, {L"12abc", 12},   {L"+.5", 0.5},
      {L"-.25", -0.25},    {L"7.", 7},           {L"1 2", 1},      {L"1e3", 1},
      {L"1.2.3", 1.2},     {L"0012", 12},        {L"  +8", 8},     {L"3,4", 3},
      {L"", 0},            {L"   ", 0},          {L"-", 0},        {L".", 0},
      {L"-.", 0},          {L"- 5", 0},          {L"+-5", 0},      {L"abc", 0},
      {L"\x3000" L"5", 0},  // an ideographic space is no blank
      {L"\t5", 0},          // nor is a tab
      {L"\xFF11\xFF12", 0},  // full-width digits are text
      {L"&H10", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(NumericValueTest, NegativeZeroReadsAsZero) {
  EXPECT_FALSE(std::signbit(NumericValue(L"-0")));
  EXPECT_FALSE(std::signbit(NumericValue(L"-0.000")));
}

TEST(NumericValueTest, RoundsTheDecimalValueOnce) {
  EXPECT_EQ(NumericValue(L"0.1"), 0.1);
  // Thirty digits go past the exact range of a double, yet the result is the nearest double, not
  // one rounded twice.
  EXPECT_EQ(NumericValue(L"123456789012345678901234567890"), 1.2345678901234568e29);
  // 2^53 + 1 lies halfway between two doubles: the tie goes to the even one,
  // and any further nonzero digit, however far out, decides it upwards.
  EXPECT_EQ(NumericValue(L"9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(NumericValue(L"9007199254740993.00000000000000000000001"), 9007199254740994.0);
}

// Short numbers take a quicker way than long ones: both must give the
// correctly rounded double of the decimal text, which from_chars gives.
TEST(NumericValueTest, ShortAndLongNumbersRoundAlike) {
  // A fixed seed makes any failing text come back on the next run.
  std::mt19937 random(20261212);
  for (int trial = 0; trial < 200000; ++trial) {
    // Texts of 1 to 18 digits reach both the short and the long path.
    int digits = 1 + static_cast<int>(random() % 18);
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    std::size_t period = random() % (text.size() + 1);
    // Three texts in four get a point, which may land before the first digit or after the last.
    if (random() % 4 != 0) text.insert(period, 1, '.');
    // The reference spells the same number with a digit before any point and no point at the end,
    // for from_chars to read.
    std::string reference = text.front() == '.' ? "0" + text : text;
    if (reference.back() == '.') reference.pop_back();
    double expected = 0;
    std::from_chars(reference.data(), reference.data() + reference.size(), expected);
    ASSERT_EQ(NumericValue(std::wstring(text.begin(), text.end())), expected) << text;
  }
}

TEST(NumericValueTest, VeryLongDigitRuns) {
  // A 1 followed by 400 zeros is past the largest double and reads as infinity.
  std::wstring huge = L"1" + std::wstring(400, L'0');
  EXPECT_EQ(NumericValue(huge), std::numeric_limits<double>::infinity());
  EXPECT_EQ(NumericValue(L"-" + huge), -std::numeric_limits<double>::infinity());
  // A digit 401 places after the point is below the smallest double and reads as zero.
  EXPECT_EQ(NumericValue(L"0." + std::wstring(400, L'0') + L"1"), 0.0);
  // The 100000 fives are read until the x. The value is checked only to within a few units in the
  // last place.
  std::wstring long_run = L"2." + std::wstring(100000, L'5') + L"x";
  EXPECT_DOUBLE_EQ(NumericValue(long_run), 2.5555555555555555);
}

// Spaces may stand around the number, but a tab, a second number, an exponent or a second point
// makes the text non-numeric.
TEST(IsNumericTextTest, OneNumberAndNothingElse) {
  struct Case {
    const wchar_t* text;
    bool numeric;
  } cases[] = {
      {L"12", true},     {L" -1.5 ", true}, {L"+3", true},   {L".5", true},
      {L"5.", true},     {L"  7  ", true},  {L"1 2", false}, {L"", false},
      {L"   ", false},   {L".", false},     {L"-", false},   {L"1e3", false},
      {L"1.2.3", false}, {L"- 5", false},   {L"12a", false}, {L"\xFF11", false},
      {L"5\t", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumericText(c.text), c.numeric) << "text \"" << c.text << "\"";
  }
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long long whole;
  } cases[] = {
      {2.5, 2},    {3.5, 4},      {-2.5, -2},  {-3.5, -4},    {0.5, 0},
      {-0.5, 0},   {1.5, 2},      {1.4999, 1}, {1.5001, 2},   {-1.4999, -1},
      {-1.6, -2},  {7.0, 7},      {0.0, 0},    {0.49999999999999994, 0},
      {4503599627370495.5, 4503599627370496},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.whole) << "value " << c.value;
  }
}

TEST(RoundHalfEvenTest, ValuesBeyondTheRangeAreClamped) {
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<long long>::max());
  EXPECT_EQ(RoundHalfEven(-1e300), std::numeric_limits<long long>::min());
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()),
            std::numeric_limits<long long>::max());
  // NaN has no whole value and gives 0.
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  // -2^63 is exactly the smallest long long, so it converts without clamping.
  EXPECT_EQ(RoundHalfEven(-9223372036854775808.0), std::numeric_limits<long long>::min());
}

}  // namespace
}  // namespace mobu
