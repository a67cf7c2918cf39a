/*
 * Keeps files and folders in memory in front of another file system. Each call first asks Shadowed
 * whether its path is held or lies below a held folder, and if not, hands the call to the file
 * system below unchanged. Held entries sit in held_ by PathKey. names_ lets most paths be turned
 * away by a case-blind substring test before any key is built. Held paths are read from memory,
 * and any write, delete or rename touching them throws. Locks on them are NoLock objects.
 */
#include "platform/shadow_file_system.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace mobu {
namespace {

// A stamp that no disk gives and no other held file has, in this process: a
// table read of one held file is never taken for another's held at the same
// path by another run.
std::int64_t NewStamp() {
  // Stamps count up from the least int64, so the first is min()+1. The atomic keeps two threads
  // from drawing the same one.
  static std::atomic<std::int64_t> made{0};
  return std::numeric_limits<std::int64_t>::min() + ++made;
}

// Nothing can change what is held, so its locks need not exclude anyone.
class NoLock : public FileLock {};

// Whether the text holds the name, letter case aside as in names.
bool HoldsName(std::wstring_view text, std::wstring_view name) {
  // Only ASCII a to z are folded to upper case; every other character must match exactly.
  const auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
  // A hit anywhere counts, so the name "a" is found in "C:\data\x". The test can only rule a path
  // out, and Shadowed checks keys after it.
  return std::search(text.begin(), text.end(), name.begin(), name.end(),
                     [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); }) != text.end();
}

// The key must go on past the folder's key with a backslash, so "C:\A\B" is below "C:\A" but
// "C:\AB" is not.
bool Below(const std::wstring& key, const std::wstring& folder_key) {
  return key.size() > folder_key.size() && key.compare(0, folder_key.size(), folder_key) == 0 &&
         key[folder_key.size()] == L'\\';
}

}  // namespace

ShadowFileSystem::ShadowFileSystem(FileSystem& below) : ForwardingFileSystem(below) {}

void ShadowFileSystem::Hold(const std::wstring& path, Held held) {
  // This name feeds both the quick test in Shadowed and the entry name that FindFiles lists.
  held.name = std::wstring(WindowsTrimmed(FileNamePart(path)));
  // What lies below a folder held is found by the folder's name.
  if (!Shadowed(path)) names_.push_back(held.name);
  // A later hold at the same key replaces the entry. Its name was not pushed again, because the
  // path was already shadowed.
  held_.insert_or_assign(PathKey(path), std::move(held));
}

void ShadowFileSystem::HoldFolder(const std::wstring& path) {
  // Trailing backslashes are cut, so "C:\X\" is held as "C:\X".
  std::wstring folder = path;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  Hold(folder, {{}, Held::Kind::kFolder, {}, 0});
}

void ShadowFileSystem::HoldFile(const std::wstring& path, std::string bytes) {
  // Every held file gets a fresh stamp, so holding new bytes at a path changes what Stamp returns.
  Hold(path, {{}, Held::Kind::kFile, std::move(bytes), NewStamp()});
}

// A kNothing entry shadows the path, but Find treats it as absent, and FindFiles leaves it out.
void ShadowFileSystem::HoldNothing(const std::wstring& path) { Hold(path, {{}, Held::Kind::kNothing, {}, 0}); }

bool ShadowFileSystem::Shadowed(const std::wstring& path) const {
  // However it is spelled, a path to what is held holds the name of a held
  // entry: most paths a run asks about go by on that, without their key.
  if (std::none_of(names_.begin(), names_.end(),
                   [&](const std::wstring& name) { return HoldsName(path, name); })) {
    // If no held name appears in the path, it can be neither held nor below a held folder.
    return false;
  }
  const std::wstring key = PathKey(path);
  if (held_.count(key)) return true;
  // This is a linear scan over every held entry, looking for a held folder that the key lies
  // below.
  for (const auto& [held_key, held] : held_) {
    if (held.kind == Held::Kind::kFolder && Below(key, held_key)) return true;
  }
  return false;
}

