// The file system with Windows semantics on a POSIX host. The drives A: to Z:
// are the subfolders a to z of one root folder; names are matched without
// regard to ASCII letter case; the current drive and each drive's current
// folder are kept here, as Windows keeps them for a process.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>

#include "platform/codec.h"
#include "platform/file_system.h"

namespace mobu {
namespace {

constexpr wchar_t kSystemFolder[] = L"C:\\WINDOWS\\SYSTEM32";
// What marks a host path whose names are spelled exactly as on disk
// (ExactFolder): Windows' own mark of a path taken as it is written.
constexpr std::wstring_view kExactPrefix = L"\\\\?\\";

// ---- small host helpers -------------------------------------------------------

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes the descriptor; false when the close reported an error.
  bool Reset() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(Fd fd) : fd_(std::move(fd)) {}

 private:
  Fd fd_;  // closing it releases the lock
};

// Whether the open file is still the one the path names: a holder may have
// removed or replaced it between our open and our lock.
bool StillNamedBy(int fd, const std::string& host) {
  struct stat open_file {}, named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(host.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

class Dir {
 public:
  explicit Dir(const std::string& path) : dir_(::opendir(path.c_str())) {}
  ~Dir() {
    if (dir_) ::closedir(dir_);
  }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// An error that means the entry is not there, rather than that the system
// could not tell.
// A name longer than the host allows is no entry either: none can have it.
bool MeansMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

// Entry names of a host folder without "." and "..", in byte order; none for
// a folder that is not there, nothing for one that cannot be listed.
std::optional<std::vector<std::string>> ReadHostFolder(const std::string& folder) {
  std::vector<std::string> names;
  Dir dir(folder);
  if (!dir.get()) {
    if (!MeansMissing(errno)) return std::nullopt;
    return names;
  }
  while (dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Nothing, with errno telling why, when the path names no entry.
std::optional<struct stat> StatOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st;
  if (::lstat(path.c_str(), &st) == 0) return st;  // a dangling link is still an entry
  return std::nullopt;
}

bool IsHostFolder(const std::string& path) {
  auto st = StatOf(path);
  return st && S_ISDIR(st->st_mode);
}

std::string JoinHost(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string HostParent(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string HostRealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

char FoldByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// UTF-8 bytes at or above 0x80 never fold, so this is ASCII-only folding of the text.
bool SameFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return FoldByte(x) == FoldByte(y); });
}

// The host name of the entry of a folder that a name means: the name spelled
// exactly as asked, else the first case-insensitive match in byte order.
// unknown becomes true when the system cannot tell whether there is one.
// looked tells that the exact spelling was just looked for and not found.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& name,
                                     bool& unknown, bool looked = false) {
  bool lstat_missing = true;
  if (!looked) {
    struct stat st;
    if (::lstat(JoinHost(folder, name).c_str(), &st) == 0) return name;
    lstat_missing = MeansMissing(errno);
  }
  // One pass over the folder keeps the least match: no list of every name.
  std::optional<std::string> best;
  Dir dir(folder);
  if (dir.get()) {
    while (dirent* entry = ::readdir(dir.get())) {
      std::string_view candidate = entry->d_name;
      if (candidate == name) return name;
      if (SameFolded(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
    }
  }
  if (!best) unknown = !lstat_missing;
  return best;
}

// Writes every byte; on failure, done tells how many reached the file.
bool WriteAll(int fd, std::string_view bytes, std::size_t* done = nullptr) {
  std::size_t total = 0;
  while (total < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + total, bytes.size() - total);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (done) *done = total;
      return false;
    }
    total += static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

// The bytes copied; nothing when the copy failed.
std::optional<std::uint64_t> CopyAll(int from, int to) {
  std::uint64_t copied = 0;
#ifdef __linux__
  // The kernel copies without passing the bytes through this process. A
  // file system that cannot (ENOSYS, EXDEV, EINVAL, EOPNOTSUPP) is told so
  // before the first byte, and the loop below copies it instead.
  for (bool copied_some = false;;) {
    ssize_t got = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return copied;
    if (got > 0) {
      copied_some = true;
      copied += static_cast<std::uint64_t>(got);
      continue;
    }
    if (copied_some) return std::nullopt;
    break;
  }
#endif
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return copied;
    if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return std::nullopt;
    copied += static_cast<std::uint64_t>(got);
  }
}

// A rename is only durable once the folder holding it is flushed.
void SyncFolder(const std::string& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

// A new file name in the folder that no entry has. The leading dot hides it,
// so a file left by an interruption is never copied as data.
Fd CreateTempFile(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = JoinHost(folder, ".mobu-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++) + "-" + std::to_string(random()) +
                                ".tmp");
    Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  return Fd();
}

// Writes a complete new file beside the target through `fill` and renames it
// over the target: the target is the old file or the new one, never a part
// of either.
bool WriteBesideAndRename(const std::string& target, const std::function<bool(int)>& fill) {
  std::string temp;
  Fd fd = CreateTempFile(HostParent(target), temp);
  if (!fd.valid()) return false;
  bool ok = fill(fd.get());
  ok = fd.Reset() && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

FileAttributes AttributesOf(const struct stat& st, std::string_view name) {
  FileAttributes attributes;
  attributes.directory = S_ISDIR(st.st_mode);
  attributes.hidden = !name.empty() && name.front() == '.';
  attributes.read_only = (st.st_mode & S_IWUSR) == 0;
  return attributes;
}

FileStamp StampOf(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Windows refuses to write over, delete or replace a read-only file, whoever
// asks; a host superuser would not be refused, so it is checked here.
bool WindowsRefusesToReplace(const struct stat& st) {
  return S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0;
}

// ---- Windows-form names -------------------------------------------------------

wchar_t UpperDrive(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

bool StartsAtRoot(std::wstring_view rest) {
  return !rest.empty() && (rest.front() == L'\\' || rest.front() == L'/');
}

// ---- the backend ---------------------------------------------------------------

// Where a path leads on the host.
struct Resolved {
  wchar_t drive = 0;               // 0 for a host path
  std::string host;                // the host path
  std::vector<std::string> names;  // host names below the drive's root
  std::string written_last;        // the last name as the caller wrote it
  bool exists = false;             // the whole path names an entry
  bool unknown = false;            // the system could not tell whether it does
  // The entry's own status (links not followed) when the walk saw it.
  std::optional<struct stat> seen;
  std::string LastName() const { return names.empty() ? std::string() : names.back(); }
  // The status of the entry, links not followed; nothing when there is none.
  std::optional<struct stat> LinkStatus() const {
    if (seen) return seen;
    struct stat st;
    if (exists && ::lstat(host.c_str(), &st) == 0) return st;
    return std::nullopt;
  }
  // The status of what the entry leads to (a dangling link is still an
  // entry), as StatOf; nothing when there is none.
  std::optional<struct stat> Status() const {
    if (seen && !S_ISLNK(seen->st_mode)) return seen;
    return exists ? StatOf(host) : std::nullopt;
  }
};

// Why a path that names no entry cannot be used: it is missing, or the
// system could not tell (a folder on the way that cannot be searched).
FailureReason AbsenceReason(const std::optional<Resolved>& entry) {
  return entry && entry->unknown ? FailureReason::kCannotRead : FailureReason::kMissing;
}

class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(int fd, std::wstring path) : fd_(fd), path_(std::move(path)) {}

  // One call is whole or absent: when only part of the bytes reached the
  // file (a full disk), that part is taken back, so that a record appended to
  // a shared table is never left torn for the next run to read.
  void Append(std::string_view bytes) override {
    if (!fd_.valid()) Fail();
    std::size_t done = 0;
    if (WriteAll(fd_.get(), bytes, &done)) return;
    // Where this call's bytes end is where the file's offset now stands
    // (also for a file opened for appending); only that part is cut off,
    // and only while it is still the file's end: a file that another writer
    // has grown meanwhile is left as it is.
    const off_t end = ::lseek(fd_.get(), 0, SEEK_CUR);
    const off_t start = end - static_cast<off_t>(done);
    struct stat now;
    if (done > 0 && end >= static_cast<off_t>(done) && ::fstat(fd_.get(), &now) == 0 &&
        now.st_size == end && ::ftruncate(fd_.get(), start) == 0) {
      // A file not opened for appending writes at its offset: back to the end.
      (void)::lseek(fd_.get(), start, SEEK_SET);
    }
    Fail();
  }

  void Sync() override {
    if (!fd_.valid() || ::fsync(fd_.get()) != 0) Fail();
  }

  void Close() override {
    if (fd_.valid() && !fd_.Reset()) Fail();
  }

 private:
  [[noreturn]] void Fail() { throw FileError(path_, FailureReason::kCannotWrite); }

  Fd fd_;
  std::wstring path_;
};

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() {
    const char* root = std::getenv("MOBU_ROOT");
    const char* home = std::getenv("HOME");
    root_given_ = root && *root;
    if (root_given_) {
      root_ = root;
    } else if (home && *home) {
      root_ = JoinHost(home, ".mobu");
    }
    StartFromHostFolder();
  }

  bool DriveReady(wchar_t drive) override {
    drive = UpperDrive(drive);
    return drive >= L'A' && drive <= L'Z' && DriveRoot(drive).has_value();
  }

  std::wstring SystemFolder() override { return kSystemFolder; }

  std::wstring ProgramFolder() override {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string exe = length > 0 ? std::string(buffer, static_cast<std::size_t>(length))
                                 : HostRealPath(".") + "/program";
    return FromUtf8(exe.substr(0, exe.rfind('/') + 1));
  }

  std::optional<FileAttributes> Attributes(const std::wstring& path) override {
    auto entry = Resolve(path);
    auto st = ExistingStat(path, entry);
    if (!st) return std::nullopt;
    return AttributesOf(*st, entry->LastName());
  }

  std::optional<std::uint64_t> FileLength(const std::wstring& path) override {
    auto entry = Resolve(path);
    auto st = ExistingStat(path, entry);
    if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st->st_size);
  }

  std::optional<FileStamp> Stamp(const std::wstring& path) override {
    auto entry = Resolve(path);
    auto st = ExistingStat(path, entry);
    if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
    return StampOf(*st);
  }

  std::uint64_t OpenCreatingLength(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry) throw FileError(path, FailureReason::kCannotWrite);
    // A file made by this open is empty; one that is there already tells its
    // length through the walk's look at it, or through the open file.
    if (!entry->exists && !entry->unknown) {
      Fd made(::open(entry->host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (made.valid()) return 0;
      if (errno != EEXIST) throw FileError(path, FailureReason::kCannotWrite);
      entry->seen.reset();
    }
    Fd fd(::open(entry->host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    // Like Windows, settle for reading a file that may not be written.
    if (!fd.valid() && entry->exists) fd = Fd(::open(entry->host.c_str(), O_RDONLY | O_CLOEXEC));
    const auto reason = entry->exists ? FailureReason::kCannotRead : FailureReason::kCannotWrite;
    if (!fd.valid()) throw FileError(path, reason);
    if (entry->seen && S_ISREG(entry->seen->st_mode)) return static_cast<std::uint64_t>(entry->seen->st_size);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw FileError(path, reason);
    return static_cast<std::uint64_t>(st.st_size);
  }

  std::string ReadFile(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry || !entry->exists) throw FileError(path, AbsenceReason(entry));
    Fd fd(::open(entry->host.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
      throw FileError(path, errno == ENOENT ? FailureReason::kMissing : FailureReason::kCannotRead);
    }
    // The walk's look at a regular file serves: a file replaced since by a
    // folder fails the reading below.
    struct stat st;
    if (entry->seen && S_ISREG(entry->seen->st_mode)) {
      st = *entry->seen;
    } else if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      throw FileError(path, FailureReason::kCannotRead);
    }
    std::string bytes;
    // The length now is a hint: the file may still grow or shrink.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (!ReadAll(fd.get(), bytes)) throw FileError(path, FailureReason::kCannotRead);
    return bytes;
  }

  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override { return Open(path, false); }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override { return Open(path, true); }

  std::unique_ptr<WritableFile> Open(const std::wstring& path, bool append) {
    auto entry = WritableTarget(path);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(entry.host.c_str(), flags, 0666);
    if (fd < 0) throw FileError(path, FailureReason::kCannotWrite);
    return std::make_unique<PosixWritableFile>(fd, path);
  }

  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override {
    auto source = Resolve(from);
    if (!source || !source->exists) throw FileError(from, AbsenceReason(source));
    Fd in(::open(source->host.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      throw FileError(from, FailureReason::kCannotRead);
    }
    auto target = WritableTarget(to);
    auto target_st = target.Status();
    // A file copied onto itself would be lost; Windows refuses it too.
    if (target_st && target_st->st_dev == st.st_dev && target_st->st_ino == st.st_ino) {
      throw FileError(to, FailureReason::kCannotWrite);
    }
    std::optional<std::uint64_t> copied;
    auto fill = [&](int out) {
      const struct timespec times[2] = {st.st_atim, st.st_mtim};  // Windows keeps the write time
      copied = CopyAll(in.get(), out);
      return copied && ::futimens(out, times) == 0;
    };
    if (!WriteBesideAndRename(target.host, fill)) throw FileError(to, FailureReason::kCannotWrite);
    return copied;
  }

  void DeleteFile(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry || !entry->exists) throw FileError(path, AbsenceReason(entry));
    auto st = entry->LinkStatus();
    if (!st || WindowsRefusesToReplace(*st) || ::unlink(entry->host.c_str()) != 0) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
  }

  void RenameFile(const std::wstring& from, const std::wstring& to) override {
    Rename(from, to, false);
  }

  void RenameReplacing(const std::wstring& from, const std::wstring& to) override {
    Rename(from, to, true);
  }

  void MakeFolder(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry) throw FileError(path, FailureReason::kCannotMakeFolder);
    if (!entry->exists && ::mkdir(entry->host.c_str(), 0777) == 0) return;
    if (!IsHostFolder(entry->host)) throw FileError(path, FailureReason::kCannotMakeFolder);
  }

  void RemoveFolder(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry || !entry->exists || ::rmdir(entry->host.c_str()) != 0) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
  }

  std::vector<DirEntry> FindFiles(const std::wstring& pattern) override {
    std::vector<DirEntry> found;
    std::wstring name_pattern = FileNamePart(pattern);
    std::wstring folder_path = FolderPart(pattern);
    if (name_pattern.empty()) return found;
    auto folder = Resolve(folder_path.empty() ? L"." : folder_path);
    // A folder that cannot be listed is no empty folder: a run that took it
    // for one would go on as if it held no files.
    if (folder && folder->unknown) throw FileError(pattern, FailureReason::kCannotRead);
    if (!folder || !folder->exists) return found;
    auto names = ReadHostFolder(folder->host);
    if (!names) throw FileError(pattern, FailureReason::kCannotRead);
    for (const auto& name : *names) {
      std::wstring wide = FromUtf8(name);
      if (!MatchesPattern(wide, name_pattern)) continue;
      auto st = StatOf(JoinHost(folder->host, name));
      // An entry gone since the listing is no entry; one whose kind cannot
      // be told (a folder that may be listed but not entered) leaves the
      // listing unknown, not shorter.
      if (!st && !MeansMissing(errno)) throw FileError(pattern, FailureReason::kCannotRead);
      if (!st) continue;
      DirEntry entry{std::move(wide), AttributesOf(*st, name), std::nullopt};
      if (S_ISREG(st->st_mode)) entry.stamp = StampOf(*st);
      found.push_back(std::move(entry));
    }
    return found;
  }

  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override {
    auto entry = Resolve(path);
    auto st = ExistingStat(path, entry);
    if (!st) throw FileError(path, FailureReason::kMissing);
    if (!S_ISREG(st->st_mode)) throw FileError(path, FailureReason::kCannotRead);
    // Opened for writing where that is allowed: over NFS an exclusive lock
    // is only had on a file open for writing. Nothing is written through it.
    Fd fd(::open(entry->host.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    const bool writable = fd.valid();
    if (!writable) fd = Fd(::open(entry->host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
      throw FileError(path, errno == ENOENT ? FailureReason::kMissing : FailureReason::kCannotRead);
    }
    // flock belongs to the open file, so two holders in one process exclude
    // each other too. It is advisory: readers and appenders that take no
    // lock are never kept out.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK || errno == EINTR) return nullptr;
      // NFS refuses an exclusive lock on a file open for reading only. A
      // holder that may not write the file changes nothing, so a shared lock
      // serves it: it still keeps out every holder that writes.
      if (writable || errno != EBADF) throw FileError(path, FailureReason::kCannotRead);
      if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK || errno == EINTR) return nullptr;
        throw FileError(path, FailureReason::kCannotRead);
      }
    }
    if (!StillNamedBy(fd.get(), entry->host)) return nullptr;
    return std::make_unique<PosixFileLock>(std::move(fd));
  }

  // The folder's host path, marked so that Resolve takes the names after it
  // as they are spelled. A folder whose host path is not UTF-8 keeps the
  // form given.
  std::wstring ExactFolder(const std::wstring& folder) override {
    auto entry = Resolve(folder);
    if (!entry || !entry->exists || entry->unknown) return folder;
    const std::wstring host = FromUtf8(entry->host);
    if (ToUtf8(host) != entry->host) return folder;
    return std::wstring(kExactPrefix) + host + (host.ends_with(L'/') ? L"" : L"/");
  }

  // flock on the folder itself: no file is made, and the system releases
  // it when the process dies.
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override {
    auto entry = Resolve(path);
    if (!entry || !entry->exists) throw FileError(path, FailureReason::kCannotWrite);
    Fd fd(::open(entry->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) throw FileError(path, FailureReason::kCannotWrite);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK || errno == EINTR) return nullptr;
      throw FileError(path, FailureReason::kCannotWrite);
    }
    return std::make_unique<PosixFileLock>(std::move(fd));
  }

  bool SameFolder(const std::wstring& a, const std::wstring& b) override {
    auto first = Resolve(a);
    auto second = Resolve(b);
    if (!first || !second || !first->exists || !second->exists) return false;
    auto first_st = StatOf(first->host);
    auto second_st = StatOf(second->host);
    return first_st && second_st && S_ISDIR(first_st->st_mode) && S_ISDIR(second_st->st_mode) &&
           first_st->st_dev == second_st->st_dev && first_st->st_ino == second_st->st_ino;
  }

  std::vector<FolderId> FolderLineage(const std::wstring& path) override {
    std::vector<FolderId> lineage;
    auto entry = Resolve(path);
    auto st = ExistingStat(path, entry);
    if (!st || !S_ISDIR(st->st_mode)) return lineage;
    // The folders above are those of the real path, so that a link's target
    // brings its own parents, not the link's.
    std::string reached = HostRealPath(entry->host);
    if (reached.empty()) throw FileError(path, FailureReason::kCannotRead);
    for (;;) {
      struct stat folder;
      if (::stat(reached.c_str(), &folder) != 0) throw FileError(path, FailureReason::kCannotRead);
      lineage.push_back({static_cast<std::uint64_t>(folder.st_dev),
                         static_cast<std::uint64_t>(folder.st_ino)});
      if (reached == "/") return lineage;
      reached = HostParent(reached);
    }
  }

 private:
  std::vector<std::wstring>& FolderOf(wchar_t drive) { return folders_[drive - L'A']; }

  // The host folder of a drive, or nothing when there is no such drive.
  std::optional<std::string> DriveRoot(wchar_t drive) const {
    if (!root_.empty()) {
      for (char letter : {static_cast<char>('a' + (drive - L'A')),
                          static_cast<char>('A' + (drive - L'A'))}) {
        std::string folder = JoinHost(root_, std::string(1, letter));
        if (IsHostFolder(folder)) return folder;
      }
    }
    if (drive == L'Z' && !root_given_) return std::string("/");
    return std::nullopt;
  }

  // The drive's folder as paths are resolved: looked up once and kept (a
  // drive taken away later fails each operation as a missing file does).
  // Listing the drives looks again every time.
  std::optional<std::string> ResolvedDriveRoot(wchar_t drive) {
    if (drive < L'A' || drive > L'Z') return std::nullopt;
    std::lock_guard<std::mutex> hold(roots_mutex_);
    auto& known = resolved_roots_[static_cast<std::size_t>(drive - L'A')];
    if (!known) known = DriveRoot(drive);
    return known;
  }

  // Paths without a drive, or without a "\" after it, are taken from the
  // folder the process started in, as Windows takes them from the process's
  // current folder; nothing changes that folder.
  void StartFromHostFolder() {
    std::string cwd = HostRealPath(".");
    std::size_t best = 0;
    for (wchar_t drive = L'A'; drive <= L'Z'; ++drive) {
      auto root = DriveRoot(drive);
      if (!root || *root == "/") continue;
      std::string real = HostRealPath(*root);
      if (real.empty() || real.size() <= best) continue;
      if (cwd == real || cwd.rfind(real + "/", 0) == 0) {
        best = real.size();
        current_drive_ = drive;
        FolderOf(drive) = HostNames(cwd.substr(real.size()));
      }
    }
    if (best > 0) return;
    if (DriveRoot(L'Z') == std::optional<std::string>("/")) {
      current_drive_ = L'Z';
      FolderOf(L'Z') = HostNames(cwd);
      return;
    }
    for (wchar_t drive = L'A'; drive <= L'Z'; ++drive) {
      if (DriveRoot(drive)) {
        current_drive_ = drive;
        return;
      }
    }
  }

  static std::vector<std::wstring> HostNames(const std::string& host_path) {
    std::vector<std::wstring> names;
    for (const auto& name : PathComponents(FromUtf8(host_path))) names.push_back(name);
    return names;
  }

  // The status of the entry a path names; nothing when there is none. Throws
  // kCannotRead when the system cannot tell: a query that took that for
  // "missing" could treat an existing table as empty.
  static std::optional<struct stat> ExistingStat(const std::wstring& path,
                                                 const std::optional<Resolved>& entry) {
    if (entry && entry->unknown) throw FileError(path, FailureReason::kCannotRead);
    if (!entry || !entry->exists) return std::nullopt;
    auto st = entry->Status();
    if (!st && !MeansMissing(errno)) throw FileError(path, FailureReason::kCannotRead);
    return st;
  }

  // Where a path leads: nothing when it names no drive or holds a name that
  // Windows would refuse.
  std::optional<Resolved> Resolve(const std::wstring& path) {
    if (path.empty()) return std::nullopt;
    if (path.starts_with(kExactPrefix)) return ResolveExact(path.substr(kExactPrefix.size()));
    Resolved result;
    std::vector<std::string> wanted;  // host names, as written
    if (path.front() == L'/') {
      result.host = "/";
      for (const auto& name : PathComponents(path)) {
        if (name != L".") wanted.push_back(ToUtf8(name));
      }
    } else {
      result.drive = HasDrive(path) ? UpperDrive(path[0]) : current_drive_;
      std::wstring_view rest = HasDrive(path) ? std::wstring_view(path).substr(2) : path;
      auto root = ResolvedDriveRoot(result.drive);
      if (!root) return std::nullopt;
      result.host = *root;
      if (!StartsAtRoot(rest)) {
        for (const auto& name : FolderOf(result.drive)) wanted.push_back(ToUtf8(name));
      }
      // Each component in place, without a copy of it.
      for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = rest.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos) end = rest.size();
        std::wstring_view name = rest.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == L".") continue;
        if (name == L"..") {
          if (!wanted.empty()) wanted.pop_back();
          continue;
        }
        name = WindowsTrimmed(name);
        if (!IsValidWindowsName(name)) return std::nullopt;
        if (!name.empty()) wanted.push_back(ToUtf8(name));
      }
    }
    Walk(result, std::move(wanted));
    return result;
  }

  // A host path that ExactFolder made, names spelled as on disk: one look
  // tells whether the entry is there.
  static std::optional<Resolved> ResolveExact(const std::wstring& host_path) {
    Resolved result;
    result.host = ToUtf8(host_path);
    for (const auto& name : PathComponents(host_path)) result.names.push_back(ToUtf8(name));
    result.written_last = result.LastName();
    struct stat st;
    if (::lstat(result.host.c_str(), &st) == 0) {
      result.seen = st;
      result.exists = true;
    } else {
      result.unknown = !MeansMissing(errno);
    }
    return result;
  }

  // Matches each name to an entry of the folder before it; from the first
  // name that has no entry on, the names stand as written.
  static void Walk(Resolved& result, std::vector<std::string> names) {
    result.written_last = names.empty() ? std::string() : names.back();
    // Most paths are spelled as on the disk: one look at the whole path
    // settles every name at once.
    std::string exact = result.host;
    for (const auto& name : names) {
      if (exact.empty() || exact.back() != '/') exact += '/';
      exact += name;
    }
    struct stat st;
    if (!names.empty() && ::lstat(exact.c_str(), &st) == 0) {
      result.seen = st;
      result.host = std::move(exact);
      result.names = std::move(names);
      result.exists = true;
      return;
    }
    bool exists = true;
    // The file alone missing from a folder spelled as on the disk: only its
    // own name is looked for among the folder's entries, and not again as
    // spelled.
    std::size_t settled = 0;
    bool looked = false;
    if (names.size() > 1 && errno == ENOENT) {
      std::string parent = exact.substr(0, exact.size() - names.back().size() - 1);
      if (::lstat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        settled = names.size() - 1;
        result.names.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(settled));
        result.host = std::move(parent);
        looked = true;
      }
    }
    for (std::size_t i = settled; i < names.size(); ++i) {
      std::string& host_name = names[i];
      if (exists) {
        auto entry = FindEntry(result.host, host_name, result.unknown, looked);
        exists = entry.has_value();
        if (entry) host_name = std::move(*entry);
      }
      result.host = JoinHost(result.host, host_name);
      result.names.push_back(std::move(host_name));
    }
    result.exists = exists;
  }

