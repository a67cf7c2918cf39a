/*
 * Tests how a table's lock file is named, that a lock held elsewhere ends in a FileError after the
 * wait, and that the native backend's lock excludes a second holder until it is released.
 */
#include "common/table_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "memory_file_system.h"
#include "test_support.h"

namespace mobu {
namespace {

using namespace std::chrono_literals;

// The extension is replaced by LCK, or LCK is added when there is none. A dot in a folder name is
// not taken as an extension.
TEST(TableLock, NamesTheLockFileAfterTheTable) {
  EXPECT_EQ(LockFileOf(L"D:\\PATDAT\\KISHITU.TXT"), L"D:\\PATDAT\\KISHITU.LCK");
  EXPECT_EQ(LockFileOf(L"D:\\PATDAT\\L1.txt"), L"D:\\PATDAT\\L1.LCK");
  EXPECT_EQ(LockFileOf(L"D:\\P.X\\TABLE"), L"D:\\P.X\\TABLE.LCK");
}

// With the lock held, LockTable gives up after 50 ms. It throws kTableLocked naming the table, not
// the lock file.
TEST(TableLock, ALockHeldElsewhereIsWaitedForThenReportedNamingTheTable) {
  test::MemoryFileSystem fs(L"D");
  fs.PutFolder(L"D:\\PATDAT");
  fs.HoldLock(L"D:\\PATDAT\\L1.LCK");
  try {
    LockTable(fs, L"D:\\PATDAT\\L1.txt", L"D:\\PATDAT\\L1.LCK", 50ms);
    FAIL() << "took a lock held elsewhere";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kTableLocked);
    EXPECT_EQ(error.path(), L"D:\\PATDAT\\L1.txt");
  }
}

// The real backend: two holders exclude each other, also within one process,
// and the lock is free again once its holder lets go.
TEST(TableLock, TheNativeLockExcludesASecondHolderUntilReleased) {
  test::ScratchFolder scratch;
  auto native = MakeNativeFileSystem();
  std::wstring lock_path = scratch.path().wstring() + L"/KISHITU.LCK";
#ifdef _WIN32
  // The path uses the Windows separator there, and "/" elsewhere.
  lock_path = scratch.path().wstring() + L"\\KISHITU.LCK";
#endif
  auto first = native->TryLock(lock_path);
  ASSERT_TRUE(first);
  EXPECT_FALSE(native->TryLock(lock_path));
  // Releasing the first holder removes the lock file and lets the next TryLock succeed.
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "KISHITU.LCK"));  // no stray file
  EXPECT_TRUE(native->TryLock(lock_path));
}

}  // namespace
}  // namespace mobu
