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
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/file_system.h"

namespace mobu {

// One reading of one table file, and the type of what the reading makes:
// the reading names the way the file is read, so two readings of one file
// (or two types made of it) are kept apart.
template <typename T>
struct TableKey {
  std::wstring path;
  std::wstring reading;
};

class TableCache {
 public:
  // The data `read` makes of a file, shared by every run while the file keeps
  // its stamp; read again when it changed. A file that cannot tell its stamp
  // is read each time.
  template <typename T, typename Read>
  std::shared_ptr<const T> Shared(FileSystem& fs, const TableKey<T>& key, Read read) {
    const std::optional<FileStamp> stamp = fs.Stamp(key.path);
    const SlotKey slot_key = SlotKeyOf(key);
    if (stamp) {
      std::lock_guard<std::mutex> hold(mutex_);
      auto found = slots_.find(slot_key);
      if (found != slots_.end() && found->second.stamp == *stamp) {
        if (auto* held = dynamic_cast<const SharedData<T>*>(found->second.data.get())) return held->value;
      }
    }
    // Read without the lock: a change during the reading leaves the stamp
    // taken before it, which the next use finds outdated.
    auto data = std::make_shared<const T>(read());
    if (stamp) {
      std::lock_guard<std::mutex> hold(mutex_);
      slots_[slot_key] = Slot{*stamp, std::make_unique<SharedData<T>>(data)};
    }
    return data;
  }

  // Data one run at a time changes, under the lock of its table: taken out
  // when the file still has the stamp it was put back with, put back with
  // the stamp the file has once the run wrote it. A run that does not put
  // it back (it failed) leaves nothing to take.
  template <typename T>
  std::unique_ptr<T> Take(const TableKey<T>& key, const std::optional<FileStamp>& stamp) {
    Kept<T> kept = TakeKept(key, stamp);
    return kept.unchanged ? std::move(kept.data) : nullptr;
  }
  // The same data also when the file changed since (another program wrote
  // it), for a holder that can bring it up to the file as it now is rather
  // than read it all again; nothing when none was put back.
  template <typename T>
  struct Kept {
    std::unique_ptr<T> data;
    bool unchanged = false;  // the file still has the stamp it was put back with
  };
  template <typename T>
  Kept<T> TakeKept(const TableKey<T>& key, const std::optional<FileStamp>& stamp) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = slots_.find(SlotKeyOf(key));
    if (found == slots_.end()) return {};
    Slot slot = std::move(found->second);
    slots_.erase(found);
    auto* held = dynamic_cast<OwnedData<T>*>(slot.data.get());
    if (!held) return {};
    return {std::move(held->value), stamp && slot.stamp == *stamp};
  }
  template <typename T>
  void Put(const TableKey<T>& key, const std::optional<FileStamp>& stamp, std::unique_ptr<T> data) {
    if (!stamp) return;
    std::lock_guard<std::mutex> hold(mutex_);
    slots_[SlotKeyOf(key)] = Slot{*stamp, std::make_unique<OwnedData<T>>(std::move(data))};
  }

 private:
  // What a slot holds, of the type its key names.
  struct Data {
    virtual ~Data() = default;
  };
  template <typename T>
  struct SharedData : Data {
    explicit SharedData(std::shared_ptr<const T> data) : value(std::move(data)) {}
    std::shared_ptr<const T> value;
  };
  template <typename T>
  struct OwnedData : Data {
    explicit OwnedData(std::unique_ptr<T> data) : value(std::move(data)) {}
    std::unique_ptr<T> value;
  };
  struct Slot {
    FileStamp stamp;
    std::unique_ptr<Data> data;
  };
  // The type, the reading and the file, spelt as the file system compares
  // names.
  using SlotKey = std::tuple<std::type_index, std::wstring, std::wstring>;
  template <typename T>
  static SlotKey SlotKeyOf(const TableKey<T>& key) {
    return {std::type_index(typeid(T)), key.reading, PathKey(key.path)};
  }

  std::mutex mutex_;
  std::map<SlotKey, Slot> slots_;
};

// What `read` makes of a reference table: shared through the cache with the
// runs before and after this one while the file keeps its stamp; read anew
// without a cache (a run alone).
template <typename T, typename Read>
std::shared_ptr<const T> SharedTable(TableCache* cache, FileSystem& fs, const TableKey<T>& key, Read read) {
  if (cache) return cache->Shared(fs, key, read);
  return std::make_shared<const T>(read());
}

}  // namespace mobu
