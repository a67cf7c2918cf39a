/*
 * Checks ConvertTitleFiles, which reads the destination's TITL1.TXT and TITL2.TXT and writes
 * titl01.txt and titl02.txt. Each output line is one source line, or two joined, trimmed,
 * right-aligned and cut on the left to a fixed width. Three TITL1.TXT lines are codes: each is
 * looked up in the L1, L2 or L3 table of the table folder, and the resulting name is written after
 * the code it is registered under. The fixture's TestRun ties the memory file system to the table
 * folder and the destination. Sources and tables are put as raw bytes, and results are read back
 * line by line.
 */
#include "run/title_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "test_run.h"

namespace mobu::title_files_test {
namespace {

constexpr wchar_t kFolder[] = L"D:\\OUT\\B-1\\";
constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";

// Lines joined as written: each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// n empty lines.
std::vector<std::string> Empty(std::size_t n) { return std::vector<std::string>(n); }

// Concat lays part lists end to end, so a source can be written as empty lines up to the line
// under test, followed by its values.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class TitleFilesTest : public ::testing::Test {
 protected:
  // Both folders exist but start empty, so each test puts only the files it needs.
  TitleFilesTest() : fs_(L"D"), run_(fs_, kPatdat, kFolder) {
    fs_.PutFolder(kFolder);
    fs_.PutFolder(kPatdat);
  }

