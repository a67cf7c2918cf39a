#pragma once
// The lock that makes a find-or-add on a shared reference table one unit:
// the read, the decision and the write of one run never interleave with
// another run's, on one machine or across a network share. The table file
// itself is locked: no lock file is made, so a run that only reads needs no
// right to write the reference folder, and a run that dies leaves nothing.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/file_system.h"

namespace mobu {

inline constexpr std::chrono::milliseconds kTableLockWait{30000};

// Calls `take` until it gives a lock, pausing a little longer each time, for
// up to `wait`; nothing when every try found the lock held.
template <typename Take>
std::unique_ptr<FileLock> WaitFor(Take take, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    if (auto lock = take()) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(pause);
  }
}

// What a missing table means to the one who locks it.
enum class MissingTable {
  kFails,    // FileError kMissing naming it
  kCreated,  // made empty and locked: a name is about to be added to it
};

// Takes the lock of the table, retrying for up to `wait`; then throws
// kTableLocked naming the table. A table replaced or deleted while it was
// being taken is taken again as it now is. The threads of one process queue
// for a table among themselves, so that only one of them at a time holds
// the operating-system lock or polls for it.
std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    MissingTable missing = MissingTable::kFails,
                                    std::chrono::milliseconds wait = kTableLockWait);

}  // namespace mobu
