#pragma once
// A file system that passes every call to another one and fails one chosen
// operation: the k-th open, write, rename, delete, folder creation or query of a run,
// counted as the interface exposes them. The failure is the FileError the real
// backends throw for that operation, and the failed operation changes nothing:
//
//   open:   ReadFile, OpenForWriting, OpenCreatingLength, TryLock, TryLockFolder; the source
//           of CopyFile
//   write:  WritableFile::Append (a failed write writes none of its bytes: one
//           write is the unit a record is appended in), WritableFile::Sync
//           (the flush to disk) and WritableFile::Close (the appends before
//           either stay written); the target of CopyFile
//   rename: RenameFile, RenameReplacing
//   delete: DeleteFile, RemoveFolder
//   folder: MakeFolder
//   query:  Attributes, FileLength, FindFiles (kCannotRead: the system could
//           not tell whether the entry is there, or could not list the folder)
//
// SameFolder, FolderLineage and the calls on drives and current folders never fail here; the
// calls that reach a file are logged.
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace mobu::test {

enum class OperationKind { kOpen, kWrite, kRename, kDelete, kMakeFolder, kQuery };
inline constexpr std::array<OperationKind, 6> kOperationKinds = {
    OperationKind::kOpen,   OperationKind::kWrite,      OperationKind::kRename,
    OperationKind::kDelete, OperationKind::kMakeFolder, OperationKind::kQuery};
const char* KindName(OperationKind kind);

// What the failing operation throws: the FileError of the backends, or what
// no file operation is meant to throw but anything may (memory that runs
// out, a fault of the program itself).
enum class Thrown { kFileError, kOutOfMemory, kInternalError };
inline constexpr std::array<Thrown, 3> kThrownKinds = {Thrown::kFileError, Thrown::kOutOfMemory,
                                                        Thrown::kInternalError};
const char* ThrownName(Thrown thrown);

// The operation that fails: the ordinal-th (from 1) of its kind.
struct Fault {
  OperationKind kind;
  int ordinal;
  Thrown thrown = Thrown::kFileError;
};

// Safe to share between threads when the file system it passes to is.
class FaultyFileSystem : public ForwardingFileSystem {
 public:
  // Without a fault, nothing fails: a run that counts the operations.
  explicit FaultyFileSystem(FileSystem& inner, std::optional<Fault> fault = std::nullopt)
      : ForwardingFileSystem(inner), fault_(fault) {}

  // Only the operations for which `counted` says yes are counted (and may
  // fail), as it is asked, with the operation's file, on the thread that
  // makes them: those of one of several runs side by side. Set before any
  // operation.
  void CountOnly(std::function<bool(const std::wstring& path)> counted) {
    counted_ = std::move(counted);
  }

  // How many operations of a kind were attempted, the failed one included.
  int Count(OperationKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  // Every call that reached a file or folder, in order ("ReadFile D:\X.TXT").
  const std::vector<std::wstring>& log() const { return log_; }

  // The injected failure, once it has been thrown; a FileError naming the
  // operation's file whatever was thrown.
  const std::optional<FileError>& injected() const { return injected_; }
  // Its call, as an index into log().
  std::size_t failed_call() const { return failed_call_; }
  // Whether the file or folder the failure named existed when it failed.
  bool failed_path_existed() const { return failed_path_existed_; }
  // The calls made after the failure, except the writes and closes of files
  // that were already open when it failed (a step finishing its own output as
  // it unwinds): any such call means that the run went on.
  const std::vector<std::wstring>& calls_after_failure() const { return calls_after_failure_; }

  std::optional<FileAttributes> Attributes(const std::wstring& path) override;
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override;
  std::uint64_t OpenCreatingLength(const std::wstring& path) override;
  std::string ReadFile(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override;
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RemoveFolder(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;
  void MakeFolder(const std::wstring& path) override;
  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override;
  bool SameFolder(const std::wstring& a, const std::wstring& b) override;
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override;
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override;

 private:
  friend class FaultyWritableFile;

  std::unique_ptr<WritableFile> Wrapped(const std::wstring& path, std::unique_ptr<WritableFile> file);

  // Logs a call; handle is the writable file it finishes (0 for none).
  void Log(const std::wstring& call, int handle = 0);
  // Counts one operation; throws the injected failure when it is the one.
  void Step(OperationKind kind, const std::wstring& path, FailureReason reason);
  bool Exists(const std::wstring& path) { return target().Attributes(path).has_value(); }

  std::optional<Fault> fault_;
  std::function<bool(const std::wstring&)> counted_;
  std::mutex mutex_;  // what follows
  std::array<int, kOperationKinds.size()> counts_{};
  std::vector<std::wstring> log_;
  std::optional<FileError> injected_;
  std::size_t failed_call_ = 0;
  bool failed_path_existed_ = false;
  int last_handle_ = 0;               // writable files are numbered from 1 as they open
  int last_handle_at_failure_ = 0;
  std::vector<std::wstring> calls_after_failure_;
};

}  // namespace mobu::test
