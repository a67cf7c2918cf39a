/*
 * Keeps a Windows-like file system in memory for tests. entries_ maps a key (drive letter, colon,
 * then backslash-joined upper-cased names) to an Entry holding the spelling given when it was
 * made, whether it is a folder, its attributes, its bytes and a version. Resolve builds keys,
 * following drive aliases, "." and "..", and folder links. Every write takes a new value from the
 * shared versions_ counter, so stamps change with each write. Locks are keys in locked_, freed
 * when the returned lock object is destroyed.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace mobu::test {
namespace {

// Folds only ASCII a to z, so any other letter keeps its case and is told apart by case in keys.
wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

std::wstring UpperText(std::wstring text) {
  for (auto& c : text) c = Upper(c);
  return text;
}

// Looks only for a colon as the second character, so "C:" and "C:x" both count as naming a drive.
bool HasDrive(const std::wstring& path) { return path.size() >= 2 && path[1] == L':'; }

}  // namespace

// Holds the path rather than the entry, so each Append looks the file up again: once it has been
// deleted or turned into a folder, Append throws kCannotWrite. It refers to the file system and
// must not outlive it.
class MemoryWritableFile : public WritableFile {
 public:
  MemoryWritableFile(MemoryFileSystem& fs, std::wstring path) : fs_(fs), path_(std::move(path)) {}
  void Append(std::string_view bytes) override {
    auto* entry = fs_.FindFile(path_);
    if (!entry) throw FileError(path_, FailureReason::kCannotWrite);
    entry->bytes.append(bytes);
    // Bumped on every append, so Stamp differs after each write even when two writes leave the
    // same length.
    entry->version = ++fs_.versions_;
  }
  void Sync() override {}
  void Close() override {}

 private:
  MemoryFileSystem& fs_;
  std::wstring path_;
};

// Each drive gets a root folder entry keyed and spelled "X:"; an empty drives string makes
// drives.at(0) throw std::out_of_range.
MemoryFileSystem::MemoryFileSystem(const std::wstring& drives) {
  for (wchar_t d : drives) {
    drives_.insert(Upper(d));
    entries_[std::wstring(1, Upper(d)) + L":"] = Entry{std::wstring(1, Upper(d)) + L":", true, {true}, {}};
  }
  first_drive_ = Upper(drives.at(0));
}

// Walks the path with the drive prepended. For example, "x\.\y\..\z" on first drive C with no
// links keeps [x, z] and gives key "C:\X\Z", name "z". A component that trims to empty is dropped.
MemoryFileSystem::Resolved MemoryFileSystem::Resolve(const std::wstring& path) const {
  wchar_t drive = HasDrive(path) ? Upper(path[0]) : first_drive_;
  // A single lookup: an alias of an alias is not followed further.
  if (auto alias = aliases_.find(drive); alias != aliases_.end()) drive = alias->second;
  std::wstring rest = HasDrive(path) ? path.substr(2) : path;
  std::vector<std::wstring> parts;
  bool valid = true;
  for (auto& part : PathComponents(std::wstring(1, drive) + L":\\" + rest)) {
    if (part == L".") continue;
    // ".." at the drive root is ignored, so the key never climbs above the drive.
    if (part == L"..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    std::wstring trimmed(WindowsTrimmed(part));
    // Once any component fails, valid stays false, even if a later ".." removes that component.
    valid = valid && IsValidWindowsName(trimmed);
    if (!trimmed.empty()) parts.push_back(std::move(trimmed));
    // After each component, the key built so far is looked up among the links. On a hit, the drive
    // and parts are replaced by the target's, and later components continue under the target,
    // where further links are still found.
    if (links_.empty()) continue;
    std::wstring key{drive, L':'};
    for (const auto& name : parts) key += L"\\" + UpperText(name);
    if (auto link = links_.find(key); link != links_.end()) {
      drive = link->second[0];
      parts = PathComponents(link->second);
    }
  }
  Resolved resolved;
  resolved.key = std::wstring{drive, L':'};
  for (auto& part : parts) resolved.key += L"\\" + UpperText(part);
  // A name Windows refuses leads nowhere: it is found nowhere and made nowhere.
  if (!valid) resolved.key += L"\\?";
  // Keeps the caller's spelling after trimming, for NewEntryPath; it stays empty for a drive root.
  if (!parts.empty()) resolved.name = parts.back();
  return resolved;
}

// The display path for a new entry is its parent's stored spelling plus the new name as given.
// With folder key "C:\DATA" spelled "C:\data", "C:\Data\X" becomes "C:\data\X". With no parent
// entry, the drive prefix "C:" is used.
std::wstring MemoryFileSystem::NewEntryPath(const std::wstring& path) const {
  auto resolved = Resolve(path);
  auto folder = entries_.find(resolved.key.substr(0, resolved.key.rfind(L'\\')));
  std::wstring folder_path =
      folder != entries_.end() ? folder->second.path : resolved.key.substr(0, 2);
  return folder_path + L"\\" + resolved.name;
}

MemoryFileSystem::Entry* MemoryFileSystem::Find(const std::wstring& path) {
  auto it = entries_.find(Key(path));
  return it == entries_.end() ? nullptr : &it->second;
}

MemoryFileSystem::Entry* MemoryFileSystem::FindFile(const std::wstring& path) {
  auto* entry = Find(path);
  return entry && !entry->directory ? entry : nullptr;
}

MemoryFileSystem::Entry& MemoryFileSystem::Existing(const std::wstring& path) {
  auto* entry = Find(path);
  if (!entry) throw std::invalid_argument("no entry to mark");
  return *entry;
}

// Only a folder counts as a parent. A key without a backslash is a drive root, which has no
// parent, so MakeFileEntry and MakeFolder never make one.
bool MemoryFileSystem::ParentExists(const std::wstring& key) const {
  auto cut = key.rfind(L'\\');
  if (cut == std::wstring::npos) return false;
  auto it = entries_.find(key.substr(0, cut));
  return it != entries_.end() && it->second.directory;
}

// An existing file is returned with its bytes untouched, and callers truncate themselves. A folder
// or read-only entry throws. A new entry needs a known drive, checked after aliasing through the
// key's first character, and an existing parent folder.
MemoryFileSystem::Entry& MemoryFileSystem::MakeFileEntry(const std::wstring& path) {
  auto key = Key(path);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (it->second.directory || it->second.attributes.read_only) {
      throw FileError(path, FailureReason::kCannotWrite);
    }
    return it->second;
  }
  if (!drives_.count(key[0]) || !ParentExists(key)) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  auto& entry = entries_[key];
  entry.path = NewEntryPath(path);
  return entry;
}

// Setup helper: it creates every missing ancestor, unlike MakeFolder, which needs its parent.
// Existing entries, files included, are left as they are.
void MemoryFileSystem::PutFolder(const std::wstring& path) {
  std::wstring partial{Key(path)[0], L':'};
  for (auto& part : PathComponents(path)) {
    partial += L"\\" + part;
    if (!Find(partial)) entries_[Key(partial)] = Entry{NewEntryPath(partial), true, {true}, {}};
  }
}

// The link is a folder entry plus a links_ record of the target's key, so Resolve redirects every
// path passing through it; the target must already exist.
void MemoryFileSystem::PutFolderLink(const std::wstring& path, const std::wstring& target) {
  const std::wstring target_key = Key(target);
  if (!Find(target)) throw std::invalid_argument("no folder to link to");
  PutFolder(FolderPart(path));
  const std::wstring key = Key(path);
  entries_[key] = Entry{NewEntryPath(path), true, {true}, {}};
  links_[key] = target_key;
}

// Counted as a drive so writes under it pass the drive check; Resolve swaps it for the real drive,
// so both letters share the same entries.
void MemoryFileSystem::AddDriveAlias(wchar_t alias, wchar_t drive) {
  drives_.insert(Upper(alias));
  aliases_[Upper(alias)] = Upper(drive);
}

// Overwrites any entry at the key, folder or read-only alike, and takes a new version.
void MemoryFileSystem::PutFile(const std::wstring& path, const std::string& bytes,
                               FileAttributes attributes) {
  PutFolder(FolderPart(path));
  entries_[Key(path)] = Entry{NewEntryPath(path), false, attributes, bytes, ++versions_};
}

// A const peek for tests that ignores the unreadable_ marks.
std::optional<std::string> MemoryFileSystem::Content(const std::wstring& path) const {
  auto it = entries_.find(Key(path));
  if (it == entries_.end() || it->second.directory) return std::nullopt;
  return it->second.bytes;
}

// Stored spellings in entries_ order, with folders, drive roots included, given a trailing
// backslash.
std::vector<std::wstring> MemoryFileSystem::AllPaths() const {
  std::vector<std::wstring> paths;
  for (auto& [key, entry] : entries_) paths.push_back(entry.path + (entry.directory ? L"\\" : L""));
  return paths;
}

bool MemoryFileSystem::DriveReady(wchar_t drive) {
  return drives_.count(Upper(drive)) || aliases_.count(Upper(drive));
}

std::optional<FileAttributes> MemoryFileSystem::Attributes(const std::wstring& path) {
  auto* entry = Find(path);
  if (!entry) return std::nullopt;
  return entry->attributes;
}

std::optional<std::uint64_t> MemoryFileSystem::FileLength(const std::wstring& path) {
  auto* entry = FindFile(path);
  if (!entry) return std::nullopt;
  return entry->bytes.size();
}

// The version, not a time, tells writes apart, so two writes of equal length still stamp
// differently.
std::optional<FileStamp> MemoryFileSystem::Stamp(const std::wstring& path) {
  auto* entry = FindFile(path);
  if (!entry) return std::nullopt;
  return FileStamp{entry->bytes.size(), static_cast<std::int64_t>(entry->version)};
}

// An existing file is not truncated. A missing one is created empty through MakeFileEntry, which
// can throw kCannotWrite.
std::uint64_t MemoryFileSystem::OpenCreatingLength(const std::wstring& path) {
  // An existing entry that cannot be opened as a file is one that cannot be read.
  if (auto* entry = Find(path)) {
    if (entry->directory || unreadable_.count(Key(path))) {
      throw FileError(path, FailureReason::kCannotRead);
    }
    return entry->bytes.size();
  }
  return MakeFileEntry(path).bytes.size();
}

// A missing entry is reported before an unreadable one.
std::string MemoryFileSystem::ReadFile(const std::wstring& path) {
  auto* entry = Find(path);
  if (!entry) throw FileError(path, FailureReason::kMissing);
  if (entry->directory || unreadable_.count(Key(path))) {
    throw FileError(path, FailureReason::kCannotRead);
  }
  return entry->bytes;
}

// Without append, the bytes are cleared and a new version taken, even when the file already
// existed.
std::unique_ptr<WritableFile> MemoryFileSystem::Open(const std::wstring& path, bool append) {
  auto& entry = MakeFileEntry(path);
  if (!append) {
    entry.bytes.clear();
    entry.version = ++versions_;
  }
  return std::make_unique<MemoryWritableFile>(*this, path);
}

// Like the real backends: a source that is missing or cannot be read is
// named, else the target that refused.
std::optional<std::uint64_t> MemoryFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  auto* source = Find(from);
  if (!source) throw FileError(from, FailureReason::kMissing);
  if (source->directory || unreadable_.count(Key(from))) {
    throw FileError(from, FailureReason::kCannotRead);
  }
  // Checked only after the source checks, so a missing or unreadable source is named first.
  if (Key(from) == Key(to)) throw FileError(to, FailureReason::kCannotWrite);
  std::string bytes = source->bytes;
  FileAttributes attributes = source->attributes;
  auto& target = MakeFileEntry(to);
  target.bytes = std::move(bytes);
  target.version = ++versions_;
  // Like the real backends: a copy is never read-only, so that copies from
  // read-only media can be rewritten.
  attributes.read_only = false;
  target.attributes = attributes;
  return target.bytes.size();
}

// Files only: folders throw kCannotWrite, and RemoveFolder handles them.
void MemoryFileSystem::DeleteFile(const std::wstring& path) {
  auto* entry = Find(path);
  if (!entry) throw FileError(path, FailureReason::kMissing);
  if (entry->directory || entry->attributes.read_only) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  entries_.erase(Key(path));
}

// Replacing another existing entry is refused here; the same key under another spelling passes to
// RenameReplacing.
void MemoryFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  if (Find(from) && Find(to) && Key(from) != Key(to)) {
    throw FileError(to, FailureReason::kCannotWrite);
  }
  RenameReplacing(from, to);
}

// Only files are renamed here; a folder given as the source is refused.
void MemoryFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  auto* found = Find(from);
  if (!found) throw FileError(from, FailureReason::kMissing);
  auto from_key = Key(from);
  auto to_key = Key(to);
  if (found->directory) throw FileError(from, FailureReason::kCannotWrite);
  if (!ParentExists(to_key)) throw FileError(to, FailureReason::kCannotWrite);
  auto* target = Find(to);
  // When both paths resolve to one key, the target is the source itself and is not refused.
  if (target && to_key != from_key && (target->directory || target->attributes.read_only)) {
    throw FileError(to, FailureReason::kCannotWrite);
  }
  Entry moved = *found;
  // As on the host: a file replaced keeps the spelling of its name, and a
  // file renamed to another spelling of its own name takes that spelling.
  moved.path = target && to_key != from_key ? target->path : NewEntryPath(to);
  // Erase comes before the insert, so that when both keys are equal the moved copy is what
  // remains.
  entries_.erase(from_key);
  entries_[to_key] = std::move(moved);
}

// Does nothing for an existing folder; it fails on an existing file or a missing parent.
void MemoryFileSystem::MakeFolder(const std::wstring& path) {
  auto key = Key(path);
  auto existing = entries_.find(key);
  if (existing != entries_.end() && existing->second.directory) return;
  if (existing != entries_.end() || !ParentExists(key)) {
    throw FileError(path, FailureReason::kCannotMakeFolder);
  }
  entries_[key] = Entry{NewEntryPath(path), true, {true}, {}};
}

// Refused when a "*.*" listing finds anything; FindFiles also throws kCannotRead for an unreadable
// folder.
void MemoryFileSystem::RemoveFolder(const std::wstring& path) {
  auto* entry = Find(path);
  if (!entry || !entry->directory || !FindFiles(path + L"\\*.*").empty()) {
    throw FileError(path, FailureReason::kCannotWrite);
  }
  entries_.erase(Key(path));
}

// Scans every entry and keeps those whose key's parent is the pattern's folder key, reporting
// names in their stored spelling.
std::vector<DirEntry> MemoryFileSystem::FindFiles(const std::wstring& pattern) {
  std::vector<DirEntry> found;
  std::wstring folder = Key(FolderPart(pattern));
  if (unreadable_.count(folder)) throw FileError(pattern, FailureReason::kCannotRead);
  std::wstring name_pattern = FileNamePart(pattern);
  for (auto& [key, entry] : entries_) {
    auto cut = key.rfind(L'\\');
    if (cut == std::wstring::npos || key.substr(0, cut) != folder) continue;
    std::wstring name = FileNamePart(entry.path);
    if (!MatchesPattern(name, name_pattern)) continue;
    // Stamped as Stamp stamps it, as a POSIX listing does.
    std::optional<FileStamp> stamp;
    // Folders carry no stamp.
    if (!entry.directory) stamp = FileStamp{entry.bytes.size(), static_cast<std::int64_t>(entry.version)};
    found.push_back({name, entry.attributes, stamp});
  }
  return found;
}

namespace {
// Holds the key until destroyed, so the lock lasts as long as the returned pointer; it must not
// outlive the file system's locked_ set.
class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(std::set<std::wstring>& locked, std::wstring key)
      : locked_(locked), key_(std::move(key)) {}
  ~MemoryFileLock() override { locked_.erase(key_); }

 private:
  std::set<std::wstring>& locked_;
  std::wstring key_;
};
}  // namespace

// Like the real backends: the file itself is locked, with no file made.
std::unique_ptr<FileLock> MemoryFileSystem::TryLock(const std::wstring& path) {
  auto key = Key(path);
  const Entry* entry = Find(path);
  if (!entry) throw FileError(path, FailureReason::kMissing);
  if (entry->directory || unreadable_.count(key)) throw FileError(path, FailureReason::kCannotRead);
  // Returns nullptr, not an error, when the key is already held.
  return Hold(key);
}

std::unique_ptr<FileLock> MemoryFileSystem::TryLockFolder(const std::wstring& path) {
  const Entry* entry = Find(path);
  if (!entry || !entry->directory) throw FileError(path, FailureReason::kCannotWrite);
  return Hold(Key(path));
}

// File and folder locks share one set keyed by entry key; there is no waiting, and a second hold
// of a key returns nullptr.
std::unique_ptr<FileLock> MemoryFileSystem::Hold(const std::wstring& key) {
  if (!locked_.insert(key).second) return nullptr;
  return std::make_unique<MemoryFileLock>(locked_, key);
}

// True only when a is an existing folder and both paths resolve to one key, so aliases and links
// name the same folder.
bool MemoryFileSystem::SameFolder(const std::wstring& a, const std::wstring& b) {
  auto* first = Find(a);
  return first && first->directory && Key(a) == Key(b);
}

// A folder's identity here is its key: no two spellings of one entry differ.
std::vector<FolderId> MemoryFileSystem::FolderLineage(const std::wstring& path) {
  // One FolderId per ancestor, from the folder up to its drive root: the drive letter's code and a
  // hash of the key. "C:\A\B" gives the keys "C:\A\B", "C:\A" and "C:".
  std::vector<FolderId> lineage;
  auto* folder = Find(path);
  if (!folder || !folder->directory) return lineage;
  std::wstring key = Key(path);
  for (;;) {
    lineage.push_back({static_cast<std::uint64_t>(key[0]), std::hash<std::wstring>{}(key)});
    const auto separator = key.rfind(L'\\');
    if (separator == std::wstring::npos) return lineage;
    key.resize(separator);
  }
}

}  // namespace mobu::test
