#pragma once
#include <optional>
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Copies every plain file of the source folder (no folders, hidden or system
// files) into the destination folder, replacing files of the same name.
void CopySourceFiles(ConversionRun& run);

// Gives nine of the copied files the names the later steps expect, replacing
// the files that held those names.
void RenameSourceFiles(ConversionRun& run);

// The name in the source folder of a file of the destination folder that
// the renaming step of this run made (G50.TXT for N7.TXT); nothing for any
// other file, one an earlier conversion left included.
std::optional<std::wstring> RenamedFrom(const ConversionRun& run, const std::wstring& name);

}  // namespace mobu
