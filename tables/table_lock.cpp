#include "tables/table_lock.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace mobu {
namespace {

// The threads of this process that want one table's lock take turns here:
// one of them at a time holds the operating-system lock, or asks the system
// for it, and the others wait for it to be let go instead of each asking the
// system again and again. Tables are told apart by their paths' keys: in one
// process one key names one table. A turn is tried for, pausing a little
// longer each time, with a plain mutex, the same in every build.
class TableQueues {
 public:
  static TableQueues& OfProcess() {
    static TableQueues queues;
    return queues;
  }
  // The turn of a table's key, shared with every thread that wants it.
  std::shared_ptr<std::mutex> TurnOf(const std::wstring& key) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto& turn = turns_[key];
    if (!turn) turn = std::make_shared<std::mutex>();
    return turn;
  }

 private:
  std::mutex mutex_;
  std::map<std::wstring, std::shared_ptr<std::mutex>> turns_;
};

// Takes a table's turn by the deadline; false when it was held until then.
bool TakeTurn(std::mutex& turn, std::chrono::steady_clock::time_point deadline) {
  for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
    if (turn.try_lock()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
  }
}

// The operating-system lock of a table with the process's turn at it: the
// turn goes to the next thread once the lock is let go.
class QueuedLock : public FileLock {
 public:
  QueuedLock(std::shared_ptr<std::mutex> turn, std::unique_ptr<FileLock> lock)
      : turn_(std::move(turn)), lock_(std::move(lock)) {}
  ~QueuedLock() override {
    lock_.reset();
    turn_->unlock();
  }

 private:
  std::shared_ptr<std::mutex> turn_;
  std::unique_ptr<FileLock> lock_;
};

}  // namespace

std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    MissingTable missing, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto turn = TableQueues::OfProcess().TurnOf(PathKey(table_path));
  if (!TakeTurn(*turn, deadline)) throw FileError(table_path, FailureReason::kTableLocked);
  std::unique_ptr<FileLock> lock;
  try {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    lock = WaitFor(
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
        std::max(left, std::chrono::milliseconds(0)));
  } catch (...) {
    turn->unlock();
    throw;
  }
  if (!lock) {
    turn->unlock();
    throw FileError(table_path, FailureReason::kTableLocked);
  }
  return std::make_unique<QueuedLock>(std::move(turn), std::move(lock));
}

}  // namespace mobu
