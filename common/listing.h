#pragma once
// Taking paths apart and listing a folder.
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace mobu {

// The number of occurrences of each separator character in the text, summed.
long CountSeparators(const std::wstring& text, const std::wstring& separators);

// Writes the fields of the text between separator characters into the table
// from index 1 (k separators give k + 1 fields). The table grows as needed and
// never shrinks: entries above the last one written keep what they held.
void SplitFields(const std::wstring& text, const std::wstring& separators,
                 std::vector<std::wstring>& table);

// Entry 0 of the table holds a search pattern (a folder followed by a file
// pattern); writes the names of the plain files it matches from index 1, each
// without its folder and with blanks removed at both ends. Returns how many.
long ListFolderFiles(FileSystem& fs, std::vector<std::wstring>& table);

// Whether the folder listing counts an entry: plain files only, no folders and
// no hidden or system files.
bool IsListedFile(const FileAttributes& attributes);

}  // namespace mobu
