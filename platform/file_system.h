#pragma once
// The file system with Windows semantics, behind one interface: a Win32
// backend on Windows, a POSIX backend that maps drive letters to host folders
// elsewhere, and test doubles. Paths are Windows-form texts ("D:\DATA\X.TXT");
// names match without regard to letter case; doubled separators are harmless.
// The POSIX backend also takes an absolute host path ("/opt/mobu/") as it is,
// which is what ProgramFolder gives there.
//
// Every operation that the file system refuses throws FileError naming the path
// that a user can act on: kMissing when there is no such file, kCannotRead when
// it cannot be read, kCannotWrite for every refused write, create, replace,
// copy, delete or rename, and kCannotMakeFolder. A copy or a rename names its
// source when that is missing or cannot be read, and its target when the
// target cannot be written or replaced (a read-only file there, a full disk, a
// folder that refuses new names). Read-only files are never written over,
// replaced or deleted.
//
// The native backends may be used from several threads at once: they keep no
// state that a call changes (no current drive or folder: a relative path is
// taken from the process's current folder, which no file system changes), and
// two runs that work in different folders never wait for each other. A
// backend that is not safe to share (an in-memory one) is wrapped in
// SharedFileSystem. A WritableFile or FileLock belongs to one thread at a time.
//
// <windows.h> defines CopyFile and DeleteFile as macros, which would rename
// the members below wherever it was included first. On Windows this header
// includes it itself and drops the two macros; <windows.h> never defines them
// again, in whatever order a file (or a unity build's batch of files)
// includes the two.
#ifdef _WIN32
#include <windows.h>
#undef CopyFile
#undef DeleteFile
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace mobu {

struct FileAttributes {
  bool directory = false;
  bool hidden = false;
  bool system = false;
  bool read_only = false;
};

// What tells whether a file changed: its size and the time of its last
// change (a count that only grows, in a unit of the file system's own).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp& other) const {
    return size == other.size && modified == other.modified;
  }
};

// What a folder is on disk, however a path spells it: the device and file
// number of its entry (on Windows, the volume's serial number and the file
// index). Two drive letters for one folder, a link, another letter case or
// ".." all give the same.
struct FolderId {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  auto operator<=>(const FolderId&) const = default;
};

struct DirEntry {
  std::wstring name;  // without its folder
  FileAttributes attributes;
  // The file's stamp as the listing saw it, where the listing tells it as
  // Stamp would (a POSIX listing looks at each entry anyway); nothing for a
  // folder, or where the listing may lag behind the file (Windows' folder
  // entries of a file open elsewhere): ask Stamp then.
  std::optional<FileStamp> stamp;
};

// A file open for writing. Each Append is one write. Sync makes what was
// written reach the disk; only what must survive a crash asks for it (a file
// about to replace another, a record appended to a shared table): on Windows
// every flush is a round trip to the disk. Close does not flush.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual void Append(std::string_view bytes) = 0;
  virtual void Sync() = 0;
  virtual void Close() = 0;
};

