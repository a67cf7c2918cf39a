// The file system on Windows: the interface over the wide-character Win32
// calls.
#include "platform/file_system.h"

#include <windows.h>

#include "platform/win32/win32_paths.h"

#include <algorithm>
#include <optional>

namespace mobu {
namespace {

using win32::BufferText;
using win32::Clean;
using win32::DriveRoot;
using win32::Upper;
using win32::WithoutTrailingSeparator;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // False when closing reported an error.
  bool Close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || handle == nullptr || ::CloseHandle(handle);
  }

 private:
  HANDLE handle_;
};

class FindHandle {
 public:
  FindHandle(const std::wstring& pattern, WIN32_FIND_DATAW& data)
      : handle_(::FindFirstFileW(pattern.c_str(), &data)) {}
  ~FindHandle() {
    if (valid()) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};


bool IsMissing(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:  // no entry can have a name that long
      return true;
    default:
      return false;
  }
}

// After a query that failed: throws kCannotRead naming the path unless it
// failed because the entry is not there. A caller that took any failure for
// "missing" could treat an existing table as empty, or a folder that cannot
// be listed as one without files.
void ThrowUnlessMissing(const std::wstring& path) {
  DWORD error = ::GetLastError();
  if (!IsMissing(error) && error != ERROR_NO_MORE_FILES) {
    throw FileError(path, FailureReason::kCannotRead);
  }
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows refuses to write over, replace or delete a read-only file. Asked
// here as well, because a compatibility layer run by the host's superuser
// lets such writes through.
bool IsReadOnlyFile(const std::wstring& path) {
  DWORD bits = ::GetFileAttributesW(path.c_str());
  return bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_READONLY) &&
         !(bits & FILE_ATTRIBUTE_DIRECTORY);
}

FileAttributes AttributesOf(DWORD bits) {
  FileAttributes attributes;
  attributes.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
  attributes.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
  attributes.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
  attributes.read_only = (bits & FILE_ATTRIBUTE_READONLY) != 0;
  return attributes;
}

// A text from a call that fills a buffer and tells the size it needs.

// Writes every byte; on failure, done tells how many reached the file.
bool WriteAll(HANDLE file, std::string_view bytes, std::size_t* done = nullptr) {
  std::size_t total = 0;
  while (total < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - total, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + total, chunk, &written, nullptr) || written == 0) {
      if (done) *done = total;
      return false;
    }
    total += written;
  }
  return true;
}

// Virus scanners, indexers and backup agents open a file that has just been
// written for a moment, without sharing it. An operation that meets such a
// hold is tried again after growing pauses, about a second in all, before it
// counts as refused: a run must not stop for what is gone a moment later.
constexpr DWORD kPausesWhileHeld[] = {10, 20, 40, 80, 160, 320, 370};

// An open refused because another program holds the file.
bool OpenRefusedByAHold(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// A rename, replace, copy or delete refused because another program holds
// the file: Windows also says "access denied" while the file is mapped by
// another program or its deletion is pending. (For an open, "access denied"
// means a file that may not be written, which no pause changes.)
bool ChangeRefusedByAHold(DWORD error) {
  return OpenRefusedByAHold(error) || error == ERROR_ACCESS_DENIED;
}

// Runs the attempt (true when it succeeded) until it succeeds, fails for a
// reason other than a hold, or the pauses are used up; the last error stays
// that of the last attempt.
template <typename Attempt>
bool Patiently(Attempt attempt, bool (*refused_by_a_hold)(DWORD) = ChangeRefusedByAHold) {
  for (DWORD pause : kPausesWhileHeld) {
    if (attempt()) return true;
    if (!refused_by_a_hold(::GetLastError())) return false;
    ::Sleep(pause);
  }
  return attempt();
}

Handle OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
  Handle file;
  Patiently(
      [&] {
        file = Handle(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.valid();
      },
      OpenRefusedByAHold);
  return file;
}

std::optional<BY_HANDLE_FILE_INFORMATION> IdentityOf(const std::wstring& path) {
  Handle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle.valid() || !::GetFileInformationByHandle(handle.get(), &info)) return std::nullopt;
  return info;
}

