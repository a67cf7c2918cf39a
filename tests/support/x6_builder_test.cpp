/*
 * Tests BuildX6, which merges the layer records of D40.txt and G40.txt by depth into X6.txt lines
 * of 68 fields: eight head fields, then 20 property code columns, 20 property text columns and 20
 * flag columns. A '1' at position p of a record's eighth field picks property p of a 15-record
 * table: L9.txt for D40 records and L22.txt for G40 records, both found in the folder that
 * Patdat.ini names. The first L100.txt record whose text holds that property's text gives the
 * code. The codes found are sorted into columns, and L23.txt gives a name for each record's soil
 * code. The fixture builds these tables in memory, and each test changes one input and reads
 * X6.txt back through Lines and SplitLine.
 */
#include "support/x6_builder.h"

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

// The two sources and the merged table lie in the run's output folder.
constexpr wchar_t kD40[] = L"D:\\OUT\\D40.txt";
constexpr wchar_t kG40[] = L"D:\\OUT\\G40.txt";
constexpr wchar_t kX6[] = L"D:\\OUT\\X6.txt";
// The settings file sits on drive C, which is why the fixture's file system has drives C and D.
constexpr wchar_t kPatdatIni[] = L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini";

// Fifteen records of a property table: position p has the text prefix and
// the p-th capital letter (dA, dB, ...).
std::string PropertyTable(const std::wstring& prefix) {
  // A property table needs 15 records: an L22.txt of 14 records fails at record 15.
  std::wstring text;
  for (int p = 0; p < 15; ++p) {
    // For the prefix "d" this gives "1,dA" up to "15,dO".
    text += std::to_wstring(p + 1) + L"," + prefix + static_cast<wchar_t>(L'A' + p) + L"\r\n";
  }
  return EncodeCp932(text);
}

struct Column {
  int c;                 // 1 to 20
  std::wstring code;     // field 8 + c
  std::wstring text;     // field 28 + c
};

// A line of X6.txt: fields 1 to 8 as given, then the property columns, every
// other column empty (nine blanks in its last field).
std::wstring Row(const std::wstring& head, std::initializer_list<Column> columns) {
  // Fields 9 to 68 sit at tail indexes 0 to 59: codes at c-1, texts at 20+c-1 and flags at 40+c-1.
  // A used column has "        1" in its flag field; an empty one has nine blanks.
  std::array<std::wstring, 60> tail;
  for (int c = 0; c < 20; ++c) tail[40 + c] = L"         ";
  for (const auto& column : columns) {
    tail[column.c - 1] = column.code;
    tail[20 + column.c - 1] = column.text;
    tail[40 + column.c - 1] = L"        1";
  }
  std::wstring line = head;
  for (const auto& field : tail) line += L"," + field;
  return line;
}

// The fields of a line, field 1 at index 0.
std::vector<std::wstring> SplitLine(const std::wstring& line) {
  // Starting with one empty field makes an empty line one field and "a," two fields, which matches
  // how the 68 fields are counted.
  std::vector<std::wstring> fields(1);
  for (wchar_t ch : line) {
    if (ch == L',') fields.emplace_back();
    else fields.back() += ch;
  }
  return fields;
}

std::wstring AlignedCode(int code) {
  // Codes are right aligned in two columns: 3 gives " 3" and 12 gives "12".
  return (code < 10 ? L" " : L"") + std::to_wstring(code);
}

class X6Test : public ::testing::Test {
 protected:
  X6Test() : fs_(L"CD"), run_(fs_, L"D:\\PAT\\", L"D:\\OUT\\") {
    fs_.PutFolder(L"D:\\OUT");
    PutTables();
  }

  // The settings file and every table, as most tests want them.
  void PutTables() {
    fs_.PutFile(kPatdatIni, "[PATDAT]\r\nD:\\LT\\\r\n");
    fs_.PutFile(L"D:\\LT\\L9.txt", PropertyTable(L"d"));
    fs_.PutFile(L"D:\\LT\\L22.txt", PropertyTable(L"g"));
    fs_.PutFile(L"D:\\PAT\\L100.txt",
                test::Lines({L"1,粘土dA", L"2,gA砂", L"3,dBgB", L"4,\"dC,含水比\""}));
    // L23 gives names to codes 1, 2 and 12, and none to any other code, such as 7 or 99.
    fs_.PutFile(L"D:\\PAT\\L23.txt", test::Lines({L"1,砂,a,b", L"2,粘土,a,b", L"12,礫,x,y"}));
  }