const ShadowFileSystem::Held* ShadowFileSystem::Find(const std::wstring& path) const {
  auto found = held_.find(PathKey(path));
  // A kNothing entry reads as no entry at all, like a path below a held folder that nothing holds.
  if (found == held_.end() || found->second.kind == Held::Kind::kNothing) return nullptr;
  return &found->second;
}

const ShadowFileSystem::Held& ShadowFileSystem::FileAt(const std::wstring& path,
                                                       FailureReason missing) const {
  const Held* held = Find(path);
  // A missing entry fails with the reason the caller gives. A held folder fails with kCannotRead.
  if (!held) throw FileError(path, missing);
  if (held->kind != Held::Kind::kFile) throw FileError(path, FailureReason::kCannotRead);
  return *held;
}

// What is held stays as it is.
void ShadowFileSystem::RequireBelow(const std::wstring& path, FailureReason reason) const {
  // Any path that is held or lies below a held folder is refused with the given reason.
  if (Shadowed(path)) throw FileError(path, reason);
}

std::optional<FileAttributes> ShadowFileSystem::Attributes(const std::wstring& path) {
  if (!Shadowed(path)) return target().Attributes(path);
  const Held* held = Find(path);
  if (!held) return std::nullopt;
  FileAttributes attributes;
  // Only the directory flag is set; every other attribute keeps its default.
  attributes.directory = held->kind == Held::Kind::kFolder;
  return attributes;
}

std::optional<std::uint64_t> ShadowFileSystem::FileLength(const std::wstring& path) {
  if (!Shadowed(path)) return target().FileLength(path);
  const Held* held = Find(path);
  if (!held || held->kind != Held::Kind::kFile) return std::nullopt;
  return held->bytes.size();
}

std::optional<FileStamp> ShadowFileSystem::Stamp(const std::wstring& path) {
  if (!Shadowed(path)) return target().Stamp(path);
  const Held* held = Find(path);
  if (!held || held->kind != Held::Kind::kFile) return std::nullopt;
  return FileStamp{held->bytes.size(), held->stamp};
}

std::uint64_t ShadowFileSystem::OpenCreatingLength(const std::wstring& path) {
  if (!Shadowed(path)) return target().OpenCreatingLength(path);
  // No file is made here: one that is missing cannot be opened.
  if (!Find(path)) throw FileError(path, FailureReason::kCannotWrite);
  return FileAt(path, FailureReason::kMissing).bytes.size();
}

std::string ShadowFileSystem::ReadFile(const std::wstring& path) {
  if (!Shadowed(path)) return target().ReadFile(path);
  return FileAt(path, FailureReason::kMissing).bytes;
}

std::unique_ptr<WritableFile> ShadowFileSystem::OpenForWriting(const std::wstring& path) {
  RequireBelow(path, FailureReason::kCannotWrite);
  return target().OpenForWriting(path);
}

std::unique_ptr<WritableFile> ShadowFileSystem::OpenForAppend(const std::wstring& path) {
  RequireBelow(path, FailureReason::kCannotWrite);
  return target().OpenForAppend(path);
}

std::optional<std::uint64_t> ShadowFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  RequireBelow(to, FailureReason::kCannotWrite);
  if (!Shadowed(from)) return target().CopyFile(from, to);
  const std::string& bytes = FileAt(from, FailureReason::kMissing).bytes;
  auto file = target().OpenForWriting(to);
  file->Append(bytes);
  file->Close();
  return bytes.size();
}

void ShadowFileSystem::DeleteFile(const std::wstring& path) {
  RequireBelow(path, FailureReason::kCannotWrite);
  target().DeleteFile(path);
}

void ShadowFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  RequireBelow(from, FailureReason::kCannotWrite);
  RequireBelow(to, FailureReason::kCannotWrite);
  target().RenameFile(from, to);
}

void ShadowFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  RequireBelow(from, FailureReason::kCannotWrite);
  RequireBelow(to, FailureReason::kCannotWrite);
  target().RenameReplacing(from, to);
}

