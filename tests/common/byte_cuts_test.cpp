#include "common/byte_cuts.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/codec.h"

namespace mobu {
namespace {

struct CutCase {
  const wchar_t* text;
  const char* cut;  // LeftBytes(n), MidBytes(s,n) or RightBytes(n)
  long a;
  long b;
  const wchar_t* expected;
};

std::wstring Apply(const CutCase& c) {
  std::string cut = c.cut;
  if (cut == "Left") return LeftBytes(c.text, c.a);
  if (cut == "Right") return RightBytes(c.text, c.a);
  return MidBytes(c.text, c.a, c.b);
}

TEST(ByteCuts, CutByShiftJisBytesAndNeverSplitACharacter) {
  const CutCase cases[] = {
      {L"AB      ", "Left", 6, 0, L"AB    "},
      {L"   1", "Right", 3, 0, L"  1"},
      {L"あい", "Left", 4, 0, L"あい"},
      {L"あい", "Left", 2, 0, L"あ"},
      {L"あい", "Left", 3, 0, L"あ "},
      {L"あい", "Right", 3, 0, L" い"},
      {L"あい", "Right", 2, 0, L"い"},
      {L"あい", "Left", 9, 0, L"あい"},
      {L"あい", "Right", 9, 0, L"あい"},
      {L"あい", "Left", 0, 0, L""},
      {L"ｱｲｳ", "Left", 2, 0, L"ｱｲ"},  // half-width katakana take one byte each
      {L"D:\\GANBAN", "Mid", 2, 1, L":"},
      {L"Ｄ:\\GANBAN", "Mid", 2, 1, L" "},  // the second byte of Ｄ, never the colon
      {L"aあb", "Mid", 2, 2, L"あ"},
      {L"aあb", "Mid", 3, 2, L" b"},
      {L"aあb", "Mid", 1, 2, L"a "},
      {L"abc", "Mid", 4, 1, L""},
      {L"abc", "Mid", 2, 9, L"bc"},
      {L"abc", "Mid", 2, 0, L""},
      // The largest counts give everything available; a start past 1 with the
      // largest length once overflowed the end of the range (found by fuzzing).
      {L"aあb", "Mid", 2, LONG_MAX, L"あb"},
      {L"aあb", "Mid", 3, LONG_MAX, L" b"},
      {L"aあb", "Mid", LONG_MAX, LONG_MAX, L""},
      {L"aあb", "Left", LONG_MAX, 0, L"aあb"},
      {L"aあb", "Right", LONG_MAX, 0, L"aあb"},
      // What is cut reads as a file would give it back: a character code
      // page 932 cannot hold becomes "?", and two stray bytes brought together
      // make the character they spell.
      {L"a\x20AC" L"b", "Left", 3, 0, L"a?b"},
      {L"\xDC82" L"x\xDCA0", "Mid", 1, 1, L"\xDC82"},
      {L"\xDC82\xDCA0" L"b", "Left", 3, 0, L"あb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Apply(c), c.expected) << c.cut << " " << ToUtf8(c.text) << " " << c.a << "," << c.b;
  }
}

TEST(ByteCuts, ResultHoldsTheAskedNumberOfBytes) {
  const std::wstring text = L"ab漢字ｶﾅ混じりの文";
  long total = static_cast<long>(Cp932Length(text));
  for (long n = 0; n <= total; ++n) {
    EXPECT_EQ(static_cast<long>(Cp932Length(LeftBytes(text, n))), n);
    EXPECT_EQ(static_cast<long>(Cp932Length(RightBytes(text, n))), n);
    for (long start = 1; start + n - 1 <= total; ++start) {
      EXPECT_EQ(static_cast<long>(Cp932Length(MidBytes(text, start, n))), n);
    }
  }
}

}  // namespace
}  // namespace mobu
