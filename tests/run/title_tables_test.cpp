/*
 * Checks the two table operations the title conversion relies on. LookupTitleName turns a code
 * into the name that the L1, L2 or L3 table gives it. RegisterTitleName turns a name back into its
 * code, appending the name under a new code when no record holds it. Each test puts a table's
 * bytes, or no file, in the table folder, runs one operation through a TestRun, and compares both
 * the result and the table's bytes afterwards. Register stops with a FileError on a cut-short
 * record, on an end mark or on an unreadable file.
 */
#include "run/title_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "memory_file_system.h"
#include "test_run.h"
#include "platform/codec.h"
#include "tables/table_turn.h"

namespace mobu::title_tables_test {
namespace {

constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";

class TitleTablesTest : public ::testing::Test {
 protected:
  TitleTablesTest() : fs_(L"D"), run_(fs_, kPatdat) { fs_.PutFolder(kPatdat); }

  static std::wstring PathOf(const TitleTable& table) {
    return std::wstring(kPatdat) + table.codes.file_name;
  }
  // Any file from an earlier case is removed first, so nullopt leaves no table at all rather than
  // the previous case's bytes.
  void PutTable(const TitleTable& table, const std::optional<std::string>& bytes) {
    if (fs_.Content(PathOf(table))) fs_.DeleteFile(PathOf(table));
    if (bytes) fs_.PutFile(PathOf(table), *bytes);
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

// table refers to one of the shared kL1Table, kL2Table or kL3Table objects, so cases select a
// table without copying it.
struct LookupCase {
  const char* name;
  const TitleTable& table;
  std::optional<std::string> bytes;  // nothing: no table file
  std::wstring value;
  std::wstring expected;
};

TEST_F(TitleTablesTest, LookupReplacesACodeByItsName) {
  // L1 names are trimmed, cut to eight bytes and padded to eight. A double-byte character that
  // would cross the cut is dropped and a blank fills its byte, so A plus four characters gives
  // A表題表 and a blank. L3 pads to four. L2 drops leading blanks but adds no padding; it keeps the
  // code when there is no entry, but gives empty text when there is no table.
  const LookupCase cases[] = {
      {"L1 found", kL1Table, "3,ABC\r\n5,DEF\r\n", L"5", L"DEF     "},
      {"L1 name trimmed", kL1Table, "5,  DEF  \r\n", L" 5 ", L"DEF     "},
      {"L1 name cut to 8 bytes", kL1Table, "7,ABCDEFGHIJ\r\n", L"7", L"ABCDEFGH"},
      {"L1 double-byte name", kL1Table, "7,\x95\x5c\x91\xe8\x95\x5c\x91\xe8\x95\x5c\r\n", L"7",
       L"表題表題"},
      {"L1 cut inside a character", kL1Table, "7,A\x95\x5c\x91\xe8\x95\x5c\x91\xe8\r\n", L"7",
       L"A表題表 "},
      {"L1 no entry", kL1Table, "3,ABC\r\n5,DEF\r\n", L"9", L"        "},
      {"L1 no table", kL1Table, std::nullopt, L"5", L"        "},
      {"L1 first match wins", kL1Table, "5,FIRST\r\n5,SECOND\r\n", L"5", L"FIRST   "},
      {"L1 code 3.0 matches 3", kL1Table, "3.0,ABC\r\n", L"3", L"ABC     "},
      {"L1 text matches code 0", kL1Table, "1,ONE\r\n0,ZERO\r\n", L"abc", L"ZERO    "},
      {"L1 empty matches a code that is no number", kL1Table, "1,ONE\r\nx,NONUM\r\n", L"",
       L"NONUM   "},
      // The record reader delivers a record cut short with its missing field empty.
      {"L1 last record cut short", kL1Table, "1,A\r\n2", L"2", L"        "},
      {"L2 found, name as read", kL2Table, "4,  Nm  \r\n", L"4", L"Nm  "},
      {"L2 no entry keeps the code", kL2Table, "1,A\r\n3,B\r\n", L"4", L"4"},
      {"L2 no table", kL2Table, std::nullopt, L"4", L""},
      {"L3 found", kL3Table, "12,XY\r\n", L"12", L"XY  "},
      {"L3 no entry", kL3Table, "11,XY\r\n", L"12", L"    "},
      {"L3 no table", kL3Table, std::nullopt, L"12", L"    "},
  };
  // Codes compare as numbers, so 3.0 matches 3. The text abc matches code 0, an empty value
  // matches the record whose code is no number, and the first match wins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutTable(c.table, c.bytes);
    EXPECT_EQ(LookupTitleName(*run_, c.table, c.value), c.expected);
    // Lookup only reads here: the table's bytes, or its absence, stay as put.
    EXPECT_EQ(fs_.Content(PathOf(c.table)), c.bytes);  // never changed
  }
}

TEST_F(TitleTablesTest, LookupDeletesAnEmptyTableAndKeepsOneThatCannotBeRead) {
  PutTable(kL3Table, "");
  EXPECT_EQ(LookupTitleName(*run_, kL3Table, L"12"), L"    ");
  // The lookup removes the empty L3 table itself while still returning blanks of its width.
  EXPECT_FALSE(fs_.Content(PathOf(kL3Table)));

  PutTable(kL1Table, "5,DEF\r\n");
  fs_.MakeUnreadable(PathOf(kL1Table));
  EXPECT_THROW(LookupTitleName(*run_, kL1Table, L"12"), FileError);
  EXPECT_EQ(fs_.Content(PathOf(kL1Table)), "5,DEF\r\n");
}

// Before its turn in a batch a run changes no shared file: an empty table
// it finds stays until the runs before it have ended (one may add to it),
// and is deleted once the run's turn came.
TEST_F(TitleTablesTest, BeforeItsTurnALookupLeavesAnEmptyTableAlone) {
  PutTable(kL3Table, "");
  // Turn 0 is held by before and turn 1 belongs to this run, so the run must wait. While it waits
  // it calls LetGo, which records the table's bytes and then ends turn 0 so the run can go on.
  BoringOrder order(2);
  std::optional<TableTurn> before;
  before.emplace(order, 0);
  const TableTurn turn(order, 1);
  struct AtTheWait : HeldAcrossTurn {
    std::function<void()> wait;
    void LetGo() override { wait(); }
    void TakeBack() override {}
  } at_the_wait;
  std::optional<std::string> table_when_waiting;
  at_the_wait.wait = [&] {
    table_when_waiting = fs_.Content(PathOf(kL3Table));
    before.reset();  // the run before ends
  };
  turn.Holding(&at_the_wait);
  run_->turn = &turn;
  EXPECT_EQ(LookupTitleName(*run_, kL3Table, L"12"), L"    ");
  // The empty table was still there while the run waited, and is gone once its turn came.
  EXPECT_EQ(table_when_waiting, "");
  EXPECT_FALSE(fs_.Content(PathOf(kL3Table)));
  // at_the_wait is declared after turn and so destroyed first; clearing the hold leaves turn
  // pointing at nothing at that point.
  turn.Holding(nullptr);
}

struct RegisterCase {
  const char* name;
  const TitleTable& table;
  std::optional<std::string> bytes;  // nothing: no table file
  std::wstring value;
  std::wstring expected_code;
  std::optional<std::string> expected_bytes;
};

TEST_F(TitleTablesTest, RegisterFindsTheCodeOfANameOrAddsTheName) {
  // L1 compares both sides trimmed. L3 and L2 compare the table's name as read with the trimmed
  // value, so " DEF " is not found on L3 and DEF is added under 6. Names are written trimmed.
  const RegisterCase cases[] = {
      {"L1 found", kL1Table, "3,ABC\r\n5,DEF\r\n", L"DEF     ", L"5", "3,ABC\r\n5,DEF\r\n"},
      {"L1 both sides trimmed", kL1Table, "3,ABC\r\n5, DEF \r\n", L" DEF", L"5",
       "3,ABC\r\n5, DEF \r\n"},
      {"L1 code as read", kL1Table, "  7 ,Q\r\n", L"Q", L"7 ", "  7 ,Q\r\n"},
      {"L1 cut name added", kL1Table, "7,ABCDEFGHIJ\r\n", L"ABCDEFGH", L"8",
       "7,ABCDEFGHIJ\r\n8,ABCDEFGH\r\n"},
      {"L1 trimmed name added", kL1Table, "1,A\r\n", L"XY      ", L"2", "1,A\r\n2,XY\r\n"},
      {"L1 double-byte name added", kL1Table, "1,A\r\n", L"表題    ", L"2",
       "1,A\r\n2,\x95\x5c\x91\xe8\r\n"},
      {"L3 table name as read", kL3Table, "3,ABC\r\n5, DEF \r\n", L"DEF ", L"6",
       "3,ABC\r\n5, DEF \r\n6,DEF\r\n"},
      {"L2 code kept as a name", kL2Table, "1,X\r\n3,Y\r\n", L"4", L"4", "1,X\r\n3,Y\r\n4,4\r\n"},
      {"next after the highest, not the last", kL2Table, "2,A\r\n50,B\r\n7,C\r\n", L"D", L"51",
       "2,A\r\n50,B\r\n7,C\r\n51,D\r\n"},
      {"no table: created with code 1", kL1Table, std::nullopt, L"ABC", L"1", "1,ABC\r\n"},
      {"empty table: code 1", kL3Table, "", L"XY", L"1", "1,XY\r\n"},
      {"blank lines only: code 1", kL3Table, "\r\n  \r\n", L"XY", L"1", "\r\n  \r\n1,XY\r\n"},
      {"codes that are no numbers count as 0", kL3Table, "x,A\r\n", L"B", L"1",
       "x,A\r\n1,B\r\n"},
      {"highest 98 gives 99", kL1Table, "98,A\r\n", L"B", L"99", "98,A\r\n99,B\r\n"},
      {"highest 99 adds nothing", kL1Table, "99,A\r\n", L"B", L"  ", "99,A\r\n"},
      {"highest 99 on L3", kL3Table, "120,A\r\n", L"B", L" ", "120,A\r\n"},
      {"highest 3.5 gives 4.5", kL2Table, "3.5,A\r\n", L"B", L"4.5", "3.5,A\r\n4.5,B\r\n"},
      {"highest 98.5 gives 99.5", kL2Table, "98.5,A\r\n", L"B", L"99.5",
       "98.5,A\r\n99.5,B\r\n"},
      {"negative codes keep their sign", kL2Table, "-5,A\r\n", L"B", L"-4", "-5,A\r\n-4,B\r\n"},
      // The highest code starts at -999: lower codes never lower it.
      {"codes below -999 give -998", kL2Table, "-1500,A\r\n", L"B", L"-998",
       "-1500,A\r\n-998,B\r\n"},
      {"-999 and lower give -998", kL3Table, "-999,A\r\n-2000,C\r\n", L"B", L"-998",
       "-999,A\r\n-2000,C\r\n-998,B\r\n"},
      {"blank name adds nothing (L1)", kL1Table, "1,A\r\n", L"        ", L"  ", "1,A\r\n"},
      {"blank name adds nothing (L3)", kL3Table, "1,A\r\n", L"    ", L" ", "1,A\r\n"},
      {"empty name, no table: none made", kL2Table, std::nullopt, L"", L" ", std::nullopt},
      {"found without a code", kL3Table, ",Q\r\n", L"Q", L" ", ",Q\r\n"},
      {"no last line end", kL1Table, "1,A", L"B", L"2", "1,A\r\n2,B\r\n"},
      // A line end there would make the blanks a record of an empty code.
      {"blanks after the last line end", kL1Table, "1,A\r\n  ", L"B", L"2",
       "1,A\r\n  2,B\r\n"},
      {"blanks alone", kL3Table, "  ", L"B", L"1", "  1,B\r\n"},
  };
  // A new code is one above the highest, which starts at -999, so -1500 alone gives -998 and 3.5
  // gives 4.5. Non-numeric codes count as 0. At 99 or above (120 on L3) nothing is added, and
  // blanks of the code width come back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutTable(c.table, c.bytes);
    EXPECT_EQ(RegisterTitleName(*run_, c.table, c.value), c.expected_code);
    // A table with no final line end gets CR LF before the new record. Blanks after the last line
    // end are kept, and the record is written right after them.
    EXPECT_EQ(fs_.Content(PathOf(c.table)), c.expected_bytes);
  }
}

// Record 3 lacks its name field. Searching for C reaches it and throws kShortRecord, counting
// records from 1, and leaves the table unchanged; searching for B matches at record 2 first.
TEST_F(TitleTablesTest, RegisterStopsAtARecordCutShort) {
  PutTable(kL1Table, "1,A\r\n2,B\r\n3");
  try {
    RegisterTitleName(*run_, kL1Table, L"C");
    FAIL() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), PathOf(kL1Table));
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 3);
  }
  EXPECT_EQ(fs_.Content(PathOf(kL1Table)), "1,A\r\n2,B\r\n3");
  // A match before the bad record is found without reaching it.
  EXPECT_EQ(RegisterTitleName(*run_, kL1Table, L"B"), L"2");
}

