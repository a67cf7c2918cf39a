#pragma once
// The five file and string functions that the converter has always taken from
// a small utility library, as a module of its own.
#include <string>

#include "platform/file_system.h"

namespace mobu {

// The Windows system directory, without a trailing "\".
std::wstring SysDir(FileSystem& fs);
// The text without blanks at either end.
std::wstring QPRTrim(const std::wstring& text);
// How often the pattern occurs in the text, counted in characters.
long InCount(const std::wstring& text, const std::wstring& pattern);
// The size of a file in bytes; 0 for a missing file, which is not created.
long FileSize(FileSystem& fs, const std::wstring& path);
// The number of plain files (no folders, hidden or system files) that match
// a pattern such as "D:\GANBAN\*.*".
long FCount(FileSystem& fs, const std::wstring& pattern);

}  // namespace mobu
