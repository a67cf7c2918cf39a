#pragma once
// Files and folders held in memory in front of another file system, which
// they shadow: at their paths, and anywhere below a folder held, only what
// is held is seen, and nothing there can be changed; every other path is the
// file system below, as it is. A boring built in memory from an exchange
// file is converted on one: its folder stands where the file is.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace mobu {

class ShadowFileSystem : public ForwardingFileSystem {
 public:
  explicit ShadowFileSystem(FileSystem& below);

  // What is held; a path is held once (a later call replaces what was held).
  void HoldFolder(const std::wstring& path);
  void HoldFile(const std::wstring& path, std::string bytes);
  // Shadowed by nothing: the path shows no entry, whatever is below.
  void HoldNothing(const std::wstring& path);

  std::optional<FileAttributes> Attributes(const std::wstring& path) override;
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  std::uint64_t OpenCreatingLength(const std::wstring& path) override;
  std::string ReadFile(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override;
  // A held file copies to a path below as any file does.
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;
  void FlushFolder(const std::wstring& path) override;
  void MakeFolder(const std::wstring& path) override;
  void RemoveFolder(const std::wstring& path) override;
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override;
  // A folder held is the same folder only as itself, and has an identity of
  // its own, above which the lineage of the folder it is in follows.
  bool SameFolder(const std::wstring& a, const std::wstring& b) override;
  std::vector<FolderId> FolderLineage(const std::wstring& path) override;
  // What is held cannot change: its locks hold nothing back.
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override;
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override;

 private:
  struct Held {
    std::wstring name;  // the last component as given
    enum class Kind { kNothing, kFolder, kFile } kind;
    std::string bytes;
    std::int64_t stamp = 0;
  };

  void Hold(const std::wstring& path, Held held);
  // Whether the path is held or lies below a folder held.
  bool Shadowed(const std::wstring& path) const;
  // What is held at the path; nothing when nothing is held there (below a
  // folder held, that means no entry).
  const Held* Find(const std::wstring& path) const;
  const Held& FileAt(const std::wstring& path, FailureReason missing) const;
  void RequireBelow(const std::wstring& path, FailureReason reason) const;

  std::map<std::wstring, Held> held_;  // by PathKey
  // The name of each entry held that lies below no folder held.
  std::vector<std::wstring> names_;
};

}  // namespace mobu
