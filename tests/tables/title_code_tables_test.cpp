#include "tables/title_code_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "counting_file_system.h"
#include "memory_file_system.h"
#include "tables/table_cache.h"

namespace mobu::title_code_tables_test {
namespace {

const std::wstring kTable = L"D:\\PATDAT\\L1.txt";
constexpr TitleCodeTable kTrimming{L"L1.txt", true, L"  "};
constexpr TitleCodeTable kAsRead{L"L2.txt", false, L" "};

using How = TitleCode::How;

// A PATDAT folder with the table as given (nothing: no table file), and a
// cache for its lookups where they use one.
struct Patdat {
  Patdat(const std::optional<std::string>& bytes, bool cached) : fs(L"D"), cached_(cached) {
    fs.PutFolder(L"D:\\PATDAT");
    if (bytes) fs.PutFile(kTable, *bytes);
  }
  TableCache* cache() { return cached_ ? &cache_ : nullptr; }

  test::MemoryFileSystem fs;

 private:
  bool cached_;
  TableCache cache_;
};

// What became of the name is what the run tells: a finding for a full table,
// a record in the report for an addition, nothing else.
TEST(TitleCodeTables, ANameIsFoundAddedOrLeftWithoutACode) {
  const struct {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no table file
    const TitleCodeTable& table;
    std::wstring wanted;
    How how;
    std::wstring code;
    std::optional<std::string> after;
  } cases[] = {
      {"found", "3,ABC\r\n5,DEF\r\n", kTrimming, L"DEF", How::kInTable, L"5", "3,ABC\r\n5,DEF\r\n"},
      {"found without a code", ",DEF\r\n", kTrimming, L"DEF", How::kInTable, L"  ", ",DEF\r\n"},
      {"table names as read", "5, DEF \r\n", kAsRead, L"DEF", How::kAdded, L"6", "5, DEF \r\n6,DEF\r\n"},
      {"added after the highest", "2,A\r\n50,B\r\n7,C\r\n", kAsRead, L"D", How::kAdded, L"51",
       "2,A\r\n50,B\r\n7,C\r\n51,D\r\n"},
      {"no table: made with code 1", std::nullopt, kTrimming, L"ABC", How::kAdded, L"1", "1,ABC\r\n"},
      {"blank name", "1,A\r\n", kTrimming, L"", How::kBlank, L"  ", "1,A\r\n"},
      {"blank name with an entry", "1,A\r\n4,\r\n", kAsRead, L"", How::kInTable, L"4", "1,A\r\n4,\r\n"},
      {"codes reached 99", "99,A\r\n", kAsRead, L"B", How::kTableFull, L" ", "99,A\r\n"},
  };
  // The same with a cache, read by an earlier lookup or not.
  for (const auto& c : cases) {
    for (bool cached : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (cached ? ", cached" : ""));
      Patdat patdat(c.bytes, cached);
      auto& fs = patdat.fs;
      if (cached) FindTitleCode(fs, kTable, c.table, L"NONE", patdat.cache());
      const TitleCode given = FindOrAddTitleCode(fs, kTable, c.table, c.wanted, patdat.cache());
      EXPECT_EQ(given.how, c.how);
      EXPECT_EQ(given.code, c.code);
      EXPECT_EQ(fs.Content(kTable), c.after);
      EXPECT_TRUE(fs.TryLock(kTable));  // the lock went with the call
    }
  }
}

TEST(TitleCodeTables, ACodesNameTellsWhetherTheTableWasThere) {
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    std::wstring code;
    bool present;
    std::optional<std::wstring> found;
  } cases[] = {
      {"first of two", "5,FIRST\r\n5,SECOND\r\n", L"5", true, L"FIRST"},
      {"no entry", "5,FIRST\r\n", L"6", true, std::nullopt},
      {"no table", std::nullopt, L"5", false, std::nullopt},
      {"empty table", "", L"5", false, std::nullopt},
  };
  for (const auto& c : cases) {
    for (bool cached : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (cached ? ", cached" : ""));
      Patdat patdat(c.bytes, cached);
      auto& fs = patdat.fs;
      const TitleName name = FindTitleName(fs, kTable, c.code, EmptyTable::kDeleted, patdat.cache());
      EXPECT_EQ(name.table_present, c.present);
      EXPECT_EQ(name.name, c.found);
      EXPECT_EQ(FindTitleCode(fs, kTable, kAsRead, L"FIRST", patdat.cache()).has_value(),
                c.present && c.bytes != "");
    }
  }
}

// What one lookup read of a table under its lock serves the lookups after
// it while the table keeps its stamp: they take no lock and read nothing.
// A table another program appended to is read again, its new names found.
TEST(TitleCodeTables, AKeptTableServesUntilItChanges) {
  test::MemoryFileSystem disk(L"D");
  disk.PutFolder(L"D:\\PATDAT");
  disk.PutFile(kTable, "1,A\r\n2,B\r\n");
  CountingFileSystem fs(disk);
  TableCache cache;
  EXPECT_EQ(FindOrAddTitleCode(fs, kTable, kAsRead, L"A", &cache).code, L"1");
  EXPECT_EQ(fs.counts().Of(CallKind::kTryLock), 1u);
  EXPECT_EQ(FindTitleName(fs, kTable, L"2", EmptyTable::kDeleted, &cache).name, L"B");
  EXPECT_EQ(FindTitleCode(fs, kTable, kAsRead, L"B", &cache), L"2");
  EXPECT_EQ(FindOrAddTitleCode(fs, kTable, kAsRead, L"B", &cache).code, L"2");
  EXPECT_EQ(fs.counts().Of(CallKind::kTryLock), 1u);
  EXPECT_EQ(fs.counts().Of(CallKind::kReadFile), 1u);

  disk.PutFile(kTable, "1,A\r\n2,B\r\n3,C\r\n");
  EXPECT_EQ(FindTitleCode(fs, kTable, kAsRead, L"C", &cache), L"3");
  EXPECT_EQ(fs.counts().Of(CallKind::kReadFile), 2u);
  // A name to add is added under the lock, and read again after it.
  const TitleCode added = FindOrAddTitleCode(fs, kTable, kAsRead, L"D", &cache);
  EXPECT_EQ(added.how, How::kAdded);
  EXPECT_EQ(added.code, L"4");
  EXPECT_EQ(FindTitleName(fs, kTable, L"4", EmptyTable::kDeleted, &cache).name, L"D");
  EXPECT_EQ(disk.Content(kTable), "1,A\r\n2,B\r\n3,C\r\n4,D\r\n");
}

}  // namespace
}  // namespace mobu::title_code_tables_test