  std::vector<std::wstring> Lines() {
    auto bytes = fs_.Content(kX6);
    EXPECT_TRUE(bytes) << "no X6.txt";
    std::vector<std::wstring> lines;
    if (!bytes) return lines;
    std::wstring text = DecodeCp932(*bytes);
    // Each line is expected to end with CR LF.
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find(L"\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(X6Test, MergesBothFilesByDepthWithSharedPropertyColumns) {
  // D40 record 2 is at depth 5.0 and comes last; its flags "  001  " lose their blanks and pick
  // position 3, which gives code 4. G40 record 2 has empty fields 5 to 7, written as 0.00 and 0,
  // and code 99, which has no name in L23.
  fs_.PutFile(kD40, test::Lines({L"1,粘土,1,1.0,2.5,12,3,1", L"2,砂,2,5.0,1,0,0,\"  001  \""}));
  fs_.PutFile(kG40, test::Lines({L"1,礫,12,2.0,0.5,1.5,7,11", L"2,シルト,99,3.0,,,,0"}));
  BuildX6(*run_);
  // Codes found: 1 (D40 position 1), 4 (D40 position 3), 2 and 3 (G40
  // positions 1 and 2); sorted they make the columns 1, 2, 3, 4.
  EXPECT_EQ(fs_.Content(kX6),
            test::Lines({Row(L"  1,粘土,1,砂,   1.00,   2.50, 12,  3", {{1, L" 1", L"粘土dA"}}),
                  Row(L"  2,礫,12,礫,   2.00,   0.50,1.5,  7",
                      {{2, L" 2", L"gA砂"}, {3, L" 3", L"dBgB"}}),
                  Row(L"  3,シルト,99,,   3.00,   0.00,  0,  0", {}),
                  Row(L"  4,砂,2,粘土,   5.00,   1.00,  0,  0", {{4, L" 4", L"dC,含水比"}})}));
  EXPECT_TRUE(fs_.Content(kD40));  // the sources stay
  EXPECT_TRUE(fs_.Content(kG40));
}

TEST_F(X6Test, OrdersByDepthWithD40FirstAtAnEqualDepth) {
  const struct {
    const char* name;
    std::vector<std::wstring> d40, g40;
    std::vector<std::wstring> order;  // field 2 of each line
  } cases[] = {
      {"equal depth in both files", {L"1,d1,1,1.0,0,0,0,", L"2,d2,1,2.0,0,0,0,"},
       {L"1,g2,1,2.0,0,0,0,"}, {L"d1", L"d2", L"g2"}},
      {"equal depth written with different texts", {L"1,d,1,2,0,0,0,"}, {L"1,g,1,2.00,0,0,0,"},
       {L"d", L"g"}},
      // A record whose depth does not ascend waits for ever, and so does
      // every later record of its file.
      {"a record that does not ascend", {L"1,d1,1,1.0,0,0,0,", L"2,d4,1,4.0,0,0,0,",
                                         L"3,d2,1,2.0,0,0,0,", L"4,d6,1,6.0,0,0,0,"},
       {L"1,g3,1,3.0,0,0,0,", L"2,g5,1,5.0,0,0,0,"}, {L"d1", L"g3", L"d4", L"g5"}},
      {"a repeated depth in one file", {L"1,a,1,1.0,0,0,0,", L"2,b,1,1.0,0,0,0,",
                                        L"3,c,1,0.5,0,0,0,"},
       {L"1,g,1,1.0,0,0,0,"}, {L"a", L"g"}},
      {"a first record deeper than the next", {}, {L"1,g1,1,1.0,0,0,0,", L"2,g2,1,0.5,0,0,0,"},
       {L"g1"}},
      {"only G40", {}, {L"1,g1,1,0.5,0,0,0,", L"2,g2,1,1.0,0,0,0,"}, {L"g1", L"g2"}},
  };
  // A file stops at its first record whose depth does not rise above the record before it. d2
  // after d4 ends D40 before d6, and b, equal to a, ends it before c.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring d40, g40;
    for (const auto& line : c.d40) d40 += line + L"\r\n";
    for (const auto& line : c.g40) g40 += line + L"\r\n";
    fs_.PutFile(kD40, EncodeCp932(d40));
    fs_.PutFile(kG40, EncodeCp932(g40));
    BuildX6(*run_);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), c.order.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto fields = SplitLine(lines[i]);
      ASSERT_EQ(fields.size(), 68u);
      // Line numbers are right aligned in three columns.
      EXPECT_EQ(fields[0], std::wstring(i < 9 ? L"  " : L" ") + std::to_wstring(i + 1));
      EXPECT_EQ(fields[1], c.order[i]);
    }
  }
}

