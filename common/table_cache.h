#pragma once
// What runs read of the reference tables, kept for the runs after them (the
// borings of a batch) for as long as each table is unchanged on disk: its
// stamp (size and time of its last change) is looked at again before each
// use. Safe to share between runs on several threads.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace mobu {

class TableCache {
 public:
  // The data `read` makes of a file, shared by every run while the file keeps
  // its stamp; read again when it changed. The kind names the reading (two
  // readings of one file are kept apart). A file that cannot tell its stamp
  // is read each time.
  template <typename T, typename Read>
  std::shared_ptr<const T> Shared(FileSystem& fs, const std::wstring& path, const std::wstring& kind,
                                  Read read) {
    const std::optional<FileStamp> stamp = fs.Stamp(path);
    const std::wstring key = KeyOf(path, kind);
    if (stamp) {
      std::lock_guard<std::mutex> hold(mutex_);
      auto found = slots_.find(key);
      if (found != slots_.end() && found->second.stamp == *stamp) {
        return std::static_pointer_cast<const T>(found->second.data);
      }
    }
    // Read without the lock: a change during the reading leaves the stamp
    // taken before it, which the next use finds outdated.
    auto data = std::make_shared<const T>(read());
    if (stamp) {
      std::lock_guard<std::mutex> hold(mutex_);
      slots_[key] = {*stamp, data};
    }
    return data;
  }

  // Data one run at a time changes, under the lock of its table: taken out
  // when the file still has the stamp it was put back with, put back with
  // the stamp the file has once the run wrote it. A run that does not put
  // it back (it failed) leaves nothing to take.
  template <typename T>
  std::unique_ptr<T> Take(const std::wstring& path, const std::wstring& kind,
                          const std::optional<FileStamp>& stamp) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = slots_.find(KeyOf(path, kind));
    if (found == slots_.end()) return nullptr;
    Slot slot = std::move(found->second);
    slots_.erase(found);
    if (!stamp || !(slot.stamp == *stamp) || !slot.owned) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(slot.owned.release()));
  }
  template <typename T>
  void Put(const std::wstring& path, const std::wstring& kind, const std::optional<FileStamp>& stamp,
           std::unique_ptr<T> data) {
    if (!stamp) return;
    std::lock_guard<std::mutex> hold(mutex_);
    Slot& slot = slots_[KeyOf(path, kind)];
    slot.stamp = *stamp;
    slot.data.reset();
    slot.owned = Owned(data.release(), [](void* p) { delete static_cast<T*>(p); });
  }

 private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  struct Slot {
    FileStamp stamp;
    std::shared_ptr<const void> data;
    Owned owned{nullptr, [](void*) {}};
  };
  static std::wstring KeyOf(const std::wstring& path, const std::wstring& kind) {
    return kind + L"|" + PathKey(path);
  }

  std::mutex mutex_;
  std::map<std::wstring, Slot> slots_;
};

}  // namespace mobu