  void PutDest(const wchar_t* name, const std::string& bytes) {
    fs_.PutFile(std::wstring(kFolder) + name, bytes);
  }
  void PutTable(const wchar_t* name, const std::string& bytes) {
    fs_.PutFile(std::wstring(kPatdat) + name, bytes);
  }
  std::optional<std::string> Dest(const wchar_t* name) {
    return fs_.Content(std::wstring(kFolder) + name);
  }
  std::optional<std::string> Table(const wchar_t* name) {
    return fs_.Content(std::wstring(kPatdat) + name);
  }
  // Line n (from 1) of a written file.
  std::string LineOf(const wchar_t* name, std::size_t n) {
    std::string bytes = Dest(name).value_or("");
    std::size_t start = 0;
    // Each pass skips past one CR LF, so start lands on line n. The line then ends at the next CR
    // LF, or at the end of the bytes for a last line without one.
    for (std::size_t i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
    return bytes.substr(start, bytes.find("\r\n", start) - start);
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

// titl01.txt of title files that hold nothing: blanks of the widths only.
const std::string kEmptyTitl01 = Lines({"", "", "", "    ", "  ", "  ", "    ", "  ", "  ", "",
                                        "   ", "  ", "     ", "   ", "  ", "     ", "", "", "",
                                        "", "", "", ""});

// titl02.txt when no title value has a name or a code.
const std::string kEmptyTitl02 =
    Lines(Concat({Empty(16), {"  ", "        "}, Empty(2), {" ", "    "}, Empty(8), {" ", ""},
                  Empty(7), {"           ", ""}}));

// With no title files, every line is empty. The empty code lines find no entry whether the tables
// are missing or hold only code 1, and the tables stay as they were.
TEST_F(TitleFilesTest, TitleFilesThatAreAbsentGiveBlanksOfTheWidths) {
  struct Case {
    const char* name;
    std::optional<std::string> tables;  // nothing: no tables at all
  };
  const Case cases[] = {{"no tables", std::nullopt}, {"tables without a code 0", "1,A\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.tables) {
      for (const wchar_t* table : {L"L1.txt", L"L2.txt", L"L3.txt"}) PutTable(table, *c.tables);
    }
    // The second case runs on the files the first pass left, so the empty TITL1.TXT and TITL2.TXT
    // it finds must give the same blanks.
    ConvertTitleFiles(*run_);
    EXPECT_EQ(Dest(L"titl01.txt"), kEmptyTitl01);
    EXPECT_EQ(Dest(L"titl02.txt"), kEmptyTitl02);
    // The presence test leaves empty title files; blank names are never added.
    EXPECT_EQ(Dest(L"TITL1.TXT"), "");
    EXPECT_EQ(Dest(L"TITL2.TXT"), "");
    for (const wchar_t* table : {L"L1.txt", L"L2.txt", L"L3.txt"}) EXPECT_EQ(Table(table), c.tables);
  }
}

TEST_F(TitleFilesTest, RearrangesEveryTitleLine) {
  PutDest(L"TITL1.TXT",
          Lines({"ABC   ", "   DEF", "\x95\x5c\x91\xe8", "L4", "L5", "SIX ", "  SEVEN", "L8",
                 "2024", "5", "123", "  24 ", "7", "", "5", "L16", "12", "L18", "L19", "L20  ",
                 "L21", "L22", "L23", "L24", "  L25", "4", "L27", "L28", "L29", "L30"}));
  PutDest(L"TITL2.TXT",
          Lines({"T2A", " T2B", "T2-3", "T2-4", "35", "40", "12.3", "139", "46", "123.456",
                 "T2-11", "T2-12", "T2-13", "T2-14", "T2-15", "T2-16"}));
  PutTable(L"L1.txt", "3,ABC\r\n5,DEF\r\n");
  PutTable(L"L2.txt", "1,X\r\n3,Y\r\n");
  PutTable(L"L3.txt", "12,XY\r\n");

  ConvertTitleFiles(*run_);

  EXPECT_EQ(Dest(L"titl01.txt"),
            Lines({"ABCDEF", "L4", "\x95\x5c\x91\xe8", "2024", " 5", "23", "  24", " 7", "  ",
                   "SIXSEVEN", " 35", "40", " 12.3", "139", "46", "3.456", "T2AT2B", "T2-3",
                   "T2-4", "T2-15", "", "L19", "L20"}));
  EXPECT_EQ(Dest(L"titl02.txt"),
            Lines(Concat({{"L5"}, Empty(13),
                          {"L23", "L22", "5", "DEF     ", "L16", "T2-11", "12", "XY  ", "L18", "",
                           "T2-12", "T2-13", "T2-14", "", "L24", "  L25", "4", "4"},
                          Empty(7), {"           ", ""}})));
  EXPECT_EQ(Table(L"L1.txt"), "3,ABC\r\n5,DEF\r\n");
  EXPECT_EQ(Table(L"L2.txt"), "1,X\r\n3,Y\r\n4,4\r\n");  // the code kept as a name is added
  EXPECT_EQ(Table(L"L3.txt"), "12,XY\r\n");
  // The sources stay as they were.
  EXPECT_EQ(Dest(L"TITL2.TXT")->substr(0, 5), "T2A\r\n");
}

TEST_F(TitleFilesTest, ValuesAreRightAlignedAndCutOnTheLeft) {
  struct Case {
    const char* t1_line9;
    const char* t2_line7;
    const char* titl01_line4;
    const char* titl01_line13;
  };
  // The third case cuts 202406 to its last four characters, 2406, and trims 1 before
  // right-aligning it to width five. The fourth shows that blanks and an empty line both give
  // blanks of the full width.
  const Case cases[] = {
      {"2024", "12.3", "2024", " 12.3"},
      {"24", "123.456", "  24", "3.456"},
      {"202406", "  1  ", "2406", "    1"},
      {"   ", "", "    ", "     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t1_line9);
    PutDest(L"TITL1.TXT", Lines(Concat({Empty(8), {c.t1_line9}})));
    PutDest(L"TITL2.TXT", Lines(Concat({Empty(6), {c.t2_line7}})));
    ConvertTitleFiles(*run_);
    EXPECT_EQ(LineOf(L"titl01.txt", 4), c.titl01_line4);
    EXPECT_EQ(LineOf(L"titl01.txt", 13), c.titl01_line13);
  }
}

TEST_F(TitleFilesTest, LinesEndInAnyFormAndTheLastNeedsNoLineEnd) {
  // Lines 1 to 4: "A  ", "" (joined to line 1), "C", "D".
  PutDest(L"TITL1.TXT", "A  \n\rC\r\nD");
  ConvertTitleFiles(*run_);
  EXPECT_EQ(LineOf(L"titl01.txt", 1), "A");
  EXPECT_EQ(LineOf(L"titl01.txt", 2), "D");
  EXPECT_EQ(LineOf(L"titl01.txt", 3), "C");
}

TEST_F(TitleFilesTest, CodeLinesComeFromTheTables) {
  struct Case {
    const char* name;
    const wchar_t* table;
    std::string table_bytes;
    std::string t1_code;  // T1 line 15, 17 or 26 as the table needs
    std::size_t name_line;
    std::string code_line_text;
    std::string name_line_text;
    std::string table_after;
  };
  // At a highest code of 99 the code line is blank at its width, two for L1 and one for L2 and L3,
  // and nothing is added. When L2 has no entry, the code itself becomes the name line.
  const Case cases[] = {
      {"L1 name cut to 8 bytes and added", L"L1.txt", "7,ABCDEFGHIJ\r\n", "7", 18, "8",
       "ABCDEFGH", "7,ABCDEFGHIJ\r\n8,ABCDEFGH\r\n"},
      {"L1 highest code 99", L"L1.txt", "99,ABC\r\n", "5", 18, "  ", "        ", "99,ABC\r\n"},
      {"L1 found at 99", L"L1.txt", "99,ABC\r\n", "99", 18, "99", "ABC     ", "99,ABC\r\n"},
      {"L3 no entry", L"L3.txt", "11,XY\r\n", "12", 22, " ", "    ", "11,XY\r\n"},
      {"L3 name added", L"L3.txt", "12,XYZW12\r\n", "12", 22, "13", "XYZW",
       "12,XYZW12\r\n13,XYZW\r\n"},
      {"L2 highest code 99", L"L2.txt", "99,A\r\n", "4", 32, " ", "4", "99,A\r\n"},
      // The table's name keeps its trailing blank and so differs from the
      // trimmed value: the name is added again under a new code.
      {"L2 name as read", L"L2.txt", "4,  Nm \r\n", "4", 32, "5", "Nm ",
       "4,  Nm \r\n5,Nm\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const wchar_t* table : {L"L1.txt", L"L2.txt", L"L3.txt"}) {
      // All three tables are removed first, so only the case's table exists and no earlier case's
      // additions carry over.
      if (Table(table)) fs_.DeleteFile(std::wstring(kPatdat) + table);
    }
    PutTable(c.table, c.table_bytes);
    std::vector<std::string> t1 = Empty(26);
    std::size_t t1_line = c.name_line == 18 ? 15 : c.name_line == 22 ? 17 : 26;
    t1[t1_line - 1] = c.t1_code;
    PutDest(L"TITL1.TXT", Lines(t1));
    ConvertTitleFiles(*run_);
    EXPECT_EQ(LineOf(L"titl02.txt", c.name_line - 1), c.code_line_text);
    EXPECT_EQ(LineOf(L"titl02.txt", c.name_line), c.name_line_text);
    EXPECT_EQ(Table(c.table), c.table_after);
  }
}

TEST_F(TitleFilesTest, ABadTableStopsTheRunAfterTheCodesRegisteredBeforeIt) {
  PutDest(L"TITL1.TXT", Lines(Concat({Empty(14), {"1", "", "9", "", "", "", "", "", "", "", "",
                                                  "7"}})));
  PutTable(L"L1.txt", "1,LONGNAME1\r\n");  // the cut name is added first
  PutTable(L"L3.txt", "1,A\r\n2");         // the reverse lookup finds it cut short
  PutTable(L"L2.txt", "1,B\r\n");
  EXPECT_THROW(ConvertTitleFiles(*run_), FileError);
  EXPECT_EQ(Table(L"L1.txt"), "1,LONGNAME1\r\n2,LONGNAME\r\n");
  EXPECT_EQ(Table(L"L2.txt"), "1,B\r\n");
  // titl01.txt is already written when the table failure comes, and titl02.txt is left unmade.
  EXPECT_TRUE(Dest(L"titl01.txt"));
  EXPECT_FALSE(Dest(L"titl02.txt"));
}

// The position of a source folder's TITL2.TXT: its lines 5 to 10 as they
// stand (trailing blanks aside), lines it lacks empty; nothing without the
// file or with an empty one, and nothing written into the source.
TEST(ReadTitlePositionTest, TakesLines5To10OfTheSourcesTitl2) {
  constexpr wchar_t kSource[] = L"D:\\GANBAN\\";
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> titl2;  // none: no file
    std::optional<std::array<std::wstring, 6>> values;
  };
  const std::vector<Case> cases = {
      {"a whole file", Concat({Empty(4), {"35", " 40 ", "52.3  ", "139", "46", "0.8", "0", "86"}}),
       std::array<std::wstring, 6>{L"35", L" 40", L"52.3", L"139", L"46", L"0.8"}},
      {"a file that ends after the latitude", Concat({Empty(4), {"35", "40", "52.3"}}),
       std::array<std::wstring, 6>{L"35", L"40", L"52.3", L"", L"", L""}},
      {"a file of four lines", Empty(4), std::array<std::wstring, 6>{}},
      {"an empty file", std::vector<std::string>{}, std::nullopt},
      {"no file", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    test::MemoryFileSystem fs(L"D");
    fs.PutFolder(L"D:\\GANBAN");
    if (c.titl2) fs.PutFile(std::wstring(kSource) + L"TITL2.TXT", Lines(*c.titl2));
    const std::optional<PositionTexts> position = ReadTitlePosition(fs, kSource);
    ASSERT_EQ(position.has_value(), c.values.has_value()) << c.what;
    if (position) {
      EXPECT_EQ(position->values, *c.values) << c.what;
      EXPECT_FALSE(position->datum) << c.what;
    }
    // Whether TITL2.TXT exists afterwards matches the case, so the read creates no file where
    // there was none.
    EXPECT_EQ(fs.Attributes(std::wstring(kSource) + L"TITL2.TXT").has_value(), c.titl2.has_value()) << c.what;
  }
}

}  // namespace
}  // namespace mobu::title_files_test
