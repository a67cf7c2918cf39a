#include "common/table_lock.h"

#include <thread>

namespace mobu {

std::wstring LockFileOf(const std::wstring& table_path) {
  auto dot = table_path.rfind(L'.');
  auto separator = table_path.rfind(L'\\');
  if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) {
    return table_path + L".LCK";
  }
  return table_path.substr(0, dot) + L".LCK";
}

std::unique_ptr<FileLock> LockTable(const std::wstring& table_path,
                                    const std::wstring& lock_path,
                                    std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    if (auto lock = Fs().TryLock(lock_path)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) {
      throw FileError(table_path, FailureReason::kTableLocked);
    }
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace mobu
