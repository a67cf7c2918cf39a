/*
 * Checks that BuildX7 turns the records of N7.TXT into 68-field lines of X7.txt, using the code
 * table L8.txt that it finds through the folder named in Patdat.ini. Each test fills an in-memory
 * file system, runs BuildX7 on the TestRun, then reads the written bytes back as CP932 text,
 * either whole or through FirstLineFields. Row builds expected lines in which up to ten classes
 * each take a column of code, name and two source fields. ThicknessText is tested on its own, and
 * the last tests cover kept tables, missing settings and the FileError raised for a missing table
 * or a short record.
 */
#include "testrecords/x7_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "tables/table_cache.h"
#include "test_run.h"
#include "test_support.h"

namespace mobu {
namespace {

constexpr wchar_t kN7[] = L"D:\\OUT\\N7.TXT";
constexpr wchar_t kX7[] = L"D:\\OUT\\X7.txt";
constexpr wchar_t kL8[] = L"D:\\LT\\L8.txt";
constexpr wchar_t kPatdatIni[] = L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini";

// A line of X7.txt: fields 1 to 8 as given; the record's class in column c
// (from 0; none when negative) with its code, name and source fields 6 and 7.
std::wstring Row(const std::wstring& head, int c = -1, const std::wstring& code = L"",
                 const std::wstring& name = L"", const std::wstring& field6 = L"",
                 const std::wstring& field7 = L"") {
  // Each column c owns six slots: two code copies at 2c, two name copies at 20+2c, and the source
  // fields at 40+2c and 41+2c. For c = 2, the code lands in fields 13 and 14.
  std::array<std::wstring, 60> tail;  // fields 9 to 68
  if (c >= 0) {
    tail[2 * c] = tail[2 * c + 1] = code;
    tail[20 + 2 * c] = tail[21 + 2 * c] = name;
    tail[40 + 2 * c] = field6;
    tail[41 + 2 * c] = field7;
  }
  std::wstring line = head;
  for (const auto& field : tail) line += L"," + field;
  return line;
}

// The fields of the first line, field 1 at index 0.
std::vector<std::wstring> FirstLineFields(const std::optional<std::string>& bytes) {
  // Starts with one empty field, so a missing file still yields a single empty entry. Commas split
  // fields plainly, without quoting.
  std::vector<std::wstring> fields(1);
  if (!bytes) return fields;
  std::wstring text = DecodeCp932(*bytes);
  // Only the text before the first CRLF counts. With no CRLF, the whole text is the first line.
  for (wchar_t ch : text.substr(0, text.find(L"\r\n"))) {
    if (ch == L',') fields.emplace_back();
    else fields.back() += ch;
  }
  return fields;
}

class X7Test : public ::testing::Test {
 protected:
  X7Test() : fs_(L"CD"), run_(fs_, L"D:\\PATDAT\\", L"D:\\OUT\\") {
    fs_.PutFolder(L"D:\\OUT");
    fs_.PutFile(kPatdatIni, "[PATDAT]\r\nD:\\LT\\\r\n");
    fs_.PutFile(kL8, test::Lines({L"5,シルト,x", L"10,砂,x", L"20,粘土,x", L"30,礫,x", L"123,玉石,x",
                           L"12,腐植土,x"}));
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(X7Test, ClassesGetColumnsInCodeOrder) {
  // Codes 30, 10 and 20 sort to columns 2, 0 and 1. Code 77 is not in L8.txt, so record 4 gets no
  // column.
  fs_.PutFile(kN7, test::Lines({L"  1,粘土  ,30,   0.00,   1.20,灰色    ,軟らかい",
                         L"  2,砂    ,10,   1.20,   3.05,        ,        ",
                         L"  3,礫    ,20,   3.05,   0.00,茶      ,密      ",
                         L"  4,x     ,77,   0.10,   0.30,a       ,b       "}));
  BuildX7(*run_);
  // Thickness is bottom minus top in hundredths: 1.20 minus 0.00 gives 120, and a bottom of 0.00
  // leaves three blanks.
  EXPECT_EQ(fs_.Content(kX7),
            test::Lines({Row(L"  1,粘土  ,  ,,   0.00,   1.20,   ,120", 2, L"30", L"礫", L"灰色    ",
                      L"軟らかい"),
                  // Fields of blanks only read as empty: the reader skips blanks before a field.
                  Row(L"  2,砂    ,  ,,   1.20,   3.05,   ,185", 0, L"10", L"砂"),
                  Row(L"  3,礫    ,  ,,   3.05,   0.00,   ,   ", 1, L"20", L"粘土", L"茶      ",
                      L"密      "),
                  Row(L"  4,x     ,  ,,   0.10,   0.30,   ,20")}));
  // A run that has records keeps N7.TXT in place.
  EXPECT_TRUE(fs_.Content(kN7));
}

TEST_F(X7Test, AnEleventhClassGetsNoColumn) {
  std::wstring known, records;
  // L8.txt lists codes 1 to 11 with the names c1 to c11.
  for (int code = 1; code <= 11; ++code) known += std::to_wstring(code) + L",c" + std::to_wstring(code) + L",\r\n";
  // Found in the order 11, 2, 3, ..., 10, 1: class 1 comes eleventh.
  for (int code : {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
    records += L"1,x," + std::to_wstring(code) + L",1,2,f6,f7\r\n";
  }
  fs_.PutFile(kL8, EncodeCp932(known));
  fs_.PutFile(kN7, EncodeCp932(records));
  BuildX7(*run_);
  std::wstring text = DecodeCp932(fs_.Content(kX7).value_or(""));
  std::vector<std::wstring> lines;
  for (std::size_t at = 0; at < text.size(); at = text.find(L"\r\n", at) + 2) {
    lines.push_back(text.substr(at, text.find(L"\r\n", at) - at));
  }
  // All eleven records are still written. The ten classes that got columns sort by code, so 2
  // takes column 0 and 11 takes column 9.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], Row(L"  1,x,  ,,   1.00,   2.00,   ,100", 9, L"11", L"c11", L"f6", L"f7"));
  EXPECT_EQ(lines[1], Row(L"  2,x,  ,,   1.00,   2.00,   ,100", 0, L" 2", L"c2", L"f6", L"f7"));
  // Record 11 holds class 1, which got no column, so its class fields stay empty.
  EXPECT_EQ(lines[10], Row(L" 11,x,  ,,   1.00,   2.00,   ,100"));
}

TEST_F(X7Test, CodeAndThicknessFields) {
  const struct {
    const char* name;
    std::wstring record;
    std::wstring code;       // field 9
    std::wstring thickness;  // field 8
  } cases[] = {
      {"code 5", L"1,a,5,1.00,2.00,,", L" 5", L"100"},
      {"code 123", L"1,a,123,1.00,2.00,,", L"23", L"100"},
      {"code read from a reworked field", L"1,a, 5,1.00,2.00,,", L" 5", L"100"},
      {"code 12.5 rounds to even", L"1,a,12.5,1.00,2.00,,", L"12", L"100"},
      {"code not in L8.txt", L"1,a,77,1.00,2.00,,", L"", L"100"},
      {"bottom 0", L"1,a,5,1.00,0,,", L" 5", L"   "},
      {"bottom not given", L"1,a,5,1.00,   ,,", L" 5", L"   "},
      {"0.10 to 0.30", L"1,a,5,   0.10,   0.30,,", L" 5", L"20"},
      {"2.00 to 1.50", L"1,a,5,2.00,1.50,,", L" 5", L"-50"},
      {"1.20 to 1.50", L"1,a,5,1.20,1.50,,", L" 5", L"30"},
  };
  // Each case overwrites N7.TXT and reruns. Codes appear right-aligned in two characters (5 as "
  // 5", 123 as "23"), and a code missing from L8.txt leaves both code fields empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs_.PutFile(kN7, EncodeCp932(c.record + L"\r\n"));
    BuildX7(*run_);
    auto fields = FirstLineFields(fs_.Content(kX7));
    ASSERT_EQ(fields.size(), 68u);
    EXPECT_EQ(fields[7], c.thickness);
    EXPECT_EQ(fields[8], c.code);
    EXPECT_EQ(fields[9], c.code);
  }
}

// Subtraction works on the decimal digits: 100000000000000000000.01 minus 99999999999999999999 is
// 1.01, giving 101. Anything past hundredths is cut toward zero, so 0.005 gives 0 and -50.5 gives
// -50. Leading blanks are skipped and trailing text is ignored, so 12.5 minus 0.10 gives 1240.
// Empty or non-numeric text counts as 0.
TEST(ThicknessTextTest, ComputesOnTheDecimalTexts) {
  const struct {
    std::wstring top, bottom, thickness;
  } cases[] = {
      {L"0.10", L"0.30", L"20"},   {L"2.00", L"1.50", L"-50"},   {L"1.20", L"1.50", L"30"},
      // Binary floating point makes these 69 and 28.
      {L"0.7", L"1.4", L"70"},     {L"0.29", L"0.58", L"29"},
      {L"0.1", L"0.35", L"25"},    {L"1.5", L"1.505", L"0"},     {L"1.505", L"1.5", L"0"},
      {L"2.005", L"1.50", L"-50"}, {L"-1", L"1", L"200"},        {L"1", L"-1", L"-200"},
      {L"   0.10", L"  12.5 m", L"1240"}, {L"", L"1.234", L"123"}, {L"abc", L"+2", L"200"},
      {L"1.20", L"1.20", L"0"},    {L"99999999999999999999", L"100000000000000000000.01", L"101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThicknessText(c.top, c.bottom), c.thickness)
        << ToUtf8(c.top) << " to " << ToUtf8(c.bottom);
  }
}

// With 150 codes loaded, code 150 still finds its name n150 in field 29, and its code field shows
// the last two characters, 50.
TEST_F(X7Test, L8HasNoFixedCapacity) {
  std::wstring known;
  for (int code = 1; code <= 150; ++code) known += std::to_wstring(code) + L",n" + std::to_wstring(code) + L",\r\n";
  fs_.PutFile(kL8, EncodeCp932(known));
  fs_.PutFile(kN7, "1,a,150,1,2,,\r\n");
  BuildX7(*run_);
  auto fields = FirstLineFields(fs_.Content(kX7));
  EXPECT_EQ(fields.at(8), L"50");
  EXPECT_EQ(fields.at(28), L"n150");
}

// Runs that share kept tables (the borings of a batch) read L8.txt again once
// it changed, and a changed L8.txt cut short stops the run as it would alone.
TEST_F(X7Test, KeptL8FollowsItsFile) {
  // Setting tables lets BuildX7 keep L8.txt between runs, yet the second run must see the
  // rewritten file and its name 砂礫 for code 10.
  TableCache tables;
  run_->tables = &tables;
  fs_.PutFile(kN7, "1,a,10,1,2,,\r\n");
  BuildX7(*run_);
  EXPECT_EQ(FirstLineFields(fs_.Content(kX7)).at(28), L"砂");
  fs_.PutFile(kL8, test::Lines({L"10,砂礫,x"}));
  BuildX7(*run_);
  EXPECT_EQ(FirstLineFields(fs_.Content(kX7)).at(28), L"砂礫");
  // The trailing line "11" has no name field, so the changed table is read again and fails as a
  // short record.
  fs_.PutFile(kL8, "10,砂礫,x\r\n11");
  EXPECT_THROW(BuildX7(*run_), FileError);
}

TEST_F(X7Test, WithoutDataOrSettingNothingIsWritten) {
  // No N7.txt, or an empty one: it is not left behind.
  BuildX7(*run_);
  // With no N7.TXT, none is created.
  EXPECT_FALSE(fs_.Content(kN7));
  fs_.PutFile(kN7, "");
  BuildX7(*run_);
  // An empty N7.TXT is removed, and no X7.txt appears.
  EXPECT_FALSE(fs_.Content(kN7));
  EXPECT_FALSE(fs_.Content(kX7));
  // A section with no folder line, an empty file and no file at all each leave X7.txt unwritten
  // and N7.TXT exactly as it was.
  for (const char* ini : std::initializer_list<const char*>{"[PATDAT]\r\n", "", nullptr}) {
    SCOPED_TRACE(ini ? ini : "no Patdat.ini");
    if (ini) fs_.PutFile(kPatdatIni, ini);
    else fs_.DeleteFile(kPatdatIni);
    fs_.PutFile(kN7, "1,a,5,1,2,,\r\n");
    BuildX7(*run_);
    EXPECT_FALSE(fs_.Content(kX7));
    EXPECT_EQ(fs_.Content(kN7), "1,a,5,1,2,,\r\n");
  }
}

TEST_F(X7Test, MissingTableAndShortRecordsStopTheRun) {
  const struct {
    const char* name;
    std::wstring path;
    std::optional<std::string> content;
    long record;
  } cases[] = {
      {"no L8.txt", kL8, std::nullopt, 0},
      {"L8.txt cut short", kL8, "5,a,x\r\n10,b", 2},
      {"an N7 record of 6 fields", kN7, "1,a,5,1,2,,\r\n2,b,5,2,3,x\r\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs_.PutFile(kL8, "5,a,x\r\n");
    fs_.PutFile(kN7, "1,a,5,1,2,,\r\n");
    if (c.content) fs_.PutFile(c.path, *c.content);
    else fs_.DeleteFile(c.path);
    try {
      BuildX7(*run_);
      ADD_FAILURE() << "no failure";
    } catch (const FileError& error) {
      // A missing file reports record 0. A short record reports its 1-based line, which is the
      // second line in both short cases.
      EXPECT_EQ(error.reason(), c.content ? FailureReason::kShortRecord : FailureReason::kMissing);
      EXPECT_EQ(error.record(), c.record);
    }
  }
}

}  // namespace
}  // namespace mobu
