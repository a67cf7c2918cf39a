#include "batch/borings.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "common/messages.h"
#include "common/strings.h"
#include "import/boring_xml.h"
#include "import/imported_run.h"

namespace mobu {
namespace {

// The files of a boring folder that give it data, as the conversion reads
// them.
const wchar_t* const kBoringFiles[] = {
    L"D10A.TXT", L"D10B.TXT", L"G10.TXT",  L"D11.TXT",  L"D20.TXT",  L"D12.TXT",  L"D30.TXT",
    L"G50.TXT",  L"D70.TXT",  L"D80.TXT",  L"G90.TXT",  L"D60.TXT",  L"CNT.TXT",  L"TITL1.TXT",
    L"TITL2.TXT", L"G30.TXT", L"G31.TXT",  L"G32.TXT",  L"G33.TXT",  L"G34.TXT",  L"G35.TXT",
    L"G41.TXT",  L"G41A.txt", L"G41B.txt", L"G72.TXT",  L"N3.TXT",   L"N3_1.txt", L"N11.TXT",
    L"N13.TXT",  L"N5.TXT",   L"N5.hed",   L"N5.hd2",   L"N12.TXT",  L"D40.txt",  L"G40.txt",
};

bool IsBoringFile(const std::wstring& name) {
  // Every file of an archive is asked about: the names' keys are made once.
  static const std::set<std::wstring> keys = [] {
    std::set<std::wstring> made;
    for (const wchar_t* file : kBoringFiles) made.insert(PathKey(file));
    return made;
  }();
  return keys.count(PathKey(name)) > 0;
}

std::wstring FoldedName(const std::wstring& name) { return PathKey(name).substr(1); }

// A boring the walk found, or a folder it reports with the reason why it
// could not be walked.
struct Found {
  std::wstring path;
  std::wstring refusal;  // empty for a boring
  bool exchange_file = false;
};

// The walk of an archive: each folder entered once, known by what it is on
// disk, so that no link or loop brings it back.
struct ArchiveWalk {
  FileSystem& fs;
  FolderId root;
  std::set<FolderId> entered;
  std::vector<Found> found;
  std::vector<PassedBy> passed_by;
};

bool Contains(const std::vector<FolderId>& lineage, const FolderId& id) {
  return std::find(lineage.begin(), lineage.end(), id) != lineage.end();
}

// Why a folder listed under this name cannot be reached by it, or nothing.
// Windows drops trailing dots and blanks from a name it is given; a name the
// POSIX backend could not decode reads with U+FFFD in it.
bool IsConvertibleName(const std::wstring& name) {
  return IsValidWindowsName(name) && name.find(L'\xFFFD') == std::wstring::npos;
}

std::optional<std::wstring> UnreachableName(const std::wstring& name) {
  if (WindowsTrimmed(name).size() != name.size()) return kTrimmedFolderNameMessage;
  if (!IsConvertibleName(name)) return kUnconvertibleFolderNameMessage;
  return std::nullopt;
}

void WalkFolder(ArchiveWalk& walk, const std::wstring& folder, const FolderId& id);

// Why a file named "*.xml" is no boring; nothing when it is one, or when it
// cannot be read (its run tells why).
std::optional<std::wstring> NotBoring(FileSystem& fs, const std::wstring& file) {
  std::string bytes;
  try {
    bytes = fs.ReadFile(file);
  } catch (const FileError&) {
    return std::nullopt;
  }
  return NotBoringReason(bytes);
}

// A boring exchange file, reported when its name cannot reach it (a name
// ending in ".xml" has no trailing dot or blank for Windows to drop); a file
// of another kind of XML is passed by.
void TakeExchangeFile(ArchiveWalk& walk, const std::wstring& file, const std::wstring& name) {
  if (!IsConvertibleName(name)) {
    walk.found.push_back({file, kUnconvertibleFileNameMessage + file, true});
  } else if (auto reason = NotBoring(walk.fs, file)) {
    walk.passed_by.push_back({file, std::move(*reason)});
  } else {
    walk.found.push_back({file, L"", true});
  }
}

// A folder listed in another (`above`): walked when it lies there on disk;
// its target left to its own path when it is a link within the archive;
// reported when it cannot be reached, or leads out of the archive.
void WalkInto(ArchiveWalk& walk, const std::wstring& folder, const std::wstring& name,
              const FolderId& above) {
  if (auto why = UnreachableName(name)) {
    walk.found.push_back({folder, *why + folder});
    return;
  }
  std::vector<FolderId> lineage;
  try {
    lineage = walk.fs.FolderLineage(folder);
  } catch (const FileError&) {
  }
  if (lineage.empty()) {
    walk.found.push_back({folder, kUnreadableFolderMessage + folder});
  } else if (!Contains(lineage, walk.root)) {
    walk.found.push_back({folder, kLinkOutOfArchiveMessage + folder});
  } else if (lineage.size() > 1 && lineage[1] == above) {
    WalkFolder(walk, folder, lineage.front());
  }
}

// A boring folder is taken, any other searched further. Folders that are
// both hidden and system (the system's own, such as a drive's recycle bin)
// hold no borings and are not searched.
void WalkFolder(ArchiveWalk& walk, const std::wstring& folder, const FolderId& id) {
  if (!walk.entered.insert(id).second) return;
  std::vector<DirEntry> entries;
  try {
    entries = walk.fs.FindFiles(folder + L"\\*.*");
    if (HoldsBoringFiles(walk.fs, folder, entries)) {
      walk.found.push_back({folder, L""});
      return;
    }
  } catch (const FileError&) {
    walk.found.push_back({folder, kUnreadableFolderMessage + folder});
    return;
  }
  for (const auto& entry : entries) {
    const FileAttributes& is = entry.attributes;
    if (!is.directory && IsXmlFileName(entry.name)) {
      TakeExchangeFile(walk, folder + L"\\" + entry.name, entry.name);
    } else if (is.directory && !(is.hidden && is.system)) {
      WalkInto(walk, folder + L"\\" + entry.name, entry.name, id);
    }
  }
}

// In the order of their paths' keys, each key made once (two folders may
// share one: they differ only in letter case, on a Linux disk).
template <typename Item, typename PathOf>
std::vector<Item> InPathOrder(std::vector<Item> items, PathOf path_of) {
  std::vector<std::pair<std::wstring, Item>> by_key;
  for (auto& item : items) by_key.emplace_back(PathKey(path_of(item)), std::move(item));
  std::stable_sort(by_key.begin(), by_key.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  items.clear();
  for (auto& [key, item] : by_key) items.push_back(std::move(item));
  return items;
}

std::wstring DestinationOf(const Found& boring, const std::wstring& source_root,
                           const std::wstring& destination_root) {
  std::vector<std::wstring> below = PathComponents(boring.path.substr(source_root.size()));
  if (boring.exchange_file) {
    below.back().resize(below.back().size() - 4);  // ".xml"
  } else if (!below.empty() && FoldedName(below.back()) == L"GANBAN") {
    below.pop_back();
  }
  std::wstring destination = destination_root;
  for (const auto& name : below) {
    if (destination.back() != L'\\') destination += L'\\';
    destination += name;
  }
  return destination;
}

}  // namespace

std::optional<std::wstring> NormalisedRoot(const std::wstring& text) {
  std::wstring path = TrimBlanks(text);
  if (path.size() < 2 || path[1] != L':' || !std::iswalpha(path[0])) return std::nullopt;
  if (path.size() > 2 && path[2] != L'\\') return std::nullopt;
  std::wstring root = path.substr(0, 2) + L"\\";
  for (const auto& name : PathComponents(path)) {
    if (root.back() != L'\\') root += L'\\';
    root += name;
  }
  return root;
}

bool HoldsBoringFiles(FileSystem& fs, const std::wstring& folder, const std::vector<DirEntry>& entries) {
  for (const auto& entry : entries) {
    if (entry.attributes.directory || !IsBoringFile(entry.name)) continue;
    // The listing's stamp tells the length where it has one.
    const std::uint64_t length =
        entry.stamp ? entry.stamp->size : fs.FileLength(folder + L"\\" + entry.name).value_or(0);
    if (length > 0) return true;
  }
  return false;
}

bool IsInside(const std::wstring& folder, const std::wstring& other) {
  const std::wstring key = PathKey(folder);
  const std::wstring outer = PathKey(other);
  return key == outer || key.rfind(outer + L"\\", 0) == 0;
}

bool LiesInside(FileSystem& fs, const std::wstring& folder, const std::wstring& other) {
  const std::vector<FolderId> outer = fs.FolderLineage(other);
  if (outer.empty()) return false;
  // A folder still to be made lies where its nearest existing folder lies.
  for (std::wstring path = folder;;) {
    const std::vector<FolderId> lineage = fs.FolderLineage(path);
    if (!lineage.empty()) return Contains(lineage, outer.front());
    const std::vector<std::wstring> names = PathComponents(path);
    if (names.empty()) return false;
    path = FolderPart(path.back() == L'\\' ? path.substr(0, path.size() - 1) : path);
  }
}

std::vector<Boring> FindBorings(FileSystem& fs, const std::wstring& source_root,
                                const std::wstring& destination_root) {
  return WalkArchive(fs, source_root, destination_root).borings;
}

ArchiveContents WalkArchive(FileSystem& fs, const std::wstring& source_root,
                            const std::wstring& destination_root) {
  // A drive root gives its folders without a doubled "\".
  const std::wstring start =
      source_root.back() == L'\\' ? source_root.substr(0, source_root.size() - 1) : source_root;
  std::vector<FolderId> lineage;
  try {
    lineage = fs.FolderLineage(source_root);
  } catch (const FileError&) {
    return {{Boring{start, destination_root, kUnreadableFolderMessage + start}}, {}};
  }
  if (lineage.empty()) return {};
  ArchiveWalk walk{fs, lineage.front(), {}, {}, {}};
  WalkFolder(walk, start, lineage.front());
  ArchiveContents contents;
  contents.passed_by =
      InPathOrder(std::move(walk.passed_by), [](const PassedBy& file) { return file.source; });
  std::vector<Boring>& borings = contents.borings;
  std::map<std::wstring, std::vector<std::size_t>> by_destination;
  for (auto& found : InPathOrder(std::move(walk.found), [](const Found& found) { return found.path; })) {
    Boring boring{found.path, DestinationOf(found, start, destination_root),
                  std::move(found.refusal), found.exchange_file};
    if (boring.refusal.empty()) by_destination[PathKey(boring.destination)].push_back(borings.size());
    borings.push_back(std::move(boring));
  }
  for (const auto& [key, indexes] : by_destination) {
    if (indexes.size() < 2) continue;
    for (std::size_t index : indexes) {
      borings[index].refusal = kSameDestinationMessage + borings[index].destination;
    }
  }
  return contents;
}

namespace {

// Asked of the drive's root rather than of the list of drives, which a
// long-running Wine server does not refresh.
bool IsDrive(FileSystem& fs, wchar_t letter) {
  try {
    const auto root = fs.Attributes(std::wstring{letter, L':', L'\\'});
    return root && root->directory;
  } catch (const FileError&) {
    return true;  // there, but not ready: the walk tells what it cannot read
  }
}

// Whether the destination root lies inside the source root, by its spelling
// or on disk; when the system cannot tell, it is taken to.
bool DestinationInside(FileSystem& fs, const std::wstring& destination_root,
                       const std::wstring& source_root) {
  try {
    return IsInside(destination_root, source_root) || LiesInside(fs, destination_root, source_root);
  } catch (const FileError&) {
    return true;
  }
}

}  // namespace

BatchPlan PlanBatch(FileSystem& fs, const std::wstring& source_text, const std::wstring& destination_text) {
  BatchPlan plan;
  const std::optional<std::wstring> source_root = NormalisedRoot(source_text);
  const std::optional<std::wstring> destination_root = NormalisedRoot(destination_text);
  if (!source_root || !IsDrive(fs, (*source_root)[0])) {
    plan.refusal = kBadPathMessage + L" " + source_text;
  } else if (!destination_root || !IsDrive(fs, (*destination_root)[0])) {
    plan.refusal = kBadPathMessage + L" " + destination_text;
  } else if (DestinationInside(fs, *destination_root, *source_root)) {
    plan.refusal = kDestinationInsideSourceMessage;
  } else {
    plan.source_root = *source_root;
    ArchiveContents contents = WalkArchive(fs, *source_root, *destination_root);
    plan.borings = std::move(contents.borings);
    plan.passed_by = std::move(contents.passed_by);
    if (plan.borings.empty()) plan.refusal = kNoBoringMessage + L" " + *source_root;
  }
  return plan;
}

}  // namespace mobu
