#pragma once
// A file written whole or not at all, as SQLite and LevelDB put a new file in
// place: written beside its place under another name, then renamed over it.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace mobu {

// A name for a work file beside a file, which no other writer picks: the
// file's own name, a random number and ".tmp".
std::wstring WorkFileBeside(const std::wstring& path);

// Writes a file whole: into a work file beside it, made to reach the disk,
// then renamed over the file in one step, so that the file is the old one or
// the new one and never part of either, even when the process is killed. A
// write that fails leaves no work file and the old file as it was; the
// FileError names the file.
void WriteFileWhole(FileSystem& fs, const std::wstring& path, std::string_view bytes);

}  // namespace mobu
