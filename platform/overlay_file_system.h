#pragma once
// A file system whose changes stay in memory, over another that it only
// reads: reads see the files below as changed so far, and nothing below
// changes. A dry run converts on it. Locks are still taken below (another run
// may be extending a table meanwhile); a lock makes no file.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/forwarding_file_system.h"

namespace mobu {

// The locks held in an overlay's own folders.
struct OverlayLocks;

class OverlayFileSystem : public ForwardingFileSystem {
 public:
  explicit OverlayFileSystem(FileSystem& below);
  ~OverlayFileSystem() override;

  std::optional<FileAttributes> Attributes(const std::wstring& path) override;
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  std::uint64_t OpenCreatingLength(const std::wstring& path) override;
  std::string ReadFile(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override { return Open(path, false); }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override { return Open(path, true); }
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;
  void MakeFolder(const std::wstring& path) override;
  void RemoveFolder(const std::wstring& path) override;
  // Nothing of the overlay reaches a disk.
  void FlushFolder(const std::wstring&) override {}
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override;
  bool SameFolder(const std::wstring& a, const std::wstring& b) override;
  // A folder made here has an identity of its own, above which its folder's
  // lineage follows.
  std::vector<FolderId> FolderLineage(const std::wstring& path) override;
  // Taken below on a file that is there, where another run would see it;
  // on a file made only here, here. The file as the overlay has it decides
  // whether it can be locked.
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override;
  // Likewise: below on a folder that is there, here on one made here.
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override;

 private:
  friend class OverlayWritableFile;

  // A new file (append false) or the end of one.
  std::unique_ptr<WritableFile> Open(const std::wstring& path, bool append);

  // What the overlay knows of a path: gone, a folder, or a file's bytes.
  struct Entry {
    std::wstring name;  // the last component as spelled when made
    bool exists = true;
    bool directory = false;
    std::string bytes;
    std::uint64_t version = 0;  // a change of the bytes gives it the next
  };

  Entry* Find(const std::wstring& path);
  // The entry of a path as it is now: the overlay's, else the one below.
  std::optional<FileAttributes> Current(const std::wstring& path);
  std::string CurrentBytes(const std::wstring& path, FailureReason missing_reason);
  // A file about to be written: refused where Windows refuses it.
  void RequireWritable(const std::wstring& path);
  void Put(const std::wstring& path, std::string bytes);
  void Remove(const std::wstring& path);
  void Move(const std::wstring& from, const std::wstring& to, bool replacing);

  std::unique_ptr<FileLock> HoldHere(const std::wstring& path);

  // The locks held on what only the overlay has. Shared with each lock,
  // which may be released after the overlay is gone, on another thread.
  std::shared_ptr<OverlayLocks> locks_;

  std::map<std::wstring, Entry> entries_;
  std::uint64_t versions_ = 0;
};

}  // namespace mobu
