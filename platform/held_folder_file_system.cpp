#include "platform/held_folder_file_system.h"

#include <set>
#include <string_view>
#include <utility>

namespace mobu {
namespace {

// A name that the held folder's entries may have, as it stands: not a path,
// nothing that Windows would trim or refuse.
bool PlainName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && WindowsTrimmed(name) == name &&
         IsValidWindowsName(name) && name.find_first_of(L"\\/") == std::wstring::npos;
}

// A call on the exact path of a file, its FileError naming the path the
// caller gave instead.
template <typename Call>
auto Naming(const std::wstring& asked, const std::wstring& given, Call call) {
  try {
    return call();
  } catch (const FileError& error) {
    if (error.path() != asked) throw;
    throw FileError(given, error.reason(), error.record());
  }
}

}  // namespace

// A file open for writing through the held file system: its failures name
// the path the caller gave; while it is open its path is among those being
// written, and when it goes it leaves the length it wrote the file to, when
// that is known and every write was whole.
class HeldFolderFileSystem::HeldFile : public WritableFile {
 public:
  HeldFile(std::unique_ptr<WritableFile> file, std::wstring asked, std::wstring given,
           std::shared_ptr<Writes> writes, std::optional<std::uint64_t> length)
      : file_(std::move(file)),
        asked_(std::move(asked)),
        given_(std::move(given)),
        writes_(std::move(writes)),
        open_(writes_->open.insert(PathKey(given_))),
        length_(length) {}
  ~HeldFile() override {
    const std::wstring key = *open_;
    writes_->open.erase(open_);
    if (length_ && !writes_->open.count(key)) {
      writes_->left[key] = *length_;
    } else {
      writes_->left.erase(key);
    }
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  void Append(std::string_view bytes) override {
    Whole([&] { file_->Append(bytes); });
    if (length_) *length_ += bytes.size();
  }
  void Sync() override {
    Whole([&] { file_->Sync(); });
  }
  void Close() override {
    Whole([&] { file_->Close(); });
  }

 private:
  // A call that failed leaves the file's length unknown.
  template <typename Call>
  void Whole(Call call) {
    try {
      Naming(asked_, given_, call);
    } catch (...) {
      length_.reset();
      throw;
    }
  }

  std::unique_ptr<WritableFile> file_;
  std::wstring asked_;
  std::wstring given_;
  std::shared_ptr<Writes> writes_;
  std::multiset<std::wstring>::iterator open_;
  std::optional<std::uint64_t> length_;
};

void HeldFolderFileSystem::Hold(const std::wstring& folder) {
  LetGo();
  std::map<std::wstring, Entry> entries;
  for (auto& found : target().FindFiles(folder + L"*.*")) {
    // A file still open for writing changes after the listing saw it.
    if (writes_->open.count(PathKey(folder + found.name))) found.stamp.reset();
    std::wstring key = PathKey(found.name);
    entries.emplace(std::move(key), Entry{std::move(found), std::nullopt});
  }
  exact_folder_ = target().ExactFolder(folder);
  // A file system that finds every spelling of a name by itself is asked
  // for each file as the caller spells it.
  spelled_as_asked_ = exact_folder_ == folder;
  entries_ = std::move(entries);
  folder_key_ = PathKey(folder);
  // Lengths left while the folder was not held may be out of date.
  writes_->left.clear();
}

void HeldFolderFileSystem::LetGo() {
  folder_key_.reset();
  entries_.clear();
  exact_folder_.clear();
}

std::optional<HeldFolderFileSystem::Known> HeldFolderFileSystem::KnownOf(const std::wstring& path) {
  if (!folder_key_) return std::nullopt;
  const std::wstring name = FileNamePart(path);
  if (!PlainName(name) || PathKey(FolderPart(path)) != *folder_key_) return std::nullopt;
  Known known;
  known.key = PathKey(name);
  auto found = entries_.find(known.key);
  if (found != entries_.end()) known.entry = &found->second;
  // A name the disk spells otherwise, or one of a folder's own files that
  // is not UTF-8, is asked for as given.
  const std::wstring& spelled = known.entry ? known.entry->dir.name : name;
  known.exact = !spelled_as_asked_ && PlainName(spelled) ? exact_folder_ + spelled : path;
  return known;
}

HeldFolderFileSystem::Entry* HeldFolderFileSystem::Steady(const std::optional<Known>& known,
                                                          const std::wstring& path) {
  if (!known || !known->entry || known->entry->dir.attributes.directory) return nullptr;
  const std::wstring key = PathKey(path);
  if (writes_->open.count(key)) return nullptr;
  if (auto left = writes_->left.find(key); left != writes_->left.end()) {
    known->entry->dir.stamp.reset();
    known->entry->length = left->second;
    writes_->left.erase(left);
  }
  return known->entry;
}

std::wstring HeldFolderFileSystem::Asked(const std::wstring& path) {
  auto known = KnownOf(path);
  return known ? known->exact : path;
}

void HeldFolderFileSystem::Made(const std::wstring& path, bool directory) {
  writes_->left.erase(PathKey(path));
  auto known = KnownOf(path);
  if (!known) return;
  if (known->entry) {
    known->entry->dir.stamp.reset();
    known->entry->length.reset();
    return;
  }
  Entry entry;
  entry.dir.name = FileNamePart(path);
  entry.dir.attributes.directory = directory;
  entries_.emplace(known->key, std::move(entry));
}

void HeldFolderFileSystem::Gone(const std::wstring& path) {
  writes_->left.erase(PathKey(path));
  if (auto known = KnownOf(path)) entries_.erase(known->key);
}

void HeldFolderFileSystem::Renamed(const std::wstring& from, const std::wstring& to) {
  auto source = KnownOf(from);
  Steady(source, from);  // the length a write left goes with the file
  writes_->left.erase(PathKey(from));
  writes_->left.erase(PathKey(to));
  auto moved_to = KnownOf(to);
  std::optional<Entry> moved;
  if (source) {
    if (source->entry) moved = *source->entry;
    entries_.erase(source->key);
  }
  if (!moved_to) return;
  // A name that an entry had keeps that entry's spelling, unless only its
  // letter case changed: then, as a new name, it is spelled as written.
  auto replaced = entries_.find(moved_to->key);
  const bool respelled = source && source->key == moved_to->key;
  std::wstring name = replaced != entries_.end() && !respelled ? replaced->second.dir.name : FileNamePart(to);
  if (!moved) {
    // Come from another folder: what it is, is asked once.
    auto attributes = target().Attributes(moved_to->exact);
    if (!attributes) {
      entries_.erase(moved_to->key);
      return;
    }
    moved = Entry{DirEntry{std::wstring(), *attributes, std::nullopt}, std::nullopt};
  }
  // The file keeps its stamp when renamed, also over another file.
  moved->dir.name = std::move(name);
  entries_[moved_to->key] = std::move(*moved);
}

std::unique_ptr<WritableFile> HeldFolderFileSystem::Writing(std::unique_ptr<WritableFile> file,
                                                            const std::wstring& asked, const std::wstring& given,
                                                            std::optional<std::uint64_t> length) {
  return std::make_unique<HeldFile>(std::move(file), asked, given, writes_, length);
}

std::optional<FileAttributes> HeldFolderFileSystem::Attributes(const std::wstring& path) {
  if (auto known = KnownOf(path)) {
    if (!known->entry) return std::nullopt;
    return known->entry->dir.attributes;
  }
  return target().Attributes(path);
}

std::optional<std::uint64_t> HeldFolderFileSystem::FileLength(const std::wstring& path) {
  auto known = KnownOf(path);
  if (known && (!known->entry || known->entry->dir.attributes.directory)) return std::nullopt;
  Entry* steady = Steady(known, path);
  if (steady && steady->KnownLength()) return steady->KnownLength();
  const std::wstring asked = known ? known->exact : path;
  auto length = Naming(asked, path, [&] { return target().FileLength(asked); });
  if (steady) steady->length = length;
  return length;
}

std::optional<FileStamp> HeldFolderFileSystem::Stamp(const std::wstring& path) {
  auto known = KnownOf(path);
  if (known && (!known->entry || known->entry->dir.attributes.directory)) return std::nullopt;
  Entry* steady = Steady(known, path);
  if (steady && steady->dir.stamp) return steady->dir.stamp;
  const std::wstring asked = known ? known->exact : path;
  auto stamp = Naming(asked, path, [&] { return target().Stamp(asked); });
  if (steady) steady->dir.stamp = stamp;
  return stamp;
}

// An existing file whose length is known is only measured, without a call:
// the open would change nothing in it.
std::uint64_t HeldFolderFileSystem::OpenCreatingLength(const std::wstring& path) {
  if (Entry* steady = Steady(KnownOf(path), path); steady && steady->KnownLength()) {
    return *steady->KnownLength();
  }
  const std::wstring asked = Asked(path);
  const std::uint64_t length = Naming(asked, path, [&] { return target().OpenCreatingLength(asked); });
  Made(path);
  if (Entry* steady = Steady(KnownOf(path), path)) steady->length = length;
  return length;
}

std::string HeldFolderFileSystem::ReadFile(const std::wstring& path) {
  auto known = KnownOf(path);
  if (known && !known->entry) throw FileError(path, FailureReason::kMissing);
  const std::wstring asked = known ? known->exact : path;
  return Naming(asked, path, [&] { return target().ReadFile(asked); });
}

std::unique_ptr<WritableFile> HeldFolderFileSystem::OpenForWriting(const std::wstring& path) {
  const std::wstring asked = Asked(path);
  auto file = Naming(asked, path, [&] { return target().OpenForWriting(asked); });
  Made(path);
  return Writing(std::move(file), asked, path, 0);
}

std::unique_ptr<WritableFile> HeldFolderFileSystem::OpenForAppend(const std::wstring& path) {
  const std::wstring asked = Asked(path);
  // Appended to the length it has: none for a file made by the open.
  auto known = KnownOf(path);
  Entry* steady = Steady(known, path);
  std::optional<std::uint64_t> length;
  if (known && !known->entry) length = 0;
  if (steady) length = steady->KnownLength();
  auto file = Naming(asked, path, [&] { return target().OpenForAppend(asked); });
  Made(path);
  return Writing(std::move(file), asked, path, length);
}

std::optional<std::uint64_t> HeldFolderFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  auto source = KnownOf(from);
  if (source && !source->entry) throw FileError(from, FailureReason::kMissing);
  const std::wstring asked_from = source ? source->exact : from;
  const std::wstring asked_to = Asked(to);
  const auto length = Naming(asked_to, to, [&] {
    return Naming(asked_from, from, [&] { return target().CopyFile(asked_from, asked_to); });
  });
  Made(to);
  if (Entry* steady = Steady(KnownOf(to), to)) steady->length = length;
  return length;
}

