#include "platform/held_folder_file_system.h"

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

// A file open for writing whose failures name the path the caller gave.
class NamedFile : public WritableFile {
 public:
  NamedFile(std::unique_ptr<WritableFile> file, std::wstring asked, std::wstring given)
      : file_(std::move(file)), asked_(std::move(asked)), given_(std::move(given)) {}
  void Append(std::string_view bytes) override {
    Naming(asked_, given_, [&] { file_->Append(bytes); });
  }
  void Sync() override {
    Naming(asked_, given_, [&] { file_->Sync(); });
  }
  void Close() override {
    Naming(asked_, given_, [&] { file_->Close(); });
  }

 private:
  std::unique_ptr<WritableFile> file_;
  std::wstring asked_;
  std::wstring given_;
};

std::unique_ptr<WritableFile> NamedAs(std::unique_ptr<WritableFile> file, const std::wstring& asked,
                                      const std::wstring& given) {
  if (asked == given) return file;
  return std::make_unique<NamedFile>(std::move(file), asked, given);
}

}  // namespace

void HeldFolderFileSystem::Hold(const std::wstring& folder) {
  LetGo();
  std::map<std::wstring, DirEntry> entries;
  for (auto& entry : target().FindFiles(folder + L"*.*")) {
    entries.emplace(PathKey(entry.name), std::move(entry));
  }
  exact_folder_ = target().ExactFolder(folder);
  // A file system that finds every spelling of a name by itself is asked
  // for each file as the caller spells it.
  spelled_as_asked_ = exact_folder_ == folder;
  entries_ = std::move(entries);
  folder_key_ = PathKey(folder);
}

void HeldFolderFileSystem::LetGo() {
  folder_key_.reset();
  entries_.clear();
  exact_folder_.clear();
}

std::optional<HeldFolderFileSystem::Known> HeldFolderFileSystem::KnownOf(const std::wstring& path) const {
  if (!folder_key_) return std::nullopt;
  const std::wstring name = FileNamePart(path);
  if (!PlainName(name) || PathKey(FolderPart(path)) != *folder_key_) return std::nullopt;
  Known known;
  known.key = PathKey(name);
  auto found = entries_.find(known.key);
  if (found != entries_.end()) known.entry = &found->second;
  // A name the disk spells otherwise, or one of a folder's own files that
  // is not UTF-8, is asked for as given.
  const std::wstring& spelled = known.entry ? known.entry->name : name;
  known.exact = !spelled_as_asked_ && PlainName(spelled) ? exact_folder_ + spelled : path;
  return known;
}

std::wstring HeldFolderFileSystem::Asked(const std::wstring& path) const {
  auto known = KnownOf(path);
  return known ? known->exact : path;
}

void HeldFolderFileSystem::Made(const std::wstring& path, bool directory) {
  auto known = KnownOf(path);
  if (!known || known->entry) return;
  DirEntry entry;
  entry.name = FileNamePart(path);
  entry.attributes.directory = directory;
  entries_.emplace(known->key, std::move(entry));
}

void HeldFolderFileSystem::Gone(const std::wstring& path) {
  if (auto known = KnownOf(path)) entries_.erase(known->key);
}

void HeldFolderFileSystem::Renamed(const std::wstring& from, const std::wstring& to) {
  auto source = KnownOf(from);
  auto moved_to = KnownOf(to);
  std::optional<DirEntry> moved;
  if (source) {
    if (source->entry) moved = *source->entry;
    entries_.erase(source->key);
  }
  if (!moved_to) return;
  // A name that an entry had keeps that entry's spelling, unless only its
  // letter case changed: then, as a new name, it is spelled as written.
  if ((source && source->key == moved_to->key) || !entries_.count(moved_to->key)) {
    if (!moved) {
      // Come from another folder: what it is, is asked once.
      auto attributes = target().Attributes(moved_to->exact);
      if (!attributes) return;
      moved = DirEntry{std::wstring(), *attributes};
    }
    moved->name = FileNamePart(to);
    entries_[moved_to->key] = std::move(*moved);
  }
}

std::optional<FileAttributes> HeldFolderFileSystem::Attributes(const std::wstring& path) {
  if (auto known = KnownOf(path)) {
    if (!known->entry) return std::nullopt;
    return known->entry->attributes;
  }
  return target().Attributes(path);
}

std::optional<std::uint64_t> HeldFolderFileSystem::FileLength(const std::wstring& path) {
  auto known = KnownOf(path);
  if (known && (!known->entry || known->entry->attributes.directory)) return std::nullopt;
  const std::wstring asked = known ? known->exact : path;
  return Naming(asked, path, [&] { return target().FileLength(asked); });
}

std::optional<FileStamp> HeldFolderFileSystem::Stamp(const std::wstring& path) {
  auto known = KnownOf(path);
  if (known && (!known->entry || known->entry->attributes.directory)) return std::nullopt;
  const std::wstring asked = known ? known->exact : path;
  return Naming(asked, path, [&] { return target().Stamp(asked); });
}

std::uint64_t HeldFolderFileSystem::OpenCreatingLength(const std::wstring& path) {
  const std::wstring asked = Asked(path);
  const std::uint64_t length = Naming(asked, path, [&] { return target().OpenCreatingLength(asked); });
  Made(path);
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
  return NamedAs(std::move(file), asked, path);
}

std::unique_ptr<WritableFile> HeldFolderFileSystem::OpenForAppend(const std::wstring& path) {
  const std::wstring asked = Asked(path);
  auto file = Naming(asked, path, [&] { return target().OpenForAppend(asked); });
  Made(path);
  return NamedAs(std::move(file), asked, path);
}

void HeldFolderFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  auto source = KnownOf(from);
  if (source && !source->entry) throw FileError(from, FailureReason::kMissing);
  const std::wstring asked_from = source ? source->exact : from;
  const std::wstring asked_to = Asked(to);
  Naming(asked_to, to, [&] { Naming(asked_from, from, [&] { target().CopyFile(asked_from, asked_to); }); });
  Made(to);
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