TEST_F(X6Test, FlagStringsAndPropertyTexts) {
  const struct {
    const char* name;
    std::wstring flags;
    std::vector<std::wstring> codes;  // the record's code fields, in column order
  } cases[] = {
      {"one flag", L"1", {L" 1"}},
      {"blanks around the flags", L"\"  1  \"", {L" 1"}},
      {"two positions", L"11", {L" 1", L" 3"}},
      {"any other character is no flag", L"x1", {L" 3"}},
      {"a sixteenth character is ignored", L"0000000000000001", {}},
      {"no flags", L"", {}},
      {"a position whose text no numbered property holds", L"0001", {}},
  };
  // Each case is one D40 record at depth 1.5. "11" picks dA (code 1) and dB (code 3), and "x1"
  // picks only dB. "0001" picks dD, which no L100 text holds. A sixteenth flag falls past the 15
  // positions.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs_.PutFile(kD40, EncodeCp932(L"1,x,1,1.5,0,0,0," + c.flags + L"\r\n"));
    BuildX6(*run_);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    auto fields = SplitLine(lines[0]);
    ASSERT_EQ(fields.size(), 68u);
    for (std::size_t k = 0; k < 20; ++k) {
      bool has = k < c.codes.size();
      // Columns are filled in sorted code order, so a record's k-th code stands at field 9+k.
      EXPECT_EQ(fields[8 + k], has ? c.codes[k] : L"") << "field " << 9 + k;
      EXPECT_EQ(fields[48 + k], has ? L"        1" : L"         ") << "field " << 49 + k;
      EXPECT_EQ(fields[28 + k].empty(), !has) << "field " << 29 + k;
    }
  }
}

TEST_F(X6Test, AnEmptyPropertyTextTakesTheFirstNumberedProperty) {
  // Position 2 of L22 has an empty text, and every L100 text holds an empty text, so the first
  // record, code 1, is taken.
  fs_.PutFile(L"D:\\LT\\L22.txt", test::Lines({L"1,gA", L"2,", L"3,gC", L"4,", L"5,", L"6,", L"7,",
                                        L"8,", L"9,", L"10,", L"11,", L"12,", L"13,", L"14,",
                                        L"15,"}));
  // The flags "01" pick position 2.
  fs_.PutFile(kG40, test::Lines({L"1,x,1,1.0,0,0,0,01"}));
  BuildX6(*run_);
  auto fields = SplitLine(Lines().at(0));
  EXPECT_EQ(fields[8], L" 1");
  EXPECT_EQ(fields[28], L"粘土dA");
}

TEST_F(X6Test, OnlyTheFirstTwentyCodesFoundGetColumns) {
  // Codes 1 to 15 stand for D40 positions 1 to 15, 16 to 30 for G40's.
  std::wstring numbered;
  for (int j = 1; j <= 30; ++j) {
    numbered += std::to_wstring(j) + (j <= 15 ? L",d" : L",g") +
                static_cast<wchar_t>(L'A' + (j - 1) % 15) + L"\r\n";
  }
  fs_.PutFile(L"D:\\PAT\\L100.txt", EncodeCp932(numbered));
  // D40 first (codes 6 to 15, then 1 to 5), then G40 (16 to 20 fit).
  fs_.PutFile(kD40, test::Lines({L"1,a,1,1.0,0,0,0,000001111111111", L"2,b,1,3.0,0,0,0,11111"}));
  fs_.PutFile(kG40, test::Lines({L"1,c,1,2.0,0,0,0,111111111111111"}));
  // Codes are gathered from D40 first (6 to 15, then 1 to 5) and then from G40, where only 16 to
  // 20 still fit and 21 to 30 get no column. Sorted, the 20 codes put code c in column c.
  BuildX6(*run_);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // lines[1] is the G40 record, whose depth 2.0 lies between D40's 1.0 and 3.0.
  auto g40 = SplitLine(lines[1]);
  for (int c = 1; c <= 20; ++c) {
    EXPECT_EQ(g40[7 + c], c >= 16 ? AlignedCode(c) : L"") << "column " << c;
  }
  auto second = SplitLine(lines[2]);
  for (int c = 1; c <= 20; ++c) {
    EXPECT_EQ(second[7 + c], c <= 5 ? AlignedCode(c) : L"") << "column " << c;
    EXPECT_EQ(second[27 + c], c <= 5 ? std::wstring(L"d") + static_cast<wchar_t>(L'A' + c - 1) : L"");
  }
}

