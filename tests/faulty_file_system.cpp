/*
 * Fails one chosen file operation. Each overridden call logs itself, counts as one operation of
 * its kind through Step, and only then goes to the target, so an injected throw comes before the
 * target sees the call. The target's writable files are wrapped in FaultyWritableFile, which
 * numbers them with handles so that Log can tell the output of files already open at the failure
 * from calls showing that the run went on. The counts, the log and the failure record are kept
 * under mutex_.
 */
#include "faulty_file_system.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace mobu::test {

// Gives the kind's text for test messages; "?" is reached only for a value outside the enum.
const char* KindName(OperationKind kind) {
  switch (kind) {
    case OperationKind::kOpen: return "open";
    case OperationKind::kWrite: return "write";
    case OperationKind::kRename: return "rename";
    case OperationKind::kDelete: return "delete";
    case OperationKind::kMakeFolder: return "make folder";
    case OperationKind::kQuery: return "query";
  }
  return "?";
}

const char* ThrownName(Thrown thrown) {
  switch (thrown) {
    case Thrown::kFileError: return "file error";
    case Thrown::kOutOfMemory: return "out of memory";
    case Thrown::kInternalError: return "internal error";
  }
  return "?";
}

// Each Append, Sync and Close is logged with this file's handle and counts as a write, so a fault
// can fire on any of them. The inner file is called only if Step returns.
class FaultyWritableFile : public WritableFile {
 public:
  FaultyWritableFile(FaultyFileSystem& fs, std::unique_ptr<WritableFile> inner, std::wstring path,
                     int handle)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)), handle_(handle) {}

  void Append(std::string_view bytes) override {
    fs_.Log(L"Append " + path_, handle_);
    fs_.Step(OperationKind::kWrite, path_, FailureReason::kCannotWrite);
    inner_->Append(bytes);
  }
  void Sync() override {
    fs_.Log(L"Sync " + path_, handle_);
    fs_.Step(OperationKind::kWrite, path_, FailureReason::kCannotWrite);
    inner_->Sync();
  }
  void Close() override {
    fs_.Log(L"Close " + path_, handle_);
    fs_.Step(OperationKind::kWrite, path_, FailureReason::kCannotWrite);
    inner_->Close();
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<WritableFile> inner_;
  std::wstring path_;
  int handle_;
};

// After a failure, a call whose handle is at or below the last handle issued when it failed
// belongs to a file that was already open then, so it is not recorded. Handle 0 means a call that
// finishes no file. For example, with files 1 and 2 open at the failure, Close on 2 is not
// recorded, while a later OpenForWriting (handle 0) and that file's Append (handle 3) are.
void FaultyFileSystem::Log(const std::wstring& call, int handle) {
  std::lock_guard<std::mutex> hold(mutex_);
  log_.push_back(call);
  const bool finishing_open_file = handle != 0 && handle <= last_handle_at_failure_;
  if (injected_ && !finishing_open_file) calls_after_failure_.push_back(call);
}

// The counted_ filter runs outside the lock. The count goes up before the check, so Count includes
// the failed operation and later ones. Once injected_ is set nothing else throws. failed_call_
// assumes that every caller logged just before calling Step. Exists asks the target directly, so
// it is neither logged nor counted, and it does not re-enter the lock. Whatever is thrown,
// injected_ holds a FileError with the path and reason.
void FaultyFileSystem::Step(OperationKind kind, const std::wstring& path, FailureReason reason) {
  if (counted_ && !counted_(path)) return;
  std::lock_guard<std::mutex> hold(mutex_);
  int& count = counts_[static_cast<std::size_t>(kind)];
  ++count;
  if (injected_ || !fault_ || fault_->kind != kind || fault_->ordinal != count) return;
  injected_.emplace(path, reason);
  failed_call_ = log_.size() - 1;
  failed_path_existed_ = Exists(path);
  last_handle_at_failure_ = last_handle_;
  switch (fault_->thrown) {
    case Thrown::kFileError: throw *injected_;
    case Thrown::kOutOfMemory: throw std::bad_alloc();
    case Thrown::kInternalError: throw std::logic_error("injected");
  }
}

// Queries fail as kCannotRead: it could not be told whether the entry is there.
std::optional<FileAttributes> FaultyFileSystem::Attributes(const std::wstring& path) {
  Log(L"Attributes " + path);
  Step(OperationKind::kQuery, path, FailureReason::kCannotRead);
  return target().Attributes(path);
}

std::optional<std::uint64_t> FaultyFileSystem::FileLength(const std::wstring& path) {
  Log(L"FileLength " + path);
  Step(OperationKind::kQuery, path, FailureReason::kCannotRead);
  return target().FileLength(path);
}

