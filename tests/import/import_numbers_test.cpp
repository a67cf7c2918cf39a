/*
 * Checks the import's number reading: ImportedNumber turns a text into its number text or nullopt,
 * and each accepted result then goes through TwoDecimals, ShortestNumber, TenthOf and IsWhole,
 * whose outputs the cases fix.
 */
#include "import/import_numbers.h"

#include <gtest/gtest.h>

namespace mobu {
namespace {

struct NumberCase {
  std::wstring text;
  // What ImportedNumber must return: blanks around the text and full-width forms are dropped, but
  // leading zeros are kept, so "030" stays "030".
  std::optional<std::wstring> number;
  std::wstring two_decimals, shortest, tenth;
  bool whole;
};

TEST(ImportNumbers, ReadingAndWritingNumbers) {
  const NumberCase cases[] = {
      {L"3.2", L"3.2", L"3.20", L"3.2", L"0.32", false},
      {L"9", L"9", L"9.00", L"9", L"0.9", true},
      {L"12.345", L"12.345", L"12.34", L"12.345", L"1.2345", false},
      {L".5", L".5", L"0.50", L"0.5", L"0.05", false},
      {L"030", L"030", L"30.00", L"30", L"3", true},
      {L"27.50", L"27.50", L"27.50", L"27.5", L"2.75", false},
      {L"450", L"450", L"450.00", L"450", L"45", true},
      {L"0", L"0", L"0.00", L"0", L"0", true},
      {L"5.", L"5.", L"5.00", L"5", L"0.5", true},
      {L"00.00", L"00.00", L"0.00", L"0", L"0", true},
      // Full-width forms and blanks around the number.
      {L" \t１２．５\u3000\r\n", L"12.5", L"12.50", L"12.5", L"1.25", false},
  };
  for (const auto& c : cases) {
    // The case's index in the array, so a failure names, say, case #10.
    SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
    std::optional<std::wstring> number = ImportedNumber(c.text);
    // ASSERT ends the test on a mismatch, so the dereferences below never see nullopt.
    ASSERT_EQ(number, c.number);
    EXPECT_EQ(TwoDecimals(*number), c.two_decimals);
    EXPECT_EQ(ShortestNumber(*number), c.shortest);
    EXPECT_EQ(TenthOf(*number), c.tenth);
    EXPECT_EQ(IsWhole(*number), c.whole);
  }
  // Each text here must be refused, whether blank, signed, exponential, split by a blank, carrying
  // a unit or written with other digits.
  for (const wchar_t* text : {L"", L"  ", L".", L"-1", L"+1", L"1.2.3", L"1e3", L"1 2", L"1.2m",
                              L"―", L"１２a", L"\u0661"}) {
    EXPECT_EQ(ImportedNumber(text), std::nullopt);
  }
}

}  // namespace
}  // namespace mobu
