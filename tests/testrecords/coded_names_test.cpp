/*
 * Checks the lookups that turn packed codes into names from the PATDAT tables l10.txt and L4.txt,
 * and the X11, X3 and R13 steps built on them, in an in-memory destination folder. The fixture
 * puts both tables before each test. The cases show that a later record with a repeated key wins
 * in both tables, that a key of 0 never matches, and how short, empty or missing companion and
 * table files are handled.
 */
#include "testrecords/coded_names.h"

#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

class CodedNamesTest : public test::DestinationFixture {
 protected:
  CodedNamesTest() {
    // 100 appears twice in l10 and 2 twice in L4; the expectations rely on the later record
    // winning (100 is 粘土, 2 is 細砂).
    PutTable(L"l10.txt", {L"100,粘性土", L"120,シルト", L"123,砂質シルト", L"105,有機質土",
                          L"40,砂", L"45,細砂", L"5,礫", L"0,なし", L"100,粘土"});
    PutTable(L"L4.txt", {L"1,礫", L"2,砂", L"3,シルト", L"12,粘土", L"0,なし", L"2,細砂"});
  }
};

TEST_F(CodedNamesTest, L10NamesTheHundredsTheTensAndTheFullCode) {
  struct Case {
    const wchar_t* code;
    const wchar_t* names;
  };
  // 100 is in the table twice: the later record names it.
  const Case cases[] = {
      {L"123", L"粘土シルト砂質シルト"},
      {L"105", L"粘土有機質土"},
      {L"120", L"粘土シルト"},
      {L"45", L"砂細砂"},
      {L"5", L"礫"},
      {L"130", L"粘土"},  // no tens entry 130, no units
      {L"0", L""},        // the table's key 0 never matches
      {L"", L""},
      {L"1045", L""},  // 1000, 1040 and 1045 are not in the table
      {L" 123", L"粘土シルト砂質シルト"},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupL10Names(*run_, c.code), c.names) << c.code;
}

TEST_F(CodedNamesTest, L4PadsBothFieldsAndNamesTheirPackedCodes) {
  struct Case {
    const wchar_t* field3;
    const wchar_t* field4;
    const wchar_t* padded3;
    const wchar_t* padded4;
    const wchar_t* names3;
    const wchar_t* names4;
  };
  const Case cases[] = {
      {L"0102", L"", L"0102  ", L"      ", L"礫細砂", L""},  // the third piece is blank
      {L"010203", L"12", L"010203", L"12    ", L"礫細砂シルト", L"粘土"},
      {L"01020304", L"", L"010203", L"      ", L"礫細砂シルト", L""},  // cut to 6
      {L" 1 2 3", L"ab0012", L" 1 2 3", L"ab0012", L"礫細砂シルト", L"粘土"},
      {L"00", L"99", L"00    ", L"99    ", L"", L""},  // 0 never matches, 99 not found
  };
  // Each field is padded or cut to six characters and read as three two-digit pieces: " 1 2 3"
  // reads as 1, 2 and 3, and "ab0012" names only 12, so pieces that are not digits or are zero
  // name nothing.
  for (const auto& c : cases) {
    NamedCodeFields codes = LookupL4Names(*run_, c.field3, c.field4);
    EXPECT_EQ(codes.field3, c.padded3) << c.field3;
    EXPECT_EQ(codes.field4, c.padded4) << c.field4;
    EXPECT_EQ(codes.names3, c.names3) << c.field3;
    EXPECT_EQ(codes.names4, c.names4) << c.field4;
  }
}

TEST_F(CodedNamesTest, X11CarriesTheCodeInThreeDigitsAndItsNames) {
  // The code is written as three digits, 5 as 005 and 1045 as 045, but the names come from the
  // full code, so 1045 names nothing.
  PutDest(L"N11.TXT", {L"1,1.50,123,記事A", L"2,12.50,  5,", L"3,3.00,1045,x"});
  WriteX11(*run_);
  EXPECT_EQ(Dest(L"X11.txt"), Lines({L"  1,   1.50,123,粘土シルト砂質シルト,記事A",
                                     L"  2,  12.50,005,礫,", L"  3,   3.00,045,,x"}));
}