TEST_F(X6Test, CodeOneHundredAndTheThousandthRecord) {
  std::wstring numbered;
  for (int j = 1; j <= 99; ++j) numbered += std::to_wstring(j) + L",n\r\n";
  fs_.PutFile(L"D:\\PAT\\L100.txt", EncodeCp932(numbered + L"100,dA\r\n"));
  std::wstring records;
  for (int i = 1; i <= 1001; ++i) records += L"1,x,1," + std::to_wstring(i) + L",0,0,0,1\r\n";
  fs_.PutFile(kD40, EncodeCp932(records));
  BuildX6(*run_);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(SplitLine(lines[998])[0], L"999");
  EXPECT_EQ(SplitLine(lines[999])[0], L"000");
  EXPECT_EQ(SplitLine(lines[1000])[0], L"001");
  auto fields = SplitLine(lines[0]);
  // Code 100, found through dA, keeps its last two digits in the two-column code field.
  EXPECT_EQ(fields[8], L"00");
  EXPECT_EQ(fields[28], L"dA");
}

TEST_F(X6Test, NumberFields) {
  const struct {
    std::wstring field4, field5, field6, field7;
    std::wstring depth, value, number6, number7;
  } cases[] = {
      {L"3", L"0.5", L"12", L"1.5", L"   3.00", L"   0.50", L" 12", L"1.5"},
      {L"12.345", L"-0.05", L"", L"abc", L"  12.34", L"  -0.05", L"  0", L"  0"},
      {L" 12.5 ", L"12345.6", L"-3", L"1234", L"  12.50", L"2345.60", L" -3", L"234"},
  };
  // Fields 4 to 7 of a record become fields 5 to 8. Depth and value are given four integer and two
  // decimal columns, with decimals cut and the integer part cut on the left ("12345.6" gives
  // "2345.60"). The other two fields are right aligned in three columns and keep their last three
  // characters ("1234" gives "234"), and empty or non-numeric text gives 0.
  for (const auto& c : cases) {
    // The trace names each case by the length of its depth text.
    SCOPED_TRACE(testing::Message() << c.field4.size());
    fs_.PutFile(kD40, EncodeCp932(L"1,x,2," + c.field4 + L"," + c.field5 + L"," + c.field6 +
                                  L"," + c.field7 + L",\r\n"));
    BuildX6(*run_);
    auto fields = SplitLine(Lines().at(0));
    EXPECT_EQ(fields[4], c.depth);
    EXPECT_EQ(fields[5], c.value);
    EXPECT_EQ(fields[6], c.number6);
    EXPECT_EQ(fields[7], c.number7);
  }
}

// Runs that share kept tables (the borings of a batch) read a property
// table again once it changed.
TEST_F(X6Test, KeptPropertyTablesFollowTheirFiles) {
  struct Case {
    const wchar_t* table;
    std::string changed;
    Column column;  // of the record after the change
  };
  const Case cases[] = {
      {L"D:\\PAT\\L100.txt", test::Lines({L"1,シルトdA"}), {1, L" 1", L"シルトdA"}},
      {L"D:\\LT\\L9.txt", PropertyTable(L"g"), {1, L" 2", L"gA砂"}},
  };
  // A TableCache set on the run keeps tables between builds. After L100 changes, "dA" is held by
  // "シルトdA". After L9 changes, position 1 reads "gA", which is held by code 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.table));
    // PutTables puts back the table that the previous case changed.
    PutTables();
    // Each case gets a fresh cache, so its first build reads the tables from their files.
    TableCache tables;
    run_->tables = &tables;
    fs_.PutFile(kD40, test::Lines({L"1,粘土,1,1.0,2.5,12,3,1"}));
    BuildX6(*run_);
    const std::wstring head = L"  1,粘土,1,砂,   1.00,   2.50, 12,  3";
    EXPECT_EQ(Lines(), std::vector<std::wstring>{Row(head, {{1, L" 1", L"粘土dA"}})});
    fs_.PutFile(c.table, c.changed);
    BuildX6(*run_);
    EXPECT_EQ(Lines(), std::vector<std::wstring>{Row(head, {c.column})});
  }
}