bool SameEntry(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

FolderId FolderIdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The path the system reached for an open entry, links followed
// ("\\?\D:\ARCHIVE\SITE01"); empty when it cannot tell.
std::wstring FinalPathOf(HANDLE handle) {
  return BufferText([&](wchar_t* buffer, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
}

// Where the lock of a file lies: the byte at 2^62, beyond the end of any
// real table and within what every file system takes.
constexpr DWORD kLockOffsetHigh = 0x40000000;

class Win32FileLock : public FileLock {
 public:
  explicit Win32FileLock(Handle file) : file_(std::move(file)) {}

 private:
  Handle file_;  // closing it releases the lock
};

class Win32WritableFile : public WritableFile {
 public:
  Win32WritableFile(Handle file, std::wstring path, std::wstring clean)
      : file_(std::move(file)), path_(std::move(path)), clean_(std::move(clean)) {}

  // One call is whole or absent: when only part of the bytes reached the
  // file (a full disk), that part is taken back, so that a record appended to
  // a shared table is never left torn for the next run to read.
  void Append(std::string_view bytes) override {
    if (!file_.valid()) Fail();
    LARGE_INTEGER before;
    bool sized = ::GetFileSizeEx(file_.get(), &before) != 0;
    std::size_t done = 0;
    if (WriteAll(file_.get(), bytes, &done)) return;
    if (sized && done > 0) TakeBack(before, done);
    Fail();
  }

  void Sync() override {
    if (!file_.valid() || !::FlushFileBuffers(file_.get())) Fail();
  }

  void Close() override {
    if (file_.valid() && !file_.Close()) Fail();
  }

 private:
  [[noreturn]] void Fail() { throw FileError(path_, FailureReason::kCannotWrite); }

  // Cuts the file back to its length before a write that reached it only in
  // part, unless another writer has grown it meanwhile. A file opened for
  // writing is cut through its own handle, which then writes at the new end;
  // one that may only be appended to is cut through a second handle.
  void TakeBack(LARGE_INTEGER before, std::size_t done) {
    LARGE_INTEGER after;
    if (!::GetFileSizeEx(file_.get(), &after) ||
        after.QuadPart != before.QuadPart + static_cast<LONGLONG>(done)) {
      return;
    }
    if (::SetFilePointerEx(file_.get(), before, nullptr, FILE_BEGIN) &&
        ::SetEndOfFile(file_.get())) {
      return;
    }
    Handle cutter(::CreateFileW(clean_.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (cutter.valid() && ::SetFilePointerEx(cutter.get(), before, nullptr, FILE_BEGIN)) {
      ::SetEndOfFile(cutter.get());
    }
  }

  Handle file_;
  std::wstring path_;
  std::wstring clean_;  // the path as the system takes it
};

class Win32FileSystem : public FileSystem {
 public:
  bool DriveReady(wchar_t drive) override {
    drive = Upper(drive);
    // Asked of the drive's root, not of the drive mask, which a long-running
    // Wine server does not refresh; a drive without its disk refuses.
    return drive >= L'A' && drive <= L'Z' &&
           ::GetFileAttributesW(DriveRoot(drive).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::wstring SystemFolder() override {
    return WithoutTrailingSeparator(
        BufferText([](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); }));
  }

  std::wstring ProgramFolder() override {
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
      DWORD length = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
      if (length == 0) return std::wstring();
      if (length < exe.size()) {
        exe.resize(length);
        break;
      }
      exe.resize(exe.size() * 2);
    }
    return FolderPart(exe);
  }

  std::optional<FileAttributes> Attributes(const std::wstring& path) override {
    DWORD bits = ::GetFileAttributesW(Clean(path).c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) {
      ThrowUnlessMissing(path);
      return std::nullopt;
    }
    return AttributesOf(bits);
  }

  std::optional<std::uint64_t> FileLength(const std::wstring& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Clean(path).c_str(), GetFileExInfoStandard, &data)) {
      ThrowUnlessMissing(path);
      return std::nullopt;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  std::optional<FileStamp> Stamp(const std::wstring& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Clean(path).c_str(), GetFileExInfoStandard, &data)) {
      ThrowUnlessMissing(path);
      return std::nullopt;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    const std::uint64_t written = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime;
    return FileStamp{(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                     static_cast<std::int64_t>(written)};
  }

  std::uint64_t OpenCreatingLength(const std::wstring& path) override {
    std::wstring clean = Clean(path);
    Handle file = OpenFile(clean, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_ALWAYS);
    const bool held = !file.valid() && OpenRefusedByAHold(::GetLastError());
    bool existed = !file.valid() && Exists(clean);
    // A file that may not be written is still opened for reading.
    if (existed && !held) {
      file = OpenFile(clean, GENERIC_READ, kShareAll, OPEN_EXISTING);
    }
    LARGE_INTEGER size;
    if (!file.valid() || !::GetFileSizeEx(file.get(), &size)) {
      throw FileError(path, existed ? FailureReason::kCannotRead : FailureReason::kCannotWrite);
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  std::string ReadFile(const std::wstring& path) override {
    Handle file = OpenFile(Clean(path), GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (!file.valid()) {
      throw FileError(path, IsMissing(::GetLastError()) ? FailureReason::kMissing
                                                         : FailureReason::kCannotRead);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
        throw FileError(path, FailureReason::kCannotRead);
      }
      if (got == 0) return bytes;
      bytes.append(buffer, got);
    }
  }

  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override { return Open(path, false); }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override { return Open(path, true); }

  std::unique_ptr<WritableFile> Open(const std::wstring& path, bool append) {
    // Appending without the right to write elsewhere makes every write land at
    // the end, even while another program appends to the same file.
    DWORD access = append ? FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE
                          : GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    DWORD share = append ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    std::wstring clean = Clean(path);
    if (IsReadOnlyFile(clean)) throw FileError(path, FailureReason::kCannotWrite);
    Handle file = OpenFile(clean, access, share, OPEN_ALWAYS);
    // Emptied rather than created anew, so that a hidden file can be rewritten.
    if (!file.valid() || (!append && !::SetEndOfFile(file.get()))) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
    return std::make_unique<Win32WritableFile>(std::move(file), path, clean);
  }

  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override {
    std::wstring source = Clean(from);
    std::wstring target = Clean(to);
    auto source_id = IdentityOf(source);
    auto target_id = IdentityOf(target);
    // A file copied onto itself would be lost.
    bool onto_itself = source_id && target_id && SameEntry(*source_id, *target_id);
    if (onto_itself || IsReadOnlyFile(target) ||
        !Patiently([&] { return ::CopyFileW(source.c_str(), target.c_str(), FALSE) != 0; })) {
      throw CopyFailure(from, to, onto_itself);
    }
    // Windows copies the read-only mark too; a copy from read-only media must
    // stay writable for the steps that rewrite it. The same look tells the
    // copy's length.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
      ::SetFileAttributesW(target.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  void DeleteFile(const std::wstring& path) override {
    std::wstring clean = Clean(path);
    if (IsReadOnlyFile(clean)) throw FileError(path, FailureReason::kCannotWrite);
    if (!Patiently([&] { return ::DeleteFileW(clean.c_str()) != 0; })) {
      throw FileError(path, IsMissing(::GetLastError()) ? FailureReason::kMissing
                                                         : FailureReason::kCannotWrite);
    }
  }

  void RenameFile(const std::wstring& from, const std::wstring& to) override {
    Move(from, to, 0);
  }

  void RenameReplacing(const std::wstring& from, const std::wstring& to) override {
    Move(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }

  // A replacing rename is written through already (MOVEFILE_WRITE_THROUGH).
  void FlushFolder(const std::wstring&) override {}

  void MakeFolder(const std::wstring& path) override {
    std::wstring clean = Clean(path);
    if (::CreateDirectoryW(clean.c_str(), nullptr)) return;
    DWORD bits = ::GetFileAttributesW(clean.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES || !(bits & FILE_ATTRIBUTE_DIRECTORY)) {
      throw FileError(path, FailureReason::kCannotMakeFolder);
    }
  }

  void RemoveFolder(const std::wstring& path) override {
    const std::wstring clean = Clean(path);
    if (!Patiently([&] { return ::RemoveDirectoryW(clean.c_str()) != 0; })) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
  }

  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override {
    std::vector<DirEntry> found;
    std::wstring clean = Clean(pattern);
    std::wstring name_pattern = FileNamePart(clean);
    if (name_pattern.empty()) return found;
    // Every name is listed and matched here, not by the system: Windows would
    // also match the short 8.3 names ("*.TXT" would find "A.TXTX").
    WIN32_FIND_DATAW data;
    FindHandle search(FolderPart(clean) + L"*", data);
    if (!search.valid()) {
      ThrowUnlessMissing(pattern);
      return found;
    }
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L".." || !MatchesPattern(name, name_pattern)) continue;
      found.push_back({std::move(name), AttributesOf(data.dwFileAttributes), std::nullopt});
    } while (::FindNextFileW(search.get(), &data));
    if (::GetLastError() != ERROR_NO_MORE_FILES) throw FileError(pattern, FailureReason::kCannotRead);
    return found;
  }

  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override {
    // Opened for reading and shared in every way, so that other programs
    // still read, append to, replace and delete the file.
    const std::wstring clean = Clean(path);
    Handle file = OpenFile(clean, GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (!file.valid()) {
      throw FileError(path, IsMissing(::GetLastError()) ? FailureReason::kMissing
                                                         : FailureReason::kCannotRead);
    }
    // Windows locks byte ranges against every other handle, reads and writes
    // included: the range locked lies far beyond the end of any table, where
    // no read or append ever reaches, and only other lockers meet it. Both
    // local disks and network shares keep such locks; the system releases
    // them with the handle when the process ends.
    OVERLAPPED range{};
    range.OffsetHigh = kLockOffsetHigh;
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &range)) {
      if (::GetLastError() == ERROR_LOCK_VIOLATION) return nullptr;
      throw FileError(path, FailureReason::kCannotRead);
    }
    BY_HANDLE_FILE_INFORMATION held;
    auto named = IdentityOf(clean);
    if (!::GetFileInformationByHandle(file.get(), &held) || !named || !SameEntry(held, *named)) {
      return nullptr;
    }
    return std::make_unique<Win32FileLock>(std::move(file));
  }

  // A hidden lock file opened without sharing is exclusive on local disks
  // and network shares alike (a folder takes no byte-range lock); Windows
  // closes it when the process ends, and deletes it then.
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override {
    const std::wstring lock_file = Clean(path + L"\\MOBU.LCK");
    Handle file(::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file.valid()) return std::make_unique<Win32FileLock>(std::move(file));
    const DWORD error = ::GetLastError();
    if (OpenRefusedByAHold(error)) return nullptr;
    // The lock file of a holder that just let go, while its deletion is pending.
    if (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(lock_file.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return nullptr;
    }
    throw FileError(path, FailureReason::kCannotWrite);
  }

  bool SameFolder(const std::wstring& a, const std::wstring& b) override {
    auto first = IdentityOf(Clean(a));
    auto second = IdentityOf(Clean(b));
    return first && second && (first->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (second->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && SameEntry(*first, *second);
  }

  std::vector<FolderId> FolderLineage(const std::wstring& path) override {
    std::vector<FolderId> lineage;
    const std::wstring clean = Clean(path);
    Handle handle(::CreateFileW(clean.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle.valid()) {
      ThrowUnlessMissing(path);
      return lineage;
    }
    if (!::GetFileInformationByHandle(handle.get(), &info)) {
      throw FileError(path, FailureReason::kCannotRead);
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return lineage;
    lineage.push_back(FolderIdOf(info));
    // The folders above are those of the path the system reached, so that a
    // link's target brings its own parents, not the link's.
    std::wstring reached = FinalPathOf(handle.get());
    if (reached.empty()) throw FileError(path, FailureReason::kCannotRead);
    for (;;) {
      const std::size_t separator = reached.find_last_of(L'\\', reached.size() - 2);
      if (separator == std::wstring::npos) return lineage;
      reached.resize(separator + 1);  // a drive's root is only a root with its "\"
      auto above = IdentityOf(reached);
      if (!above) return lineage;  // "\\?\" itself, above a drive's root
      lineage.push_back(FolderIdOf(*above));
    }
  }

 private:
  // Which side refused a copy: a source that is missing or cannot be read,
  // else the target.
  static FileError CopyFailure(const std::wstring& from, const std::wstring& to,
                               bool onto_itself) {
    if (onto_itself) return FileError(to, FailureReason::kCannotWrite);
    std::wstring source = Clean(from);
    if (!Exists(source)) return FileError(from, FailureReason::kMissing);
    Handle readable(::CreateFileW(source.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!readable.valid()) return FileError(from, FailureReason::kCannotRead);
    return FileError(to, FailureReason::kCannotWrite);
  }

  static void Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    std::wstring source = Clean(from);
    std::wstring target = Clean(to);
    if (!Exists(source)) throw FileError(from, FailureReason::kMissing);
    auto source_id = IdentityOf(source);
    auto target_id = IdentityOf(target);
    bool moved;
    if (source_id && target_id && SameEntry(*source_id, *target_id)) {
      moved = ChangeLetterCase(source, target);
    } else {
      bool refused = (flags & MOVEFILE_REPLACE_EXISTING) && IsReadOnlyFile(target);
      moved = !refused && Patiently([&] {
        return ::MoveFileExW(source.c_str(), target.c_str(), flags) != 0;
      });
    }
    if (!moved) throw FileError(to, FailureReason::kCannotWrite);
  }

  // Renames an entry to another spelling of its own name. Through a name of
  // its own, because not every implementation of Windows renames in place
  // when only the letter case differs.
  static bool ChangeLetterCase(const std::wstring& source, const std::wstring& target) {
    if (FileNamePart(source) == FileNamePart(target)) return true;
    std::wstring temp = FolderPart(source) + L"~mobu" +
                        std::to_wstring(::GetCurrentProcessId()) + L".ren";
    if (!::MoveFileExW(source.c_str(), temp.c_str(), 0)) return false;
    if (::MoveFileExW(temp.c_str(), target.c_str(), 0)) return true;
    ::MoveFileExW(temp.c_str(), source.c_str(), 0);
    return false;
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeNativeFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace mobu
