/*
 * Tests ReworkN7, which rewrites D:\OUT\N7.TXT in place as lines of fixed byte widths in CP932,
 * and TranslateN7Code, which maps field 3 through a code table. Widths are counted in CP932 bytes,
 * so a double-byte character takes two bytes and a half-width katakana takes one. A cut that would
 * split a character leaves a blank in its place. Each run must leave no N7_WK.TXT behind, whether
 * it succeeds or throws, and a stale work file from before must be gone too. A short record or an
 * unreadable file must raise FileError.
 */
#include "run/rework_n7.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"
#include "test_run.h"
#include "platform/codec.h"

namespace mobu::rework_n7_test {
namespace {

constexpr wchar_t kFolder[] = L"D:\\OUT\\";
constexpr wchar_t kN7[] = L"D:\\OUT\\N7.TXT";
constexpr wchar_t kWork[] = L"D:\\OUT\\N7_WK.TXT";

class ReworkN7Test : public ::testing::Test {
 protected:
  ReworkN7Test() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", kFolder) { fs_.PutFolder(L"D:\\OUT"); }

  // The one line that a record of the given fields becomes, without CR LF.
  std::wstring Reworked(const std::wstring& record) {
    fs_.PutFile(kN7, EncodeCp932(record + L"\r\n"));
    ReworkN7(*run_);
    std::wstring text = DecodeCp932(fs_.Content(kN7).value_or(""));
    // A text shorter than two characters is compared whole, so a missing CR LF fails the
    // expectation instead of reaching a bad substring.
    EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : text, L"\r\n");
    return text.substr(0, text.size() - 2);
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

// Widths are 3, 6, 2, 7, 7, 8 and 8 bytes. With the six commas that makes 3+6+2+7+7+8+8+6 = 47.
// Field 3 goes through the code table, so "10" becomes "12".
TEST_F(ReworkN7Test, WritesFixedByteWidths) {
  const struct {
    const char* name;
    std::wstring record, line;
  } cases[] = {
      {"the 47-byte line", L"1,AB,10,1.5,2.25,X,Y",
       L"  1,AB    ,12,    1.5,   2.25,X       ,Y       "},
      {"four double-byte characters lose the fourth", L"12,砂礫粘土,11,0.00,1.00,褐色,湿潤",
       L" 12,砂礫粘,1,   0.00,   1.00,褐色    ,湿潤    "},
      {"a cut through a double-byte character leaves a blank", L"1,ABCDEあ,99,1,2,ABCDEFGあ,",
       L"  1,ABCDE ,99,      1,      2,ABCDEFG ,        "},
      {"blanks removed where the field is right-aligned", L" 7 ,\" a \",45, 1.5 ,\"2 \",x ,\" y\"",
       L"  7, a    ,11,    1.5,      2,x       , y      "},
      {"longer right-aligned texts lose their first bytes", L"1234,b,5,12345678,-123.456,,",
       L"234,b     ,5 ,2345678,123.456,        ,        "},
      {"half-width katakana take one byte each", L"1,ｱｲｳｴｵｶｷ,ｶ1,ｱｲｳ,12ｱ,ｱｲｳｴｵｶｷｸｹ,ｱ",
       L"  1,ｱｲｳｴｵｶ,ｶ1,    ｱｲｳ,    12ｱ,ｱｲｳｴｵｶｷｸ,ｱ       "},
      {"signs below U+0100 that take two bytes", L"1,1.5×2.0,10,±1,2,°C±0.5°,",
       L"  1,1.5×2,12,    ±1,      2,°C±0.5,        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reworked(c.record), c.line);
  }
  // The width is checked in CP932 bytes, not in characters.
  EXPECT_EQ(EncodeCp932(Reworked(L"1,AB,10,1.5,2.25,X,Y")).size(), 47u);
}

// Only the first two bytes of the field are looked up, so "10.5" gives "12" and "123" gives "2".
// Codes outside the table pass through unchanged, and a single character is padded with a blank,
// as "5" becomes "5 ". "１２" keeps only "１", since it fills the two bytes.
TEST(TranslateN7CodeTest, TranslatesTheCodeTableInItsOrder) {
  const struct {
    std::wstring field, code;
  } cases[] = {
      {L"10", L"12"}, {L"11", L"1"},  {L"12", L"2"},  {L"13", L"13"}, {L"16", L" 9"},
      {L"17", L"16"}, {L"20", L"17"}, {L"21", L" 3"}, {L"22", L" 6"}, {L"23", L"18"},
      {L"24", L" 4"}, {L"25", L"19"}, {L"29", L"23"}, {L"30", L"30"}, {L"40", L"24"},
      {L"44", L"28"}, {L"45", L"11"}, {L"46", L"29"}, {L"48", L"31"}, {L"49", L"49"},
      {L"60", L"32"}, {L"65", L"37"}, {L"66", L"66"}, {L"80", L"38"}, {L"85", L"43"},
      {L"90", L"44"}, {L"99", L"99"}, {L"5", L"5 "},  {L"", L"  "},   {L"123", L"2"},
      {L"10.5", L"12"}, {L" 10", L" 1"}, {L"1.", L"1."}, {L"-1", L"-1"}, {L"AB", L"AB"},
      {L"１２", L"１"}, {L"あ1", L"あ"}, {L"1あ", L"1 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateN7Code(c.field), c.code) << "field 3 \"" << ToUtf8(c.field) << "\"";
  }
}

// A stale work file is removed, and an LF-only line end is read as a record end. The quoted "45"
// becomes "11", and the blank last line yields no record.
TEST_F(ReworkN7Test, RewritesEveryRecordInPlace) {
  fs_.PutFile(kWork, "left by an earlier run");
  fs_.PutFile(kN7, EncodeCp932(L"1,粘土,21,0.00,1.20,灰色,軟らかい\n2,砂,\"45\",1.20,3.05,,\r\n\r\n"));
  ReworkN7(*run_);
  EXPECT_EQ(fs_.Content(kN7),
            EncodeCp932(L"  1,粘土  , 3,   0.00,   1.20,灰色    ,軟らかい\r\n"
                        L"  2,砂    ,11,   1.20,   3.05,        ,        \r\n"));
  EXPECT_FALSE(fs_.Content(kWork));
}

// A missing N7.TXT and an empty one both end as an empty file.
TEST_F(ReworkN7Test, AFileWithoutDataStaysEmpty) {
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty N7.TXT" : "no N7.TXT");
    if (exists) fs_.PutFile(kN7, "");
    ReworkN7(*run_);
    EXPECT_EQ(fs_.Content(kN7), "");
    EXPECT_FALSE(fs_.Content(kWork));
  }
}

// Record 2 has six fields, one short of seven, so the run fails at record 2. N7.TXT keeps its
// bytes and the stale work file is removed.
TEST_F(ReworkN7Test, AShortLastRecordStopsTheRunAndLeavesN7Untouched) {
  const std::string original = "1,A,10,0,1,x,y\r\n2,B,11,1,2,x\r\n";
  fs_.PutFile(kN7, original);
  fs_.PutFile(kWork, "left by an earlier run");
  try {
    ReworkN7(*run_);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), kN7);
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 2);
  }
  EXPECT_EQ(fs_.Content(kN7), original);
  EXPECT_FALSE(fs_.Content(kWork));  // no half-written work file beside it
}

// A read failure is reported as FileError, the same type as a bad record.
TEST_F(ReworkN7Test, AnUnreadableN7StopsTheRun) {
  fs_.PutFile(kN7, "1,A,10,0,1,x,y\r\n");
  fs_.MakeUnreadable(kN7);
  EXPECT_THROW(ReworkN7(*run_), FileError);
}

}  // namespace
}  // namespace mobu::rework_n7_test
