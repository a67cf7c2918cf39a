/*
 * Forwards every FileSystem call to the wrapped target inside Locked, so at most one runs at a
 * time. The opening and locking calls, defined out of line, also wrap what they return, so that
 * later calls on it take the same mutex. The target is held by reference and must outlive this
 * object and everything it handed out.
 */
#pragma once
// A file system several threads may use at once, over one that is not safe
// to share (the in-memory overlay of a dry batch, a test's memory file
// system): each call, and each call on a file or lock it gave, holds one lock.
#include <memory>
#include <mutex>

#include "platform/file_system.h"

namespace mobu {

// Neither copyable nor movable, because its std::mutex member is neither.
class SharedFileSystem : public FileSystem {
 public:
  explicit SharedFileSystem(FileSystem& target) : target_(target) {}

  // Runs the call holding the lock.
  template <typename Call>
  auto Locked(Call call) {
    // std::mutex is not recursive, so a call made here must not call back into this file system on
    // the same thread.
    std::lock_guard<std::mutex> hold(mutex_);
    // The return value is built before the guard is destroyed, so a result is complete before the
    // lock is released.
    return call();
  }


  bool DriveReady(wchar_t drive) override { return Locked([&] { return target_.DriveReady(drive); }); }
  std::wstring SystemFolder() override { return Locked([&] { return target_.SystemFolder(); }); }
  std::wstring ProgramFolder() override { return Locked([&] { return target_.ProgramFolder(); }); }
  std::optional<FileAttributes> Attributes(const std::wstring& path) override {
    return Locked([&] { return target_.Attributes(path); });
  }
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override {
    return Locked([&] { return target_.FileLength(path); });
  }
  std::optional<FileStamp> Stamp(const std::wstring& path) override {
    return Locked([&] { return target_.Stamp(path); });
  }
  std::uint64_t OpenCreatingLength(const std::wstring& path) override {
    return Locked([&] { return target_.OpenCreatingLength(path); });
  }
  std::string ReadFile(const std::wstring& path) override {
    return Locked([&] { return target_.ReadFile(path); });
  }
  // Defined out of line: the file returned is wrapped so that its writes, syncs and close are
  // locked too.
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override;
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override {
    return Locked([&] { return target_.CopyFile(from, to); });
  }
  void DeleteFile(const std::wstring& path) override { Locked([&] { target_.DeleteFile(path); }); }
  void RenameFile(const std::wstring& from, const std::wstring& to) override {
    Locked([&] { target_.RenameFile(from, to); });
  }
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override {
    Locked([&] { target_.RenameReplacing(from, to); });
  }
  void FlushFolder(const std::wstring& path) override { Locked([&] { target_.FlushFolder(path); }); }
  void MakeFolder(const std::wstring& path) override { Locked([&] { target_.MakeFolder(path); }); }
  void RemoveFolder(const std::wstring& path) override {
    Locked([&] { target_.RemoveFolder(path); });
  }
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override {
    return Locked([&] { return target_.FindFiles(pattern); });
  }
  bool SameFolder(const std::wstring& a, const std::wstring& b) override {
    return Locked([&] { return target_.SameFolder(a, b); });
  }
  std::vector<FolderId> FolderLineage(const std::wstring& path) override {
    return Locked([&] { return target_.FolderLineage(path); });
  }
  // A nullptr from the target is passed on as is; only a lock actually taken is wrapped.
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override;
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override;

 private:
  FileSystem& target_;
  // Guards target_ for every forwarded call and for every call on the files and locks this object
  // handed out.
  std::mutex mutex_;
};

}  // namespace mobu
