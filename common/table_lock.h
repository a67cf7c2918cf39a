#pragma once
// The lock that makes a find-or-add on a shared reference table one unit:
// the read, the decision and the write of one run never interleave with
// another run's, on one machine or across a network share.
#include <chrono>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace mobu {

inline constexpr std::chrono::milliseconds kTableLockWait{30000};

// The lock file that guards a table: the table's path with the extension LCK
// ("D:\PATDAT\KISHITU.TXT" gives "D:\PATDAT\KISHITU.LCK").
std::wstring LockFileOf(const std::wstring& table_path);

// Takes the lock of the lock file, retrying for up to `wait`; nothing when
// another holder kept it all that time.
std::unique_ptr<FileLock> WaitForLock(FileSystem& fs, const std::wstring& lock_path,
                                      std::chrono::milliseconds wait);

// Takes the lock of the lock file, retrying for up to `wait`; then throws
// kTableLocked naming the table.
std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    const std::wstring& lock_path,
                                    std::chrono::milliseconds wait = kTableLockWait);

}  // namespace mobu
