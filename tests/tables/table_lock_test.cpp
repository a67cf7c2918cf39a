#include "tables/table_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "test_support.h"

namespace mobu {
namespace {

using namespace std::chrono_literals;

TEST(TableLock, ALockHeldElsewhereIsWaitedForThenReportedNamingTheTable) {
  test::MemoryFileSystem fs(L"D");
  fs.PutFile(L"D:\\PATDAT\\L1.txt", "1,A\r\n");
  fs.HoldLock(L"D:\\PATDAT\\L1.txt");
  for (auto missing : {MissingTable::kFails, MissingTable::kCreated}) {
    try {
      LockTable(fs, L"D:\\PATDAT\\L1.txt", missing, 50ms);
      ADD_FAILURE() << "took a lock held elsewhere";
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), FailureReason::kTableLocked);
      EXPECT_EQ(error.path(), L"D:\\PATDAT\\L1.txt");
    }
  }
}

// Only a run that adds a name makes a missing table; a folder in a table's
// place is a table that cannot be read, whoever locks it.
TEST(TableLock, AMissingTableFailsOrIsMadeAndAFolderCannotBeRead) {
  test::MemoryFileSystem fs(L"D");
  fs.PutFolder(L"D:\\PATDAT\\L2.txt");
  const struct {
    const wchar_t* table;
    MissingTable missing;
    std::optional<FailureReason> failure;
  } cases[] = {
      {L"D:\\PATDAT\\L1.txt", MissingTable::kFails, FailureReason::kMissing},
      {L"D:\\PATDAT\\L2.txt", MissingTable::kFails, FailureReason::kCannotRead},
      {L"D:\\PATDAT\\L2.txt", MissingTable::kCreated, FailureReason::kCannotRead},
      {L"D:\\PATDAT\\L3.txt", MissingTable::kCreated, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.table));
    try {
      auto lock = LockTable(fs, c.table, c.missing, 50ms);
      EXPECT_FALSE(c.failure);
      EXPECT_EQ(fs.Content(c.table), "");
      EXPECT_FALSE(fs.TryLock(c.table));
    } catch (const FileError& error) {
      EXPECT_EQ(c.failure, error.reason());
      EXPECT_EQ(error.path(), c.table);
    }
  }
  EXPECT_FALSE(fs.Attributes(L"D:\\PATDAT\\L1.txt"));
}

// The real backend: two holders exclude each other, also within one process,
// and the lock is free again once its holder lets go. Nothing is made in the
// folder, and a read-only table is locked as any other.
TEST(TableLock, TheNativeLockExcludesASecondHolderUntilReleasedAndMakesNoFile) {
  test::ScratchFolder scratch;
  auto native = MakeNativeFileSystem();
  test::WriteHostFile(scratch.path() / "KISHITU.TXT", "1000,A\r\n");
  std::filesystem::permissions(scratch.path() / "KISHITU.TXT",
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  std::wstring table = scratch.path().wstring() + L"/kishitu.txt";
#ifdef _WIN32
  table = scratch.path().wstring() + L"\\kishitu.txt";
#endif
  auto first = native->TryLock(table);
  ASSERT_TRUE(first);
  EXPECT_FALSE(native->TryLock(table));
  EXPECT_EQ(native->ReadFile(table), "1000,A\r\n");  // readers go on
  first.reset();
  EXPECT_TRUE(native->TryLock(table));
  std::set<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    names.insert(entry.path().filename());
  }
  EXPECT_EQ(names, std::set<std::filesystem::path>{"KISHITU.TXT"});
  std::filesystem::permissions(scratch.path() / "KISHITU.TXT", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace mobu
