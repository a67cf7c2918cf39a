#pragma once
// A file system held in memory, with Windows semantics, for tests that need
// drives and folders without touching the host: the same results natively and
// under Wine.
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace mobu::test {

class MemoryFileSystem : public FileSystem {
 public:
  // Drives given by their letters; each starts with an empty root. A path
  // without a drive is on the first, from its root.
  explicit MemoryFileSystem(const std::wstring& drives = L"CD");

  // Test set-up: a file (its folders made as needed) or a folder.
  void PutFile(const std::wstring& path, const std::string& bytes,
               FileAttributes attributes = {});
  void PutFolder(const std::wstring& path);
  // The file exists but every read of it is refused (held by another
  // program); the folder exists but cannot be listed (no permission).
  void MakeUnreadable(const std::wstring& path) { unreadable_.insert(Key(path)); }
  // Marks an existing file or folder read-only, hidden, or the system's.
  void MakeReadOnly(const std::wstring& path) { Existing(path).attributes.read_only = true; }
  void MakeHidden(const std::wstring& path) { Existing(path).attributes.hidden = true; }
  void MakeSystem(const std::wstring& path) { Existing(path).attributes.system = true; }
  // A link to an existing folder: a folder entry whose paths lead to the
  // target, as a symbolic link or a junction does.
  void PutFolderLink(const std::wstring& path, const std::wstring& target);
  // Another drive letter for an existing drive (as subst gives one).
  void AddDriveAlias(wchar_t alias, wchar_t drive);
  // Test inspection: the bytes of a file, or nothing.
  std::optional<std::string> Content(const std::wstring& path) const;
  // Every path held, in its stored spelling, folders ending with "\".
  std::vector<std::wstring> AllPaths() const;

  bool DriveReady(wchar_t drive) override;
  std::wstring SystemFolder() override { return L"C:\\WINDOWS\\SYSTEM32"; }
  std::wstring ProgramFolder() override { return L"C:\\MOBU\\"; }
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
  void FlushFolder(const std::wstring&) override {}
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override;
  bool SameFolder(const std::wstring& a, const std::wstring& b) override;
  std::vector<FolderId> FolderLineage(const std::wstring& path) override;
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override;
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override;
  // Test set-up: a lock held by some other program.
  // Test set-up: a lock on a file or folder held by some other program.
  void HoldLock(const std::wstring& path) { locked_.insert(Key(path)); }

 private:
  // A new file (append false) or the end of one.
  std::unique_ptr<WritableFile> Open(const std::wstring& path, bool append);
  struct Entry {
    // The whole path from the drive, each name spelled as when it was made
    // ("D:\Data\N7.txt"); a drive's root is "D:".
    std::wstring path;
    bool directory = false;
    FileAttributes attributes;
    std::string bytes;
    std::uint64_t version = 0;  // a change of the bytes gives it the next
  };
  friend class MemoryWritableFile;

  // Where a path leads: the key of its entry (its drive and components,
  // upper case, joined by "\"), and its last name as written. A relative
  // path is taken from the current folder of its drive.
  struct Resolved {
    std::wstring key;
    std::wstring name;
  };
  Resolved Resolve(const std::wstring& path) const;
  std::wstring Key(const std::wstring& path) const { return Resolve(path).key; }
  // The path a new entry of that name is stored under: its folder's path and
  // the name as written.
  std::wstring NewEntryPath(const std::wstring& path) const;
  Entry* Find(const std::wstring& path);
  std::unique_ptr<FileLock> Hold(const std::wstring& key);
  Entry* FindFile(const std::wstring& path);
  Entry& Existing(const std::wstring& path);
  bool ParentExists(const std::wstring& key) const;
  // The file a write, create or replace reaches, made when missing.
  Entry& MakeFileEntry(const std::wstring& path);

  std::set<wchar_t> drives_;
  wchar_t first_drive_;  // the drive of a path without one
  std::map<std::wstring, Entry> entries_;
  std::uint64_t versions_ = 0;
  std::set<std::wstring> unreadable_;
  std::set<std::wstring> locked_;
  std::map<std::wstring, std::wstring> links_;  // the key of a link, its target's
  std::map<wchar_t, wchar_t> aliases_;          // a drive letter, the drive it names
};

}  // namespace mobu::test