// Reading stops at an end-of-file mark: a name added after it would never be
// found, and the next new name would get its code again.
TEST_F(TitleTablesTest, RegisterAddsNothingAfterAnEndMark) {
  // In the second input a record stands after the mark. In both inputs A is still found, while B
  // is refused with kAfterEndMark rather than appended.
  for (const char* bytes : {"1,A\r\n\x1A", "1,A\r\n\x1A" "2,B\r\n"}) {
    SCOPED_TRACE(bytes);
    PutTable(kL1Table, bytes);
    EXPECT_EQ(RegisterTitleName(*run_, kL1Table, L"A"), L"1");
    try {
      RegisterTitleName(*run_, kL1Table, L"B");
      ADD_FAILURE() << "no failure";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), PathOf(kL1Table));
      EXPECT_EQ(error.reason(), FailureReason::kAfterEndMark);
    }
    EXPECT_EQ(fs_.Content(PathOf(kL1Table)), bytes);
  }
}

TEST_F(TitleTablesTest, RegisterStopsAtATableThatCannotBeRead) {
  PutTable(kL2Table, "1,A\r\n");
  fs_.MakeUnreadable(PathOf(kL2Table));
  EXPECT_THROW(RegisterTitleName(*run_, kL2Table, L"B"), FileError);
  EXPECT_EQ(fs_.Content(PathOf(kL2Table)), "1,A\r\n");
}

// The lookup cuts ABCDEFGHIJ to ABCDEFGH, padded to eight. Registering that value adds code 8
// once, and the second call finds the added record by its trimmed name.
TEST_F(TitleTablesTest, ANameCutByTheLookupIsAddedOnceAndFoundAfterwards) {
  PutTable(kL1Table, "7,ABCDEFGHIJ\r\n");
  std::wstring value = LookupTitleName(*run_, kL1Table, L"7");
  EXPECT_EQ(RegisterTitleName(*run_, kL1Table, value), L"8");
  EXPECT_EQ(RegisterTitleName(*run_, kL1Table, value), L"8");
  EXPECT_EQ(fs_.Content(PathOf(kL1Table)), "7,ABCDEFGHIJ\r\n8,ABCDEFGH\r\n");
}

}  // namespace
}  // namespace mobu::title_tables_test
