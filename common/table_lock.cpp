#include "common/table_lock.h"

#include <thread>

#include "common/strings.h"

namespace mobu {

std::wstring LockFileOf(const std::wstring& table_path) {
  return WithExtension(table_path, L"LCK");
}

std::unique_ptr<FileLock> WaitForLock(FileSystem& fs, const std::wstring& lock_path,
                                      std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    if (auto lock = fs.TryLock(lock_path)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(pause);
  }
}

std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    const std::wstring& lock_path,
                                    std::chrono::milliseconds wait) {
  auto lock = WaitForLock(fs, lock_path, wait);
  if (!lock) throw FileError(table_path, FailureReason::kTableLocked);
  return lock;
}

}  // namespace mobu
