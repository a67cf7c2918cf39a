#include "tables/table_lock.h"

namespace mobu {

std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    MissingTable missing, std::chrono::milliseconds wait) {
  auto lock = WaitFor(
      [&]() -> std::unique_ptr<FileLock> {
        // Made again when another run deleted it (an empty table) meanwhile.
        if (missing == MissingTable::kCreated) fs.OpenCreatingLength(table_path);
        try {
          return fs.TryLock(table_path);
        } catch (const FileError& error) {
          if (missing == MissingTable::kFails || error.reason() != FailureReason::kMissing) throw;
          return nullptr;
        }
      },
      wait);
  if (!lock) throw FileError(table_path, FailureReason::kTableLocked);
  return lock;
}

}  // namespace mobu