// The reason depends on whether the file exists at the moment of the call.
std::uint64_t FaultyFileSystem::OpenCreatingLength(const std::wstring& path) {
  Log(L"OpenCreatingLength " + path);
  // An existing file that cannot be opened is one that cannot be read; a
  // missing one that cannot be made is a refused write.
  Step(OperationKind::kOpen, path,
       Exists(path) ? FailureReason::kCannotRead : FailureReason::kCannotWrite);
  return target().OpenCreatingLength(path);
}

std::string FaultyFileSystem::ReadFile(const std::wstring& path) {
  Log(L"ReadFile " + path);
  // Reading a file that is not there reports kMissing rather than kCannotRead.
  Step(OperationKind::kOpen, path,
       Exists(path) ? FailureReason::kCannotRead : FailureReason::kMissing);
  return target().ReadFile(path);
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenForWriting(const std::wstring& path) {
  Log(L"OpenForWriting " + path);
  Step(OperationKind::kOpen, path, FailureReason::kCannotWrite);
  return Wrapped(path, target().OpenForWriting(path));
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenForAppend(const std::wstring& path) {
  Log(L"OpenForAppending " + path);
  Step(OperationKind::kOpen, path, FailureReason::kCannotWrite);
  return Wrapped(path, target().OpenForAppend(path));
}

// Handles rise from 1 under the lock, so every writable file gets a distinct, increasing number.
std::unique_ptr<WritableFile> FaultyFileSystem::Wrapped(const std::wstring& path,
                                                        std::unique_ptr<WritableFile> file) {
  std::lock_guard<std::mutex> hold(mutex_);
  return std::make_unique<FaultyWritableFile>(*this, std::move(file), path, ++last_handle_);
}

// A copy counts as two operations, an open of the source and then a write of the target, so it
// moves both counts, and a failed write names the target.
std::optional<std::uint64_t> FaultyFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  Log(L"CopyFile " + from + L" -> " + to);
  // The backends name the source when it cannot be read, the target when it
  // cannot be written.
  Step(OperationKind::kOpen, from,
       Exists(from) ? FailureReason::kCannotRead : FailureReason::kMissing);
  Step(OperationKind::kWrite, to, FailureReason::kCannotWrite);
  return target().CopyFile(from, to);
}

void FaultyFileSystem::DeleteFile(const std::wstring& path) {
  Log(L"DeleteFile " + path);
  Step(OperationKind::kDelete, path, FailureReason::kCannotWrite);
  target().DeleteFile(path);
}

void FaultyFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  Log(L"RenameFile " + from + L" -> " + to);
  // A rename failure names the target path.
  Step(OperationKind::kRename, to, FailureReason::kCannotWrite);
  target().RenameFile(from, to);
}

void FaultyFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  Log(L"RenameReplacing " + from + L" -> " + to);
  Step(OperationKind::kRename, to, FailureReason::kCannotWrite);
  target().RenameReplacing(from, to);
}

void FaultyFileSystem::MakeFolder(const std::wstring& path) {
  Log(L"MakeFolder " + path);
  Step(OperationKind::kMakeFolder, path, FailureReason::kCannotMakeFolder);
  target().MakeFolder(path);
}

void FaultyFileSystem::RemoveFolder(const std::wstring& path) {
  Log(L"RemoveFolder " + path);
  // Removing a folder counts as a delete, as DeleteFile does.
  Step(OperationKind::kDelete, path, FailureReason::kCannotWrite);
  target().RemoveFolder(path);
}

std::vector<DirEntry> FaultyFileSystem::FindFiles(const std::wstring& pattern) {
  Log(L"FindFiles " + pattern);
  Step(OperationKind::kQuery, pattern, FailureReason::kCannotRead);
  return target().FindFiles(pattern);
}

// Logged, but never counted or failed.
bool FaultyFileSystem::SameFolder(const std::wstring& a, const std::wstring& b) {
  Log(L"SameFolder " + a + L" " + b);
  return target().SameFolder(a, b);
}

std::unique_ptr<FileLock> FaultyFileSystem::TryLock(const std::wstring& path) {
  Log(L"TryLock " + path);
  // A missing file is no failure to lock: the system could not open it.
  Step(OperationKind::kOpen, path, FailureReason::kCannotRead);
  return target().TryLock(path);
}

std::unique_ptr<FileLock> FaultyFileSystem::TryLockFolder(const std::wstring& path) {
  Log(L"TryLockFolder " + path);
  // A failure here reports kCannotWrite, unlike TryLock's kCannotRead.
  Step(OperationKind::kOpen, path, FailureReason::kCannotWrite);
  return target().TryLockFolder(path);
}

}  // namespace mobu::test