TEST_F(X6Test, ACodeWithoutANameGetsAnEmptyNameField) {
  fs_.PutFile(kD40, test::Lines({L"1,a,12,1.0,0,0,0,", L"2,b,7,2.0,0,0,0,", L"3,c,\" 2.0\",3.0,0,0,0,"}));
  // Code 12 has a name in L23 and code 7 has none. Field 3 " 2.0" is written out as given but
  // still finds the name of code 2.
  BuildX6(*run_);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(SplitLine(lines[0])[3], L"礫");
  EXPECT_EQ(SplitLine(lines[1])[3], L"");
  EXPECT_EQ(SplitLine(lines[2])[2], L" 2.0");
  EXPECT_EQ(SplitLine(lines[2])[3], L"粘土");
}

TEST_F(X6Test, FilesWithoutDataAreDeleted) {
  const struct {
    const char* name;
    std::optional<std::string> d40, g40;
    bool d40_after, g40_after, table;
  } cases[] = {
      {"neither file", std::nullopt, std::nullopt, false, false, false},
      {"both empty", "", "", false, false, false},
      {"D40 only", "1,a,1,1.0,0,0,0,\r\n", std::nullopt, true, false, true},
      {"G40 only, D40 empty", "", "1,a,1,1.0,0,0,0,\r\n", false, true, true},
      {"blank lines only", "\r\n  \r\n", std::nullopt, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every file is removed first, so each case starts with only the sources it gives.
    for (auto path : {kD40, kG40, kX6}) {
      if (fs_.Content(path)) fs_.DeleteFile(path);
    }
    if (c.d40) fs_.PutFile(kD40, *c.d40);
    if (c.g40) fs_.PutFile(kG40, *c.g40);
    // Missing and empty sources leave no file behind. X6.txt is written only when a source has
    // bytes, and a source of blank lines stays.
    BuildX6(*run_);
    EXPECT_EQ(fs_.Content(kD40).has_value(), c.d40_after);
    EXPECT_EQ(fs_.Content(kG40).has_value(), c.g40_after);
    EXPECT_EQ(fs_.Content(kX6).has_value(), c.table);
  }
  EXPECT_EQ(fs_.Content(kX6), "");  // a file of blank lines holds no records
}

TEST_F(X6Test, WithoutAPatdatIniFolderNothingIsWritten) {
  for (const char* ini : std::initializer_list<const char*>{"", "[PATDAT]\r\n", "[PATDAT]\r\n   \r\n", nullptr}) {
    SCOPED_TRACE(ini ? ini : "no Patdat.ini");
    // An empty Patdat.ini, one with only its section line, one with a blank folder line, or none
    // at all: each gives no X6.txt, and the settings file is neither made nor removed.
    if (ini) fs_.PutFile(kPatdatIni, ini);
    else fs_.DeleteFile(kPatdatIni);
    fs_.PutFile(kD40, "1,a,1,1.0,0,0,0,\r\n");
    BuildX6(*run_);
    EXPECT_FALSE(fs_.Content(kX6));
    EXPECT_TRUE(fs_.Content(kD40));
    EXPECT_EQ(fs_.Content(kG40), "");  // the presence test's empty file stays
    EXPECT_EQ(fs_.Content(kPatdatIni).has_value(), ini != nullptr);
  }
}

TEST_F(X6Test, MissingTablesAndShortRecordsStopTheRun) {
  const struct {
    const char* name;
    std::wstring path;
    std::optional<std::string> content;  // nothing: the file is removed
    std::wstring failing_path;
    FailureReason reason;
    long record;
  } cases[] = {
      {"no L9.txt", L"D:\\LT\\L9.txt", std::nullopt, L"D:\\LT\\L9.txt", FailureReason::kMissing, 0},
      {"no L100.txt", L"D:\\PAT\\L100.txt", std::nullopt, L"D:\\PAT\\L100.txt",
       FailureReason::kMissing, 0},
      {"no L23.txt", L"D:\\PAT\\L23.txt", std::nullopt, L"D:\\PAT\\L23.txt",
       FailureReason::kMissing, 0},
      {"L22.txt of 14 records", L"D:\\LT\\L22.txt",
       "1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n7,g\r\n8,h\r\n9,i\r\n10,j\r\n11,k\r\n12,l\r\n"
       "13,m\r\n14,n\r\n",
       L"D:\\LT\\L22.txt", FailureReason::kShortRecord, 15},
      {"L100.txt cut short", L"D:\\PAT\\L100.txt", "1,a\r\n2", L"D:\\PAT\\L100.txt",
       FailureReason::kShortRecord, 2},
      {"a layer record of 7 fields", kD40, "1,a,1,1.0,0,0,0,\r\n2,b,1,2.0,0,0,0\r\n", kD40,
       FailureReason::kShortRecord, 2},
  };
  // Each case restores the tables, then removes or shortens one of them. A missing file is
  // reported with record 0, and a short one with the 1-based number of the record that lacks
  // fields.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutTables();
    fs_.PutFile(kD40, "1,a,1,1.0,0,0,0,\r\n");
    if (c.content) fs_.PutFile(c.path, *c.content);
    else fs_.DeleteFile(c.path);
    try {
      BuildX6(*run_);
      ADD_FAILURE() << "no failure";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.failing_path);
      EXPECT_EQ(error.reason(), c.reason);
      EXPECT_EQ(error.record(), c.record);
    }
  }
}

