/*
 * Checks the L18b name lookup and the R72 and R41 steps, which join a destination file's records
 * with a PATDAT table or with companion files, record by record. L18b names are cut to three bytes
 * and padded, and the first record with a key wins. R41 lays the two columns of G41B before the
 * four of G41A, leaving blanks where a companion is missing, empty or has run out.
 */
#include "testrecords/combined_records.h"

#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

class CombinedRecordsTest : public test::DestinationFixture {};

TEST_F(CombinedRecordsTest, L18bNameIsCutToThreeBytes) {
  PutTable(L"L18b.txt", {L"5,礫", L"7,砂質土", L"3,A", L"5,別名", L"0,なし"});
  struct Case {
    const wchar_t* code;
    const wchar_t* name;
  };
  // Names are cut to three bytes of Shift-JIS: 礫 takes two bytes and gets one blank.
  const Case cases[] = {
      {L"5", L"礫 "},                  // the first of two records with the key
      {L"3", L"A  "}, {L"7", L"砂 "},  // the cut would split 質: its half becomes a blank
      {L"9", L"   "},                  // not found
      {L"0", L"   "},                  // 0 names nothing
      {L"", L"   "},
  };
  // The code is read from field 5, so the record needs six entries.
  RecordFields record(6);
  for (const auto& c : cases) {
    record[5] = c.code;
    EXPECT_EQ(LookupL18bName(*run_, record), c.name) << c.code;
  }
}

TEST_F(CombinedRecordsTest, L18bStopsReadingAtItsFirstMatch) {
  // Record 6 has no name; looking up 5 succeeds because reading stops at its match, while looking
  // up 6 reaches the short record and throws.
  PutTable(L"L18b.txt", {L"5,礫", L"6"});
  RecordFields record(6);
  record[5] = L"5";
  EXPECT_EQ(LookupL18bName(*run_, record), L"礫 ");
  record[5] = L"6";
  EXPECT_THROW(LookupL18bName(*run_, record), FileError);
}

TEST_F(CombinedRecordsTest, R72PadsItsCodesWithZeros) {
  PutTable(L"L18b.txt", {L"5,礫", L"12,ｼﾙﾄ"});
  // Field 3 is right-aligned in three characters; fields 4 and 5 are zero-padded to three digits,
  // keeping the last three, an empty one becomes 00, and field 5's code names the L18b entry.
  PutDest(L"G72.TXT",
          {L"1,1.00,2,5,5,記事", L"2,2.00,  12,12,12,", L"3,3.00,1234,1234,,x", L"4,4.00,,,0,"});
  WriteR72(*run_);
  EXPECT_EQ(Dest(L"R72.txt"),
            Lines({L"  1,   1.00,  2,005,,005,礫 ,記事", L"  2,   2.00, 12,012,,012,ｼﾙﾄ,",
                   L"  3,   3.00,234,234,,00,   ,x", L"  4,   4.00,   ,00,,000,   ,"}));
}

// The 1234 in field 5 shows in R41 as 234, cut to its three-character column.
const std::vector<std::wstring> kG41 = {L"1,1.00,2,10,1234", L"2,2.00,3,4,5"};

TEST_F(CombinedRecordsTest, R41MergesTheCompanionsRecordByRecord) {
  struct Case {
    const char* name;
    std::optional<std::string> a;
    std::optional<std::string> b;
    std::vector<std::wstring> output;
  };
  const std::string a = Lines({L"1,1.00,a1,a2,a3,a4", L"2,2.00,a5,a6,a7,a8"});
  const std::string b = Lines({L"1,1.00,b1,b2", L"2,2.00,b3,b4"});
  const Case cases[] = {
      {"both",
       a,
       b,
       {L"  1,   1.00,  2, 10,234, b1, b2, a1, a2, a3, a4",
        L"  2,   2.00,  3,  4,  5, b3, b4, a5, a6, a7, a8"}},
      // Columns of an absent companion are blanks, never values of other files.
      {"A missing",
       std::nullopt,
       b,
       {L"  1,   1.00,  2, 10,234, b1, b2,   ,   ,   ,   ",
        L"  2,   2.00,  3,  4,  5, b3, b4,   ,   ,   ,   "}},
      {"B empty, A shorter",
       Lines({L"1,1.00,a1,a2,a3,a4"}),
       "",
       {L"  1,   1.00,  2, 10,234,   ,   , a1, a2, a3, a4",
        L"  2,   2.00,  3,  4,  5,   ,   ,   ,   ,   ,   "}},
      {"B cut short",
       a,
       EncodeCp932(L"1,1.00,b1"),
       {L"  1,   1.00,  2, 10,234, b1,   , a1, a2, a3, a4",
        L"  2,   2.00,  3,  4,  5,   ,   , a5, a6, a7, a8"}},
  };
  // Every case writes G41 afresh and first removes both companions, so a companion from an earlier
  // case never leaks in.
  for (const auto& c : cases) {
    PutDest(L"G41.TXT", kG41);
    for (const wchar_t* name : {L"G41A.txt", L"G41B.txt"}) {
      if (Dest(name)) fs_.DeleteFile(test::kDestination + std::wstring(name));
    }
    if (c.a) PutDestBytes(L"G41A.txt", *c.a);
    if (c.b) PutDestBytes(L"G41B.txt", *c.b);
    WriteR41(*run_);
    EXPECT_EQ(Dest(L"R41.txt"), Lines(c.output)) << c.name;
    // An empty companion is deleted, like an empty source.
    if (c.b && c.b->empty()) {
      EXPECT_FALSE(Dest(L"G41B.txt")) << "an empty companion is deleted";
    }
    if (!c.a) {
      EXPECT_FALSE(Dest(L"G41A.txt")) << "a missing companion stays missing";
    }
  }
}

}  // namespace
}  // namespace mobu
