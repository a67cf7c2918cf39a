#include "batch/borings.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "common/messages.h"
#include "common/strings.h"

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

// Walks the folder: a boring folder is taken, any other searched further. A
// folder that cannot be read (a system folder of a drive's root) holds no
// boring that could be converted.
void CollectBorings(FileSystem& fs, const std::wstring& folder, std::vector<std::wstring>& found) {
  try {
    if (IsBoringFolder(fs, folder)) {
      found.push_back(folder);
      return;
    }
    for (const auto& entry : fs.FindFiles(folder + L"\\*.*")) {
      if (entry.attributes.directory) CollectBorings(fs, folder + L"\\" + entry.name, found);
    }
  } catch (const FileError&) {
  }
}

std::wstring DestinationOf(const std::wstring& boring, const std::wstring& source_root,
                           const std::wstring& destination_root) {
  std::vector<std::wstring> below = PathComponents(boring.substr(source_root.size()));
  if (!below.empty() && FoldedName(below.back()) == L"GANBAN") below.pop_back();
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

bool IsBoringFolder(FileSystem& fs, const std::wstring& folder) {
  for (const auto& entry : fs.FindFiles(folder + L"\\*.*")) {
    if (entry.attributes.directory || !IsBoringFile(entry.name)) continue;
    if (fs.FileLength(folder + L"\\" + entry.name).value_or(0) > 0) return true;
  }
  return false;
}

bool IsInside(const std::wstring& folder, const std::wstring& other) {
  const std::wstring key = PathKey(folder);
  const std::wstring outer = PathKey(other);
  return key == outer || key.rfind(outer + L"\\", 0) == 0;
}

std::vector<Boring> FindBorings(FileSystem& fs, const std::wstring& source_root,
                                const std::wstring& destination_root) {
  std::vector<std::wstring> folders;
  // A drive root gives its folders without a doubled "\".
  const std::wstring start =
      source_root.back() == L'\\' ? source_root.substr(0, source_root.size() - 1) : source_root;
  CollectBorings(fs, start, folders);
  // In the order of their paths' keys, each key made once (two folders may
  // share one: they differ only in letter case, on a Linux disk).
  std::vector<std::pair<std::wstring, std::wstring>> by_key;
  for (auto& folder : folders) by_key.emplace_back(PathKey(folder), std::move(folder));
  std::stable_sort(by_key.begin(), by_key.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Boring> borings;
  std::map<std::wstring, std::vector<std::size_t>> by_destination;
  for (const auto& [key, folder] : by_key) {
    Boring boring{folder, DestinationOf(folder, start, destination_root)};
    by_destination[PathKey(boring.destination)].push_back(borings.size());
    borings.push_back(std::move(boring));
  }
  for (const auto& [key, indexes] : by_destination) {
    if (indexes.size() < 2) continue;
    for (std::size_t index : indexes) borings[index].clashes = true;
  }
  return borings;
}

BatchPlan PlanBatch(FileSystem& fs, const std::wstring& source_text, const std::wstring& destination_text) {
  BatchPlan plan;
  const std::optional<std::wstring> source_root = NormalisedRoot(source_text);
  const std::optional<std::wstring> destination_root = NormalisedRoot(destination_text);
  if (!source_root) {
    plan.refusal = kBadPathMessage + L" " + source_text;
  } else if (!destination_root) {
    plan.refusal = kBadPathMessage + L" " + destination_text;
  } else if (IsInside(*destination_root, *source_root)) {
    plan.refusal = kDestinationInsideSourceMessage;
  } else {
    plan.source_root = *source_root;
    plan.borings = FindBorings(fs, *source_root, *destination_root);
    if (plan.borings.empty()) plan.refusal = kNoBoringMessage + L" " + *source_root;
  }
  return plan;
}

}  // namespace mobu
