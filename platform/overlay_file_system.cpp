/*
 * Keeps every change in memory as entries keyed by PathKey, each a removal mark (exists false), a
 * folder or a file's bytes, and answers each query from that map first through Find, else from the
 * file system below through target(). Writing calls check the path with RequireWritable, then
 * record the change with Put or Remove. OverlayWritableFile keeps only the path and looks its
 * entry up on each Append. The versions_ counter rises on each change of bytes and feeds Stamp.
 * Locks on what only the overlay has are kept in an OverlayLocks set shared with each lock.
 */
#include "platform/overlay_file_system.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace mobu {
namespace {

// The last component of a path as Windows names the entry.
std::wstring EntryName(const std::wstring& path) { return std::wstring(WindowsTrimmed(FileNamePart(path))); }

}  // namespace

// Shared between the overlay and every OverlayLock it hands out; a key in held means a lock on it
// is out, and mutex guards held.
struct OverlayLocks {
  std::mutex mutex;
  std::set<std::wstring> held;  // the lock files' keys
};

class OverlayWritableFile : public WritableFile {
 public:
  OverlayWritableFile(OverlayFileSystem& fs, std::wstring path) : fs_(fs), path_(std::move(path)) {}
  void Append(std::string_view bytes) override {
    auto* entry = fs_.Find(path_);
    // The entry is found anew each time, so a file deleted after it was opened fails its next
    // Append.
    if (!entry || !entry->exists) throw FileError(path_, FailureReason::kCannotWrite);
    entry->bytes.append(bytes);
    // Each Append takes the next version, so Stamp changes: with versions_ at 4 the entry gets 5
    // and stamps as -5.
    entry->version = ++fs_.versions_;
  }
  // The bytes already sit in the entry: there is nothing to flush or close.
  void Sync() override {}
  void Close() override {}

 private:
  OverlayFileSystem& fs_;
  std::wstring path_;
};

OverlayFileSystem::OverlayFileSystem(FileSystem& below)
    : ForwardingFileSystem(below), locks_(std::make_shared<OverlayLocks>()) {}

OverlayFileSystem::~OverlayFileSystem() = default;

OverlayFileSystem::Entry* OverlayFileSystem::Find(const std::wstring& path) {
  // Paths with the same PathKey share one entry, so different spellings of one path meet here.
  auto found = entries_.find(PathKey(path));
  return found == entries_.end() ? nullptr : &found->second;
}

std::optional<FileAttributes> OverlayFileSystem::Current(const std::wstring& path) {
  if (const Entry* entry = Find(path)) {
    // A removal mark hides any entry below without asking it.
    if (!entry->exists) return std::nullopt;
    // Only the folder flag is known here: an overlay file is never read-only.
    FileAttributes attributes;
    attributes.directory = entry->directory;
    return attributes;
  }
  return target().Attributes(path);
}

std::string OverlayFileSystem::CurrentBytes(const std::wstring& path, FailureReason missing_reason) {
  if (const Entry* entry = Find(path)) {
    // The caller picks the reason: ReadFile reports kMissing, OpenCreatingLength and Open report
    // other reasons for the same case.
    if (!entry->exists) throw FileError(path, missing_reason);
    if (entry->directory) throw FileError(path, FailureReason::kCannotRead);
    return entry->bytes;
  }
  return target().ReadFile(path);
}

void OverlayFileSystem::RequireWritable(const std::wstring& path) {
  if (!IsValidWindowsName(FileNamePart(path))) throw FileError(path, FailureReason::kCannotWrite);
  auto attributes = Current(path);
  if (attributes && (attributes->directory || attributes->read_only)) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  // The folder it goes into must be there.
  std::wstring folder = FolderPart(path);
  // A folder part with no components needs no parent check.
  if (!PathComponents(folder).empty()) {
    auto parent = Current(folder);
    if (!parent || !parent->directory) throw FileError(path, FailureReason::kCannotWrite);
  }
}

void OverlayFileSystem::Put(const std::wstring& path, std::string bytes) {
  auto found = entries_.find(PathKey(path));
  if (found == entries_.end()) {
    // A file below keeps the spelling of its name, as on the disk.
    std::wstring name = EntryName(path);
    // A file that exists only below gets its disk spelling from a listing of the path itself; the
    // last match found wins.
    if (target().Attributes(path)) {
      for (const auto& below : target().FindFiles(path)) name = below.name;
    }
    found = entries_.emplace(PathKey(path), Entry{name, true, false, {}}).first;
  }
  Entry& entry = found->second;
  // A file made anew after one was removed takes the name as written.
  if (!entry.exists) entry.name = EntryName(path);
  entry.exists = true;
  entry.directory = false;
  entry.bytes = std::move(bytes);
  entry.version = ++versions_;
}

void OverlayFileSystem::Remove(const std::wstring& path) {
  // operator[] makes the entry when absent, so a file that is only below still gets a removal mark
  // that hides it.
  Entry& entry = entries_[PathKey(path)];
  entry = Entry{EntryName(path), false, false, {}};
}

