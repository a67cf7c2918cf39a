#pragma once
// Taking paths apart and listing a folder.
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace mobu {

// The number of occurrences of each separator character in the text, summed.
long CountSeparators(const std::wstring& text, const std::wstring& separators);

// The fields of the text between separator characters: k separators give
// k + 1 fields.
std::vector<std::wstring> SplitFields(const std::wstring& text, const std::wstring& separators);

// Component `number` of a path split at every "\", numbered from 1 at the
// drive; empty where the path has fewer.
std::wstring PathComponent(const std::wstring& path, std::size_t number);

// The names of the plain files a search pattern (a folder followed by a file
// pattern) matches, each without its folder and with blanks removed at both
// ends.
std::vector<std::wstring> ListFolderFiles(FileSystem& fs, const std::wstring& pattern);

// Whether the folder listing counts an entry: plain files only, no folders and
// no hidden or system files.
bool IsListedFile(const FileAttributes& attributes);

}  // namespace mobu