void HeldFolderFileSystem::DeleteFile(const std::wstring& path) {
  const std::wstring asked = Asked(path);
  Naming(asked, path, [&] { target().DeleteFile(asked); });
  Gone(path);
}

void HeldFolderFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  const std::wstring asked_from = Asked(from);
  // A target that names an entry already goes as written: the rename may
  // change the letter case of its name.
  auto known_to = KnownOf(to);
  const std::wstring asked_to = known_to && !known_to->entry ? known_to->exact : to;
  Naming(asked_to, to, [&] { Naming(asked_from, from, [&] { target().RenameFile(asked_from, asked_to); }); });
  Renamed(from, to);
}

void HeldFolderFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  const std::wstring asked_from = Asked(from);
  auto known_to = KnownOf(to);
  const std::wstring asked_to = known_to && !known_to->entry ? known_to->exact : to;
  Naming(asked_to, to,
         [&] { Naming(asked_from, from, [&] { target().RenameReplacing(asked_from, asked_to); }); });
  Renamed(from, to);
}

void HeldFolderFileSystem::MakeFolder(const std::wstring& path) {
  target().MakeFolder(path);
  auto known = KnownOf(path);
  if (known && !known->entry) Made(path, true);
}

void HeldFolderFileSystem::RemoveFolder(const std::wstring& path) {
  target().RemoveFolder(path);
  Gone(path);
}

}  // namespace mobu
