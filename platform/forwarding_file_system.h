/*
 * Each override hands its arguments unchanged to the target and returns whatever the target
 * returns, so results, ownership of returned objects and any exception all come straight from the
 * target. The class keeps no state of its own beyond the reference. A derived class reaches the
 * target through target() to do work before or after a forwarded call, as HeldFolderFileSystem
 * does.
 */
#pragma once
// A file system that passes every call to another one, given at construction
// and outliving it. A test double or an overlay derives from it and overrides
// only the calls it changes; whatever it leaves alone reaches the target as it
// was asked.
#include "platform/file_system.h"

namespace mobu {

class ForwardingFileSystem : public FileSystem {
 public:
  // Only a reference is kept, so the target must stay alive as long as this object; nothing here
  // checks that.
  explicit ForwardingFileSystem(FileSystem& target) : target_(target) {}
  // Copies are deleted, so a derived class with state of its own cannot be duplicated while
  // sharing the target reference.
  ForwardingFileSystem(const ForwardingFileSystem&) = delete;
  ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

  bool DriveReady(wchar_t drive) override { return target_.DriveReady(drive); }

  std::wstring SystemFolder() override { return target_.SystemFolder(); }
  std::wstring ProgramFolder() override { return target_.ProgramFolder(); }

  std::optional<FileAttributes> Attributes(const std::wstring& path) override {
    return target_.Attributes(path);
  }
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override {
    return target_.FileLength(path);
  }
  std::optional<FileStamp> Stamp(const std::wstring& path) override { return target_.Stamp(path); }
  std::uint64_t OpenCreatingLength(const std::wstring& path) override {
    return target_.OpenCreatingLength(path);
  }

  std::string ReadFile(const std::wstring& path) override { return target_.ReadFile(path); }
  // The open file's ownership passes from the target to the caller untouched; a derived class can
  // wrap it before handing it on.
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override {
    return target_.OpenForWriting(path);
  }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override {
    return target_.OpenForAppend(path);
  }
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override {
    return target_.CopyFile(from, to);
  }
  // Calls returning nothing report failure only by what the target throws, which passes through
  // here unchanged.
  void DeleteFile(const std::wstring& path) override { target_.DeleteFile(path); }
  void RenameFile(const std::wstring& from, const std::wstring& to) override {
    target_.RenameFile(from, to);
  }
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override {
    target_.RenameReplacing(from, to);
  }
  void FlushFolder(const std::wstring& path) override { target_.FlushFolder(path); }
  void MakeFolder(const std::wstring& path) override { target_.MakeFolder(path); }
  void RemoveFolder(const std::wstring& path) override { target_.RemoveFolder(path); }

  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override {
    return target_.FindFiles(pattern);
  }
  bool SameFolder(const std::wstring& a, const std::wstring& b) override {
    return target_.SameFolder(a, b);
  }
  std::vector<FolderId> FolderLineage(const std::wstring& path) override {
    return target_.FolderLineage(path);
  }
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override {
    return target_.TryLock(path);
  }
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override {
    return target_.TryLockFolder(path);
  }

 protected:
  // The file system every call goes to.
  FileSystem& target() const { return target_; }

 private:
  // Being a reference, it is bound once at construction and can never be pointed at another target
  // afterwards.
  FileSystem& target_;
};

}  // namespace mobu
