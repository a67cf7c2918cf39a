/*
 * Tests the loading of soil code tables from an in-memory file system: the built-in soil name,
 * quality and admixture entries, the records that G10A.TXT and D12A.TXT in the base folder add,
 * and the KONNYU.TXT table in the PATDAT folder. Each test writes files with Lines, calls a
 * loader, and checks table sizes, entries by position, or the FileError's reason, path and record
 * number. The fixture makes a fresh drive D with both folders for each test.
 */
#include "tables/soil_code_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"

namespace mobu::soil_code_tables_test {
namespace {

// The base folder as the run forms it for D:\GANBAN\: empty components give
// extra separators.
constexpr wchar_t kBase[] = L"D:\\GANBAN\\\\\\";
constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";

// Ends each line with CRLF and encodes the whole text as CP932, so a list of two lines becomes a
// file of two records as they would lie on disk.
std::string Lines(std::initializer_list<const wchar_t*> lines) {
  std::wstring text;
  for (const wchar_t* line : lines) text += std::wstring(line) + L"\r\n";
  return EncodeCp932(text);
}

class SoilCodeTablesTest : public ::testing::Test {
 protected:
  SoilCodeTablesTest() : fs_(L"D") {
    fs_.PutFolder(L"D:\\GANBAN");
    fs_.PutFolder(kPatdat);
  }

  test::MemoryFileSystem fs_;
};

TEST_F(SoilCodeTablesTest, WithoutFilesOnlyTheBuiltInsAndNothingIsMadeInTheBaseFolder) {
  // This snapshot of every path shows afterwards that loading creates no file or folder.
  auto before = fs_.AllPaths();
  const SoilCodeTables tables = LoadSoilCodeTables(fs_, kBase);
  EXPECT_EQ(fs_.AllPaths(), before);
  ASSERT_EQ(tables.soil_names.size(), 23u);
  ASSERT_EQ(tables.quality_modifiers.size(), 5u);
  ASSERT_EQ(tables.admixture_modifiers.size(), 8u);
  EXPECT_TRUE(tables.d12a_names.empty());
  const struct {
    const std::vector<CodeEntry>& table;
    std::size_t position;
    long long code;
    const wchar_t* name;
  } cases[] = {
      {tables.soil_names, 1, 0, L"表土"},
      {tables.soil_names, 12, 92, L"中硬岩"},
      {tables.soil_names, 17, 300, L"砂"},
      {tables.soil_names, 22, 800, L"火山灰質粘性土"},
      {tables.soil_names, 23, 900, L"高有機質土"},
      {tables.quality_modifiers, 1, 10, L"砂質"},
      {tables.quality_modifiers, 5, 50, L"火山灰質"},
      {tables.admixture_modifiers, 2, 2, L"礫混り"},
      {tables.admixture_modifiers, 8, 8, L"貝殻混り"},
  };
  for (const auto& c : cases) {
    // The positions in cases count from 1, so position 23 reads index 22, the last of the 23
    // built-in soil names.
    const CodeEntry& entry = c.table[c.position - 1];
    EXPECT_EQ(entry.code, c.code) << c.position;
    EXPECT_EQ(entry.name, c.name) << c.position;
  }
  // Comparing addresses shows that Table hands back the member itself, not a copy.
  EXPECT_EQ(&tables.Table(CodeTableKind::kQualityModifier), &tables.quality_modifiers);
  EXPECT_EQ(&tables.Table(CodeTableKind::kSoilName), &tables.soil_names);
  EXPECT_EQ(&tables.Table(CodeTableKind::kAdmixtureModifier), &tables.admixture_modifiers);
  EXPECT_EQ(&tables.Table(CodeTableKind::kD12AName), &tables.d12a_names);
}

TEST_F(SoilCodeTablesTest, BaseFolderFilesFollowTheBuiltInsInFileOrderAndEveryRunRefills) {
  fs_.PutFile(L"D:\\GANBAN\\G10A.TXT",
              Lines({L"310,x,砂礫,y", L"320 , x , \"玉石混り砂\" , y", L"2.5,x,礫混り土,y"}));
  fs_.PutFile(L"D:\\GANBAN\\D12A.TXT", Lines({L"5,崖錐堆積物,a", L"12,沖積粘性土,b", L"7,,c"}));
  // The second run must give the same sizes as the first, so each load starts from the built-ins
  // again rather than adding to an earlier load.
  for (int run = 0; run < 2; ++run) {
    const SoilCodeTables tables = LoadSoilCodeTables(fs_, kBase);
    // 23 built-ins plus the 3 G10A records, so the file's entries start at index 23.
    ASSERT_EQ(tables.soil_names.size(), 26u);
    EXPECT_EQ(tables.soil_names[23].code, 310);
    EXPECT_EQ(tables.soil_names[23].name, L"砂礫");
    EXPECT_EQ(tables.soil_names[24].code, 320);
    EXPECT_EQ(tables.soil_names[24].name, L"玉石混り砂");
    EXPECT_EQ(tables.soil_names[25].code, 2);  // a whole number, half to even
    ASSERT_EQ(tables.d12a_names.size(), 3u);
    EXPECT_EQ(tables.d12a_names[1].code, 12);
    EXPECT_EQ(tables.d12a_names[1].name, L"沖積粘性土");
    // The third D12A record has an empty name field, which is kept as an empty name rather than
    // skipped.
    EXPECT_EQ(tables.d12a_names[2].name, L"");
  }
  fs_.DeleteFile(L"D:\\GANBAN\\G10A.TXT");
  fs_.DeleteFile(L"D:\\GANBAN\\D12A.TXT");
  // With both files gone, the next load holds only the built-ins again.
  const SoilCodeTables tables = LoadSoilCodeTables(fs_, kBase);
  EXPECT_EQ(tables.soil_names.size(), 23u);
  EXPECT_TRUE(tables.d12a_names.empty());
}

TEST_F(SoilCodeTablesTest, ARecordCutShortStopsTheLoadNamingTheRecord) {
  const struct {
    const wchar_t* file;
    std::string bytes;
  } cases[] = {
      {L"G10A.TXT", Lines({L"310,x,砂礫,y", L"320,x"})},
      {L"D12A.TXT", Lines({L"5,崖錐堆積物,a", L"12"})},
  };
  for (const auto& c : cases) {
    // The file is put under the plain folder path, while the load is given kBase with its extra
    // separators, so both spellings must reach one file.
    const std::wstring path = std::wstring(L"D:\\GANBAN\\") + c.file;
    fs_.PutFile(path, c.bytes);
    try {
      LoadSoilCodeTables(fs_, kBase);
      // Reached only when the load returns without throwing.
      ADD_FAILURE() << ToUtf8(c.file) << " was read without failing";
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), FailureReason::kShortRecord) << ToUtf8(c.file);
      EXPECT_EQ(error.record(), 2) << ToUtf8(c.file);
    }
    // Deleting the file keeps it from affecting the next case, which checks the other file.
    fs_.DeleteFile(path);
  }
}

