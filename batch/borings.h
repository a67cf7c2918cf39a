#pragma once
// The boring folders of an archive, and the folder each is converted into.
#include <optional>
#include <string>
#include <vector>

#include "common/passed_by.h"
#include "platform/file_system.h"

namespace mobu {

struct Boring {
  // The folder, as a user would type it (no "\" at the end), or the boring
  // exchange file.
  std::wstring source;
  std::wstring destination;  // likewise
  // Why the folder is reported instead of converted (another boring goes to
  // the same destination; the walk could not read it or reach it by its
  // name; a link out of the archive), the folder named; empty when it is
  // converted.
  std::wstring refusal;
  bool exchange_file = false;  // the source is a boring exchange file
};

// A root folder as typed (blanks around it, a "\" at the end, doubled "\"
// allowed): its plain form, or nothing when it does not begin with a drive
// letter, a colon and "\".
std::optional<std::wstring> NormalisedRoot(const std::wstring& text);

// Whether a folder, of the entries listed, holds at least one non-empty file
// of the names a boring folder's data has (the source base folder's own
// files do not count).
bool HoldsBoringFiles(FileSystem& fs, const std::wstring& folder, const std::vector<DirEntry>& entries);

// What the walk of an archive found.
struct ArchiveContents {
  std::vector<Boring> borings;
  // The files named "*.xml" that are no borings, in the order of their paths.
  std::vector<PassedBy> passed_by;
};

// Every boring folder at or below the source root, and every boring
// exchange file (named "*.xml") in the folders searched, in the order of
// their paths (letter case aside), each with its destination: the
// destination root followed by the path below the source root, a last
// folder named GANBAN left out, a file's extension left out. Folders below a
// boring folder are not searched. Each
// folder is entered once, whatever path reaches it; a link is not followed
// (its target is walked by its own path when it lies in the archive).
// Folders that cannot be walked come among the borings, refused, and so do
// links out of the archive. Nothing when the source root is no folder.
// Each "*.xml" file is read as far as its root element: one whose root is
// another than a boring's is passed by (NotBoringReason); one that cannot
// be read that far is a boring, which its run refuses.
ArchiveContents WalkArchive(FileSystem& fs, const std::wstring& source_root,
                            const std::wstring& destination_root);
// The borings alone.
std::vector<Boring> FindBorings(FileSystem& fs, const std::wstring& source_root,
                                const std::wstring& destination_root);

// Whether a folder is the other or lies inside it (both normalised roots),
// by their spelling.
bool IsInside(const std::wstring& folder, const std::wstring& other);
// Whether a folder, or the nearest folder above it that exists, is the other
// or lies inside it on disk, however either is spelled (drive letters for
// one folder, links, letter case). False when the other is no folder.
bool LiesInside(FileSystem& fs, const std::wstring& folder, const std::wstring& other);

// A batch asked for with the two root folders as typed: the borings it
// converts, or the message why it converts none.
struct BatchPlan {
  std::wstring source_root;  // normalised
  std::vector<Boring> borings;
  std::vector<PassedBy> passed_by;  // also when no boring was found
  std::wstring refusal;  // empty: the batch goes ahead
};
BatchPlan PlanBatch(FileSystem& fs, const std::wstring& source_text, const std::wstring& destination_text);

}  // namespace mobu