std::optional<FileAttributes> OverlayFileSystem::Attributes(const std::wstring& path) {
  return Current(path);
}

std::optional<std::uint64_t> OverlayFileSystem::FileLength(const std::wstring& path) {
  if (const Entry* entry = Find(path)) {
    if (!entry->exists || entry->directory) return std::nullopt;
    return entry->bytes.size();
  }
  return target().FileLength(path);
}

// A file the overlay holds is stamped with its version, below zero so that no
// stamp of the disk below is ever taken for it.
std::optional<FileStamp> OverlayFileSystem::Stamp(const std::wstring& path) {
  if (const Entry* entry = Find(path)) {
    if (!entry->exists || entry->directory) return std::nullopt;
    // A 3-byte file at version 7 stamps as {3, -7}.
    return FileStamp{entry->bytes.size(), -static_cast<std::int64_t>(entry->version)};
  }
  return target().Stamp(path);
}

std::uint64_t OverlayFileSystem::OpenCreatingLength(const std::wstring& path) {
  auto attributes = Current(path);
  if (attributes && attributes->directory) throw FileError(path, FailureReason::kCannotRead);
  // An existing file only reports its length; nothing is written.
  if (attributes) return CurrentBytes(path, FailureReason::kCannotRead).size();
  RequireWritable(path);
  // A missing file is made empty, in the overlay only.
  Put(path, std::string());
  return 0;
}

std::string OverlayFileSystem::ReadFile(const std::wstring& path) {
  return CurrentBytes(path, FailureReason::kMissing);
}

std::unique_ptr<WritableFile> OverlayFileSystem::Open(const std::wstring& path, bool append) {
  RequireWritable(path);
  std::string bytes;
  // Appending starts from the current bytes, wherever they are, so later Appends extend them;
  // writing without append starts empty.
  if (append && Current(path)) bytes = CurrentBytes(path, FailureReason::kCannotWrite);
  Put(path, std::move(bytes));
  return std::make_unique<OverlayWritableFile>(*this, path);
}

std::optional<std::uint64_t> OverlayFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  std::string bytes = CurrentBytes(from, FailureReason::kMissing);
  // The source is read first, so a missing source reports kMissing before a copy onto itself is
  // refused.
  if (PathKey(from) == PathKey(to)) throw FileError(to, FailureReason::kCannotWrite);
  RequireWritable(to);
  const std::uint64_t length = bytes.size();
  Put(to, std::move(bytes));
  return length;
}

void OverlayFileSystem::DeleteFile(const std::wstring& path) {
  auto attributes = Current(path);
  if (!attributes) throw FileError(path, FailureReason::kMissing);
  if (attributes->directory || attributes->read_only) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  Remove(path);
}

void OverlayFileSystem::Move(const std::wstring& from, const std::wstring& to, bool replacing) {
  auto source = Current(from);
  if (!source) throw FileError(from, FailureReason::kMissing);
  if (source->directory) throw FileError(from, FailureReason::kCannotWrite);
  std::string bytes = CurrentBytes(from, FailureReason::kMissing);
  if (PathKey(from) == PathKey(to)) {  // only the letter case changes
    Put(to, std::move(bytes));
    // Put keeps an existing entry's name, so the new spelling is set here.
    entries_[PathKey(to)].name = EntryName(to);
    return;
  }
  // RequireWritable below still refuses a folder or read-only target even when replacing.
  if (Current(to) && !replacing) throw FileError(to, FailureReason::kCannotWrite);
  RequireWritable(to);
  Put(to, std::move(bytes));
  // The source is marked removed only after the target holds its bytes.
  Remove(from);
}

void OverlayFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  Move(from, to, false);
}

void OverlayFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  Move(from, to, true);
}

void OverlayFileSystem::MakeFolder(const std::wstring& path) {
  auto attributes = Current(path);
  if (attributes && attributes->directory) return;
  std::wstring parent = FolderPart(path);
  // A path with no parent components counts as having a folder above it.
  auto parent_attributes = PathComponents(parent).empty() ? std::optional<FileAttributes>(FileAttributes{true})
                                                          : Current(parent);
  // Here attributes can only be a file, which blocks the folder.
  if (attributes || !parent_attributes || !parent_attributes->directory ||
      !IsValidWindowsName(FileNamePart(path))) {
    throw FileError(path, FailureReason::kCannotMakeFolder);
  }
  Entry& entry = entries_[PathKey(path)];
  entry = Entry{EntryName(path), true, true, {}};
}

void OverlayFileSystem::RemoveFolder(const std::wstring& path) {
  // Only what no one uses goes: a folder another run filled below since the
  // overlay made its own stays too.
  const std::wstring every = path + L"\\*.*";
  auto attributes = Current(path);
  // The listing below is checked too: the overlay's own listing of a folder it made hides whatever
  // another run put below.
  if (!attributes || !attributes->directory || !FindFiles(every).empty() ||
      !target().FindFiles(every).empty()) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  const Entry* entry = Find(path);
  if (entry && entry->directory) {
    // Erasing lets the folder below, if any, show through again; a folder from below instead gets
    // a removal mark.
    entries_.erase(PathKey(path));  // made here: as if never made
  } else {
    Remove(path);
  }
}