// An operating-system lock on a file, held until this object goes; the
// system releases it when the process ends, so a run that died never blocks.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whether a letter ('A' to 'Z', either case) names a drive that exists and
  // is ready to be read. Only asks: nothing changes, not even the process's
  // current drive.
  virtual bool DriveReady(wchar_t drive) = 0;

  // The Windows system directory, without a trailing "\".
  virtual std::wstring SystemFolder() = 0;
  // The folder of the running program, ending with its separator.
  virtual std::wstring ProgramFolder() = 0;

  // Attributes of a file or folder; nothing when no entry has that name.
  virtual std::optional<FileAttributes> Attributes(const std::wstring& path) = 0;
  // The length of a file, without opening it for writing and without creating
  // it; nothing when there is no such file (a folder is no file).
  virtual std::optional<std::uint64_t> FileLength(const std::wstring& path) = 0;
  // The stamp of a file, for keeping what was read of it while it does not
  // change; nothing when there is no such file or it cannot tell.
  virtual std::optional<FileStamp> Stamp(const std::wstring& path) = 0;
  // The random-access open: creates an empty file when none exists, gives the
  // length. Throws when the file cannot be opened or created.
  virtual std::uint64_t OpenCreatingLength(const std::wstring& path) = 0;

  // The whole content of a file. Throws kMissing or kCannotRead.
  virtual std::string ReadFile(const std::wstring& path) = 0;
  // A new empty file replacing any of that name. Throws kCannotWrite.
  virtual std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) = 0;
  // The end of an existing file, each Append landing there (created when
  // missing). Throws kCannotWrite.
  virtual std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) = 0;
  // Replaces the target; the copy is never read-only, so that files copied
  // from read-only media can be rewritten. A file is not copied onto itself.
  // Gives the copy's length where the copy tells it without another look.
  virtual std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) = 0;
  virtual void DeleteFile(const std::wstring& path) = 0;
  // The target must not exist (it may be the same file spelled otherwise:
  // then only the letter case of its name changes).
  virtual void RenameFile(const std::wstring& from, const std::wstring& to) = 0;
  // Like RenameFile, but replaces an existing target in one step: an
  // interruption leaves the old file or the new one. The new name may reach
  // the disk later (FlushFolder).
  virtual void RenameReplacing(const std::wstring& from, const std::wstring& to) = 0;
  // Makes the names made and replaced in a folder reach the disk.
  virtual void FlushFolder(const std::wstring& path) = 0;
  // Makes a folder. One that is there already counts as made: two runs that
  // make the same new destination folder at once must not fail each other.
  // A file of that name is refused.
  virtual void MakeFolder(const std::wstring& path) = 0;
  // Removes an empty folder (one that a run made and must take back). Throws
  // kCannotWrite when it is not empty or cannot be removed.
  virtual void RemoveFolder(const std::wstring& path) = 0;

  // Every entry of a folder whose name matches a pattern of "*" and "?"
  // (the last component of the argument, matched without regard to case;
  // "*.*" matches every name), folders and hidden entries included, "." and
  // ".." not. An empty list when the folder does not exist.
  virtual std::vector<DirEntry> FindFiles(const std::wstring& pattern) = 0;

  // Whether two paths name the same folder on disk, however spelled.
  virtual bool SameFolder(const std::wstring& a, const std::wstring& b) = 0;
  // The folder a path names and every folder above it on disk, the folder
  // itself first and the root of its volume last, as the system reaches them
  // (a link is followed, then its target's own parents are taken). Empty when
  // the path names no folder. Throws kCannotRead when the system cannot tell.
  virtual std::vector<FolderId> FolderLineage(const std::wstring& path) = 0;

  // Takes an exclusive lock on an existing file without waiting. It makes no
  // file and writes nothing, and needs only the right to read the file, so a
  // folder that no one may write can still be locked. Nothing while another
  // holder, in this process or another, has it, or when the path no longer
  // names the file opened (deleted or replaced meanwhile: take it again).
  // The lock keeps no program from reading or appending to the file. Throws
  // kMissing when there is no such file, kCannotRead when it cannot be
  // opened (a folder of that name, no right to read).
  virtual std::unique_ptr<FileLock> TryLock(const std::wstring& path) = 0;
  // The folder's path in a form to which the caller appends the name of one
  // of its entries spelled exactly as on disk, or a new name that no entry
  // has in any letter case, as it knows them because it holds the folder
  // (TryLockFolder) and listed it since: a path so made reaches its entry in
  // every call without a search for another spelling of the name, and a
  // FileError of a call on it names that path. Where names match without
  // regard to case by themselves, and in every file system that does not
  // say otherwise, it is the folder as given, which ends with its separator.
  virtual std::wstring ExactFolder(const std::wstring& folder) { return folder; }

  // Takes a lock on a folder without waiting, for a run that writes in it:
  // nothing while another holder, in this process or another, has it.
  // Nothing of it stays in the folder once it goes, also when the process
  // dies. Throws kCannotWrite when the folder cannot be locked.
  virtual std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) = 0;
};

// A new backend of this build.
std::unique_ptr<FileSystem> MakeNativeFileSystem();
// The backend that the window and the headless converter work on: one for
// the process.
FileSystem& NativeFileSystem();

// Windows-form path helpers shared by the backends.
// Whether a path starts with a drive letter and its colon ("d:", "D:\X").
bool HasDrive(std::wstring_view path);
// Splits "D:\A\\B\" into its non-empty components after the drive.
std::vector<std::wstring> PathComponents(std::wstring_view path);
// Matches a name against a pattern of "*" and "?" as Windows does, without
// regard to ASCII letter case; "*.*" matches every name.
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);
// The last component of a path, and everything before it (its folder, with
// its trailing separator).
std::wstring FileNamePart(std::wstring_view path);
std::wstring FolderPart(std::wstring_view path);
// A name as Windows keeps it: its trailing dots and blanks dropped ("A.TXT."
// is "A.TXT"). A view of the name given, valid as long as it is.
std::wstring_view WindowsTrimmed(std::wstring_view name);
// Whether Windows takes a name: no control characters and none of <>:"|?*.
bool IsValidWindowsName(std::wstring_view name);
// A path as a key that every spelling of the same entry shares: the drive
// and each component folded to upper case and trimmed as Windows trims
// names, "." and ".." resolved, doubled separators gone ("d:\Out\.\x.txt."
// and "D:\OUT\X.TXT" are one key).
std::wstring PathKey(std::wstring_view path);

}  // namespace mobu
