#include "tables/table_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "counting_file_system.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "platform/shared_file_system.h"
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

// Threads of one process that want one table take turns in the process: one
// holds the system's lock, the other waits for it to be let go and then
// asks the system once, instead of asking again and again meanwhile.
TEST(TableLock, ThreadsOfOneProcessQueueForATableAndAskTheSystemOnceEach) {
  test::MemoryFileSystem disk(L"D");
  disk.PutFile(L"D:\\PATDAT\\L3.txt", "1,A\r\n");
  SharedFileSystem shared(disk);
  CountingFileSystem fs(shared);
  auto first = LockTable(fs, L"D:\\PATDAT\\L3.txt");
  std::atomic<bool> second_has_it{false};
  std::thread second([&] {
    auto lock = LockTable(fs, L"D:\\PATDAT\\L3.txt", MissingTable::kFails, 30s);
    second_has_it = true;
  });
  // However long the second waits, it does not take the lock meanwhile.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(second_has_it);
  first.reset();
  second.join();
  EXPECT_TRUE(second_has_it);
  EXPECT_EQ(fs.counts().Of(CallKind::kTryLock), 2u);
  // Let go by both: the system's lock is free again.
  EXPECT_TRUE(disk.TryLock(L"D:\\PATDAT\\L3.txt"));
}

}  // namespace
}  // namespace mobu