std::vector<DirEntry> OverlayFileSystem::FindFiles(const std::wstring& pattern) {
  const std::wstring folder = FolderPart(pattern);
  const std::wstring name_pattern = FileNamePart(pattern);
  const std::wstring folder_key = PathKey(folder);
  std::vector<DirEntry> found;
  // What is below, less what the overlay changed; a folder made here has
  // nothing below.
  const Entry* folder_entry = Find(folder);
  // A removal mark does not stop the listing below; only a folder made here does.
  if (!folder_entry || !folder_entry->directory) {
    for (auto& entry : target().FindFiles(pattern)) {
      // Entries the overlay knows are dropped here: removed ones stay out, changed ones come back
      // from the map below.
      if (!Find(folder + entry.name)) found.push_back(std::move(entry));
    }
  }
  for (const auto& [key, entry] : entries_) {
    // Only direct children pass: with folder key K, a key K + "\" + name matches, while K + "\x\y"
    // holds a second backslash and is skipped.
    if (!entry.exists || key.size() <= folder_key.size() + 1 || key.compare(0, folder_key.size(), folder_key) != 0 ||
        key[folder_key.size()] != L'\\' || key.find(L'\\', folder_key.size() + 1) != std::wstring::npos ||
        !MatchesPattern(entry.name, name_pattern)) {
      continue;
    }
    FileAttributes attributes;
    attributes.directory = entry.directory;
    // Overlay entries carry no stamp.
    found.push_back({entry.name, attributes, std::nullopt});
  }
  return found;
}

bool OverlayFileSystem::SameFolder(const std::wstring& a, const std::wstring& b) {
  const Entry* first = Find(a);
  const Entry* second = Find(b);
  // Only when neither path is the overlay's does the file system below decide.
  if (!first && !second) return target().SameFolder(a, b);
  // A folder made here is the same folder only as itself.
  auto is_folder = [&](const std::wstring& path) {
    auto attributes = Current(path);
    return attributes && attributes->directory;
  };
  return is_folder(a) && is_folder(b) && PathKey(a) == PathKey(b);
}

std::vector<FolderId> OverlayFileSystem::FolderLineage(const std::wstring& path) {
  const Entry* entry = Find(path);
  if (!entry) return target().FolderLineage(path);
  // A removed path or a file has no lineage.
  if (!entry->exists || !entry->directory) return {};
  // No file number on disk can be all ones: the overlay's folders never meet one.
  const std::wstring key = PathKey(path);
  std::vector<FolderId> lineage{{~std::uint64_t{0}, std::hash<std::wstring>{}(key)}};
  // The parent may be unknown to the overlay, so the lineage continues with the one below.
  auto above = FolderLineage(FolderPart(key));
  lineage.insert(lineage.end(), above.begin(), above.end());
  return lineage;
}

namespace {

class OverlayLock : public FileLock {
 public:
  OverlayLock(std::shared_ptr<OverlayLocks> locks, std::wstring key)
      : locks_(std::move(locks)), key_(std::move(key)) {}
  ~OverlayLock() override {
    // Erasing under the mutex lets the same path be locked again, even after the overlay is gone.
    std::lock_guard<std::mutex> hold(locks_->mutex);
    locks_->held.erase(key_);
  }

 private:
  std::shared_ptr<OverlayLocks> locks_;
  std::wstring key_;
};

}  // namespace

std::unique_ptr<FileLock> OverlayFileSystem::TryLock(const std::wstring& path) {
  const Entry* entry = Find(path);
  // A path the overlay never touched is locked below, as it is.
  if (!entry) return target().TryLock(path);
  if (!entry->exists) throw FileError(path, FailureReason::kMissing);
  if (entry->directory) throw FileError(path, FailureReason::kCannotRead);
  // A file also present below is locked there, even when its bytes were changed here, so another
  // run sees the lock.
  if (target().FileLength(path)) return target().TryLock(path);
  return HoldHere(path);
}

std::unique_ptr<FileLock> OverlayFileSystem::TryLockFolder(const std::wstring& path) {
  const Entry* entry = Find(path);
  if (!entry) return target().TryLockFolder(path);
  if (!entry->exists || !entry->directory) throw FileError(path, FailureReason::kCannotWrite);
  return HoldHere(path);
}

// A lock on what only the overlay has: no one below can contend for it.
std::unique_ptr<FileLock> OverlayFileSystem::HoldHere(const std::wstring& path) {
  std::lock_guard<std::mutex> hold(locks_->mutex);
  std::wstring key = PathKey(path);
  // A key already held gives no lock: nullptr tells the caller it is busy.
  if (!locks_->held.insert(key).second) return nullptr;
  return std::make_unique<OverlayLock>(locks_, std::move(key));
}

}  // namespace mobu