  // The target of a write, create or replace.
  Resolved WritableTarget(const std::wstring& path) {
    auto entry = Resolve(path);
    if (!entry) throw FileError(path, FailureReason::kCannotWrite);
    if (auto st = entry->Status(); st && WindowsRefusesToReplace(*st)) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
    return *entry;
  }

  void Rename(const std::wstring& from, const std::wstring& to, bool replacing) {
    auto source = Resolve(from);
    if (!source || !source->exists) throw FileError(from, AbsenceReason(source));
    auto target = Resolve(to);
    if (!target || target->names.empty()) throw FileError(to, FailureReason::kCannotWrite);
    std::string destination = target->host;
    const auto source_st = source->LinkStatus();
    if (const auto target_st = target->LinkStatus()) {
      if (source_st && target_st->st_dev == source_st->st_dev &&
          target_st->st_ino == source_st->st_ino) {
        // The same entry under another spelling: only the letter case changes.
        destination = JoinHost(HostParent(target->host), target->written_last);
        if (destination == source->host) return;
      } else if (!replacing || WindowsRefusesToReplace(*target_st)) {
        throw FileError(to, FailureReason::kCannotWrite);
      }
    }
    if (!MoveEntry(source->host, destination, replacing)) {
      throw FileError(to, FailureReason::kCannotWrite);
    }
  }

  void FlushFolder(const std::wstring& path) override {
    auto folder = Resolve(path);
    if (folder && folder->exists) SyncFolder(folder->host);
  }

  static bool MoveEntry(const std::string& from, const std::string& to, bool replacing) {
    if (replacing) return ::rename(from.c_str(), to.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // The host cannot refuse an existing target by itself: look first.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  std::string root_;
  bool root_given_ = false;
  std::mutex roots_mutex_;  // the lookups of several threads' runs
  std::array<std::optional<std::string>, 26> resolved_roots_;
  // Fixed once the process's starting folder is known.
  wchar_t current_drive_ = L'C';
  std::array<std::vector<std::wstring>, 26> folders_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeNativeFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace mobu