void ShadowFileSystem::FlushFolder(const std::wstring& path) {
  // Flushing a shadowed folder does nothing, since nothing in it changes.
  if (!Shadowed(path)) target().FlushFolder(path);
}

void ShadowFileSystem::MakeFolder(const std::wstring& path) {
  if (!Shadowed(path)) return target().MakeFolder(path);
  const Held* held = Find(path);
  // Making a held folder again succeeds silently. Any other shadowed path throws.
  if (!held || held->kind != Held::Kind::kFolder) throw FileError(path, FailureReason::kCannotMakeFolder);
}

void ShadowFileSystem::RemoveFolder(const std::wstring& path) {
  RequireBelow(path, FailureReason::kCannotWrite);
  target().RemoveFolder(path);
}

std::vector<DirEntry> ShadowFileSystem::FindFiles(const std::wstring& pattern) {
  const std::wstring folder = FolderPart(pattern);
  const std::wstring name_pattern = FileNamePart(pattern);
  std::vector<DirEntry> found;
  if (!Shadowed(folder)) {
    for (auto& entry : target().FindFiles(pattern)) {
      // Entries below that are shadowed are dropped, so a held file or a kNothing entry hides the
      // disk's file of that name. When the folder itself is shadowed, only held entries are
      // listed.
      if (!Shadowed(folder + entry.name)) found.push_back(std::move(entry));
    }
  }
  const std::wstring folder_key = PathKey(folder);
  for (const auto& [key, held] : held_) {
    // The held entries taken are those whose parent key equals the pattern's folder key and whose
    // name matches the pattern.
    if (held.kind == Held::Kind::kNothing || PathKey(FolderPart(key)) != folder_key ||
        !MatchesPattern(held.name, name_pattern)) {
      continue;
    }
    FileAttributes attributes;
    attributes.directory = held.kind == Held::Kind::kFolder;
    found.push_back({held.name, attributes, std::nullopt});
  }
  return found;
}

bool ShadowFileSystem::SameFolder(const std::wstring& a, const std::wstring& b) {
  if (!Shadowed(a) && !Shadowed(b)) return target().SameFolder(a, b);
  const Held* held = Find(a);
  // Once either path is shadowed, the two match only when a is a held folder and both share one
  // key.
  return held && held->kind == Held::Kind::kFolder && PathKey(a) == PathKey(b);
}

std::vector<FolderId> ShadowFileSystem::FolderLineage(const std::wstring& path) {
  if (!Shadowed(path)) return target().FolderLineage(path);
  const Held* held = Find(path);
  if (!held || held->kind != Held::Kind::kFolder) return {};
  // No file number on disk is all ones, nor one less.
  const std::wstring key = PathKey(path);
  // The id pairs all-ones-minus-one with a hash of the key.
  std::vector<FolderId> lineage{{~std::uint64_t{0} - 1, std::hash<std::wstring>{}(key)}};
  // Recursion climbs while the parent is shadowed. It ends with the lineage from below, or with an
  // empty list if a shadowed parent is not a held folder.
  auto above = FolderLineage(FolderPart(key));
  lineage.insert(lineage.end(), above.begin(), above.end());
  return lineage;
}

std::unique_ptr<FileLock> ShadowFileSystem::TryLock(const std::wstring& path) {
  if (!Shadowed(path)) return target().TryLock(path);
  // FileAt is called only for its throws: kMissing when nothing is held, kCannotRead for a folder.
  FileAt(path, FailureReason::kMissing);
  return std::make_unique<NoLock>();
}

std::unique_ptr<FileLock> ShadowFileSystem::TryLockFolder(const std::wstring& path) {
  if (!Shadowed(path)) return target().TryLockFolder(path);
  const Held* held = Find(path);
  // Only a held folder can be locked as a folder; anything else shadowed fails as a write.
  if (!held || held->kind != Held::Kind::kFolder) throw FileError(path, FailureReason::kCannotWrite);
  return std::make_unique<NoLock>();
}

}  // namespace mobu
