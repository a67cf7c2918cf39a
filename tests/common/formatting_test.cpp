/*
 * Tests the two-decimal number formatting and the helpers that trim blanks and align text by
 * characters.
 */
#include <gtest/gtest.h>

#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/codec.h"

namespace mobu {
namespace {

TEST(FormatTwoDecimals, CutsToTwoDecimalsAndAlignsRight) {
  const struct {
    float value;
    const wchar_t* expected;
  } cases[] = {
      {0.0f, L"   0.00"},  {12.0f, L"  12.00"},  {12.5f, L"  12.50"},
      {12.345f, L"  12.34"}, {0.5f, L"   0.50"}, {-0.05f, L"  -0.05"},
      {-3.0f, L"  -3.00"}, {12345.6f, L"2345.60"}, {0.999f, L"   0.99"},
      {-12.5f, L" -12.50"}, {100.0f, L" 100.00"}, {1.01f, L"   1.01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTwoDecimals(7, c.value), c.expected) << c.value;
  }
}

// Only spaces are trimmed, not tabs. AlignRight keeps the rightmost characters when the text is
// too long, and AlignLeft pads or cuts by characters, so two kanji get four blanks to fill width
// 6.
TEST(Strings, TrimAndAlignByCharacters) {
  EXPECT_EQ(TrimBlanks(L"  a b  "), L"a b");
  EXPECT_EQ(TrimBlanks(L"\t a \t"), L"\t a \t");  // only blanks are trimmed
  EXPECT_EQ(TrimLeftBlanks(L"  a "), L"a ");
  EXPECT_EQ(TrimRightBlanks(L"  a "), L"  a");
  EXPECT_EQ(TrimBlanks(L"   "), L"");
  EXPECT_EQ(AlignRight(L" 12", 3), L" 12");
  EXPECT_EQ(AlignRight(L" 1000", 3), L"000");
  EXPECT_EQ(AlignRight(L"5", 3, L'0'), L"005");
  EXPECT_EQ(AlignLeft(L"砂質", 6), L"砂質    ");
  EXPECT_EQ(AlignLeft(L"abcdefgh", 6), L"abcdef");
  EXPECT_EQ(RightChars(L"abc", 5), L"abc");
  EXPECT_EQ(LeftChars(L"abc", 2), L"ab");
}

}  // namespace
}  // namespace mobu
