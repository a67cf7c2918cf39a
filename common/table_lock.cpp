/*
 * Polls for the lock on the table file, with growing pauses, until it is taken or the wait runs
 * out. A table the caller wants created is made again before each try.
 */
#include "common/table_lock.h"

#include <thread>

namespace mobu {

std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    MissingTable missing, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Pauses double from 5 ms up to a 200 ms cap: 5, 10, 20, 40, 80, 160, then 200.
  for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    // Made again when another run deleted it (an empty table) meanwhile.
    if (missing == MissingTable::kCreated) fs.OpenCreatingLength(table_path);
    try {
      if (auto lock = fs.TryLock(table_path)) return lock;
    } catch (const FileError& error) {
      // A vanished table is retried only when the caller recreates it; every other failure is
      // rethrown.
      if (missing == MissingTable::kFails || error.reason() != FailureReason::kMissing) throw;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw FileError(table_path, FailureReason::kTableLocked);
    }
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace mobu
