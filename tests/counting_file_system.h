#pragma once
// A file system that counts the calls made to it, by kind, and passes each
// to another one: what a run asks of the disk, whatever the backend (on
// Windows every call is a round trip that a scanner or a network share may
// lengthen). For tests and benchmarks; the product never counts.
#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/forwarding_file_system.h"

namespace mobu {

enum class CallKind : std::size_t {
  kAttributes,
  kFileLength,
  kStamp,
  kOpenCreatingLength,
  kReadFile,
  kOpenForWriting,
  kOpenForAppend,
  kAppend,
  kSync,
  kCopyFile,
  kDeleteFile,
  kRenameFile,
  kRenameReplacing,
  kFlushFolder,
  kMakeFolder,
  kRemoveFolder,
  kFindFiles,
  kSameFolder,
  kFolderLineage,
  kTryLock,
  kTryLockFolder,
  kDriveReady,
  kCount
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(CallKind::kCount)> kCallKindNames{
    "Attributes", "FileLength",    "Stamp",         "OpenCreatingLength", "ReadFile",     "OpenForWriting",
    "OpenForAppend", "Append",     "Sync",          "CopyFile",           "DeleteFile",   "RenameFile",
    "RenameReplacing", "FlushFolder", "MakeFolder", "RemoveFolder",       "FindFiles",    "SameFolder",
    "FolderLineage", "TryLock",    "TryLockFolder", "DriveReady"};

// The calls counted so far, by kind; safe to share between threads.
class CallCounts {
 public:
  void Add(CallKind kind) { counts_[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed); }
  std::size_t Of(CallKind kind) const { return counts_[static_cast<std::size_t>(kind)].load(); }
  std::size_t Total() const {
    std::size_t total = 0;
    for (const auto& count : counts_) total += count.load();
    return total;
  }

 private:
  std::array<std::atomic<std::size_t>, static_cast<std::size_t>(CallKind::kCount)> counts_{};
};

class CountingFileSystem : public ForwardingFileSystem {
 public:
  // With by_name, the calls are also counted by kind and the name of the
  // file or folder asked for (its last component): where they come from.
  explicit CountingFileSystem(FileSystem& target, bool by_name = false)
      : ForwardingFileSystem(target), by_name_(by_name) {}

  const CallCounts& counts() const { return counts_; }
  std::map<std::pair<CallKind, std::wstring>, std::size_t> ByName() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return by_name_counts_;
  }

  bool DriveReady(wchar_t drive) override {
    Note(CallKind::kDriveReady, drive);
    return target().DriveReady(drive);
  }
  std::optional<FileAttributes> Attributes(const std::wstring& path) override {
    Note(CallKind::kAttributes, path);
    return target().Attributes(path);
  }
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override {
    Note(CallKind::kFileLength, path);
    return target().FileLength(path);
  }
  std::optional<FileStamp> Stamp(const std::wstring& path) override {
    Note(CallKind::kStamp, path);
    return target().Stamp(path);
  }
  std::uint64_t OpenCreatingLength(const std::wstring& path) override {
    Note(CallKind::kOpenCreatingLength, path);
    return target().OpenCreatingLength(path);
  }
  std::string ReadFile(const std::wstring& path) override {
    Note(CallKind::kReadFile, path);
    return target().ReadFile(path);
  }
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override {
    Note(CallKind::kOpenForWriting, path);
    return Wrapped(target().OpenForWriting(path));
  }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override {
    Note(CallKind::kOpenForAppend, path);
    return Wrapped(target().OpenForAppend(path));
  }
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override {
    Note(CallKind::kCopyFile, from);
    return target().CopyFile(from, to);
  }
  void DeleteFile(const std::wstring& path) override {
    Note(CallKind::kDeleteFile, path);
    target().DeleteFile(path);
  }
  void RenameFile(const std::wstring& from, const std::wstring& to) override {
    Note(CallKind::kRenameFile, from);
    target().RenameFile(from, to);
  }
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override {
    Note(CallKind::kRenameReplacing, from);
    target().RenameReplacing(from, to);
  }
  void FlushFolder(const std::wstring& path) override {
    Note(CallKind::kFlushFolder, path);
    target().FlushFolder(path);
  }
  void MakeFolder(const std::wstring& path) override {
    Note(CallKind::kMakeFolder, path);
    target().MakeFolder(path);
  }
  void RemoveFolder(const std::wstring& path) override {
    Note(CallKind::kRemoveFolder, path);
    target().RemoveFolder(path);
  }
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override {
    Note(CallKind::kFindFiles, pattern);
    return target().FindFiles(pattern);
  }
  bool SameFolder(const std::wstring& a, const std::wstring& b) override {
    Note(CallKind::kSameFolder, a);
    return target().SameFolder(a, b);
  }
  std::vector<FolderId> FolderLineage(const std::wstring& path) override {
    Note(CallKind::kFolderLineage, path);
    return target().FolderLineage(path);
  }
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override {
    Note(CallKind::kTryLock, path);
    return target().TryLock(path);
  }
  // Forwarded, so that the backend gets the calls it gets without the
  // counter (not counted: a run asks it once).
  std::wstring ExactFolder(const std::wstring& folder) override { return target().ExactFolder(folder); }
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override {
    Note(CallKind::kTryLockFolder, path);
    return target().TryLockFolder(path);
  }

 private:
  // Appends and flushes go to the disk as calls of their own.
  class CountingFile : public WritableFile {
   public:
    CountingFile(std::unique_ptr<WritableFile> file, CallCounts& counts)
        : file_(std::move(file)), counts_(counts) {}
    void Append(std::string_view bytes) override {
      counts_.Add(CallKind::kAppend);
      file_->Append(bytes);
    }
    void Sync() override {
      counts_.Add(CallKind::kSync);
      file_->Sync();
    }
    void Close() override { file_->Close(); }

   private:
    std::unique_ptr<WritableFile> file_;
    CallCounts& counts_;
  };

  std::unique_ptr<WritableFile> Wrapped(std::unique_ptr<WritableFile> file) {
    return std::make_unique<CountingFile>(std::move(file), counts_);
  }

  template <typename Path>
  void Note(CallKind kind, const Path& path) {
    counts_.Add(kind);
    if constexpr (std::is_same_v<Path, std::wstring>) {
      if (!by_name_) return;
      std::lock_guard<std::mutex> hold(mutex_);
      ++by_name_counts_[{kind, FileNamePart(path)}];
    }
  }

  CallCounts counts_;
  const bool by_name_;
  mutable std::mutex mutex_;
  std::map<std::pair<CallKind, std::wstring>, std::size_t> by_name_counts_;
};

}  // namespace mobu