TEST_F(CodedNamesTest, AnEmptyN11IsDeletedAndWritesNothing) {
  // An empty source is deleted and gives no output.
  PutDestBytes(L"N11.TXT", "");
  WriteX11(*run_);
  EXPECT_FALSE(Dest(L"N11.TXT"));
  EXPECT_FALSE(Dest(L"X11.txt"));
}

// The third record's code is cut to 010203, and its field 4 value 0 names nothing.
const std::vector<std::wstring> kN3 = {L"1,1.00,0102,12", L"2,2.00,03,", L"3,3.00,01020304,0"};

std::vector<std::wstring> X3Lines(const std::wstring& extra1, const std::wstring& extra2,
                                  const std::wstring& extra3) {
  return {L"  1,   1.00,0102  ,礫細砂,12    ,粘土," + extra1,
          L"  2,   2.00,03    ,シルト,      ,," + extra2,
          L"  3,   3.00,010203,礫細砂シルト,0     ,," + extra3};
}

TEST_F(CodedNamesTest, X3TakesTheThirdFieldOfTheMatchingCompanionRecord) {
  PutDest(L"N3.TXT", kN3);
  // The quoted companion field keeps its comma and loses its quotes in X3.
  PutDest(L"N3_1.txt", {L"1,1.00,追加1", L"2,2.00,\"追加,2\"", L"3,3.00,追加3"});
  WriteX3(*run_);
  EXPECT_EQ(Dest(L"X3.txt"), Lines(X3Lines(L"追加1", L"追加,2", L"追加3")));
}

TEST_F(CodedNamesTest, X3WithoutACompanionEndsEveryLineWithAnEmptyField) {
  struct Case {
    const char* name;
    std::optional<std::string> companion;
    std::vector<std::wstring> extras;
  };
  const Case cases[] = {
      {"missing", std::nullopt, {L"", L"", L""}},
      {"empty", "", {L"", L"", L""}},
      {"shorter", Lines({L"1,1.00,追加1"}), {L"追加1", L"", L""}},
      {"cut short", EncodeCp932(L"1,1.00,追加1\r\n2,2.00"), {L"追加1", L"", L""}},
  };
  // Every case starts from the same N3 and removes X3 and any companion at the end, so no case
  // sees an earlier case's files.
  for (const auto& c : cases) {
    PutDest(L"N3.TXT", kN3);
    if (c.companion) PutDestBytes(L"N3_1.txt", *c.companion);
    WriteX3(*run_);
    EXPECT_EQ(Dest(L"X3.txt"), Lines(X3Lines(c.extras[0], c.extras[1], c.extras[2]))) << c.name;
    // An empty companion is deleted, like an empty source.
    if (c.companion && c.companion->empty()) {
      EXPECT_FALSE(Dest(L"N3_1.txt")) << c.name;
    }
    if (!c.companion) {
      EXPECT_FALSE(Dest(L"N3_1.txt")) << "the test leaves no file behind";
    }
    fs_.DeleteFile(test::kDestination + std::wstring(L"X3.txt"));
    if (Dest(L"N3_1.txt")) fs_.DeleteFile(test::kDestination + std::wstring(L"N3_1.txt"));
  }
}

TEST_F(CodedNamesTest, R13NamesFieldThreeOnly) {
  PutDest(L"N13.TXT", {L"1,5.00,0312", L"2,6.00,99"});
  WriteR13(*run_);
  EXPECT_EQ(Dest(L"R13.txt"), Lines({L"  1,   5.00,0312  ,シルト粘土", L"  2,   6.00,99    ,"}));
}

TEST_F(CodedNamesTest, NameTableFailures) {
  // A record cut short by the end of the table stops the run, naming it.
  PutTable(L"l10.txt", {L"100,粘性土", L"120"});
  try {
    LookupL10Names(*run_, L"123");
    FAIL() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 2);
  }
  // A missing table stops a step that has records to name, and only such a step.
  fs_.DeleteFile(test::kPatdat + std::wstring(L"L4.txt"));
  // With L4.txt gone but no N13.TXT yet, WriteR13 returns without failing; only after N13 gets a
  // record does it throw kMissing with the table's path.
  WriteR13(*run_);
  PutDest(L"N13.TXT", {L"1,5.00,01"});
  try {
    WriteR13(*run_);
    FAIL() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
    EXPECT_EQ(error.path(), std::wstring(test::kPatdat) + L"L4.txt");
  }
}

}  // namespace
}  // namespace mobu
