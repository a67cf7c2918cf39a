#pragma once
#include <string>

namespace mobu {

// Copies every plain file of the source folder (no folders, hidden or system
// files) into the destination folder, replacing files of the same name.
void CopySourceFiles(const std::wstring& source_path, const std::wstring& destination_path);

// Gives nine of the copied files the names the later steps expect, replacing
// the files that held those names.
void RenameSourceFiles(const std::wstring& destination_path);

}  // namespace mobu