TEST_F(X6Test, AnL23CutShortStopsTheTableAtTheFirstCodeItDoesNotReach) {
  const struct {
    const char* name;
    std::vector<std::wstring> codes;  // field 3 of the records, depths ascending
    std::size_t lines;                // lines written before the table stops
    bool fails;
  } cases[] = {
      {"every code found before the cut", {L"1", L" 1.0", L"1"}, 3, false},
      {"a code of the record cut short", {L"1", L"1", L"2", L"1"}, 2, true},
      {"a code the table does not hold", {L"7", L"1"}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (fs_.Content(kX6)) fs_.DeleteFile(kX6);
    // The second L23 record has two fields and no line end. L23 is read only as far as a code
    // needs, so code 1, even written as " 1.0", never reaches the cut. Code 2 reaches it and stops
    // the build after two lines, and code 7, which L23 lacks, stops it before any line.
    fs_.PutFile(L"D:\\PAT\\L23.txt", "1,sand,a,b\r\n2,clay");
    std::wstring records;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      records += L"1,x," + c.codes[i] + L"," + std::to_wstring(i + 1) + L",0,0,0,\r\n";
    }
    fs_.PutFile(kD40, EncodeCp932(records));
    bool failed = false;
    try {
      BuildX6(*run_);
    } catch (const FileError& error) {
      failed = true;
      EXPECT_EQ(error.path(), L"D:\\PAT\\L23.txt");
      EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
      EXPECT_EQ(error.record(), 2);
    }
    EXPECT_EQ(failed, c.fails);
    auto lines = Lines();
    // X6.txt keeps the lines written before the failure, each named from L23's first record.
    ASSERT_EQ(lines.size(), c.lines);
    for (const auto& line : lines) EXPECT_EQ(SplitLine(line).at(3), L"sand");
  }
}

TEST(SortedDistinctTest, SortsAndKeepsEachValueOnce) {
  const struct {
    std::vector<float> values, distinct;
  } cases[] = {
      {{}, {}},
      {{2.5f}, {2.5f}},
      {{5, 1, 3, 1, 5, 2}, {1, 2, 3, 5}},
      {{-1, 0, -1}, {-1, 0}},
      {{0.1f, 0.1f, 0.10000001f}, {0.1f, 0.10000001f}},  // equal as floats, not as texts
  };
  // Values are compared as floats: two 0.1f keep one, and 0.10000001f is expected to stay a
  // separate value.
  for (const auto& c : cases) {
    EXPECT_EQ(SortedDistinct(c.values), c.distinct);
  }
}

}  // namespace
}  // namespace mobu