TEST_F(SoilCodeTablesTest, KonnyuTableHoldsEveryRecordInOrder) {
  fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT",
              Lines({L"12,崖錐堆積物,注記,x,70000,3", L"7,沖積粘性土,,,,", L"12345,段丘砂礫,,,,"}));
  for (int run = 0; run < 2; ++run) {
    const std::vector<KonnyuEntry> konnyu = LoadKonnyuTable(fs_, kPatdat);
    ASSERT_EQ(konnyu.size(), 3u);
    EXPECT_EQ(konnyu[0].number, 12);
    EXPECT_EQ(konnyu[0].name, L"崖錐堆積物");
    EXPECT_EQ(konnyu[0].note, L"注記");
    EXPECT_EQ(konnyu[0].value5, 70000);
    EXPECT_EQ(konnyu[0].value6, 3);
    EXPECT_EQ(konnyu[2].number, 12345);
  }
}

TEST_F(SoilCodeTablesTest, KonnyuTableMissingOrCutShortStopsTheRun) {
  try {
    LoadKonnyuTable(fs_, kPatdat);
    ADD_FAILURE() << "a missing KONNYU.TXT was accepted";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
    EXPECT_EQ(error.path(), L"D:\\PATDAT\\KONNYU.TXT");
  }
  // The failed load must not have created the missing file.
  EXPECT_FALSE(fs_.Content(L"D:\\PATDAT\\KONNYU.TXT"));
  // The second record has only four fields, where the first has six.
  fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT", Lines({L"12,崖錐堆積物,,,,", L"7,沖積粘性土,,"}));
  try {
    LoadKonnyuTable(fs_, kPatdat);
    ADD_FAILURE() << "a record cut short was accepted";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 2);
  }
}

}  // namespace
}  // namespace mobu::soil_code_tables_test
