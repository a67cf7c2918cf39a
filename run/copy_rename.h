#pragma once
#include "common/conversion_run.h"

namespace mobu {

// Copies every plain file of the source folder (no folders, hidden or system
// files) into the destination folder, replacing files of the same name.
void CopySourceFiles(ConversionRun& run);

// Gives nine of the copied files the names the later steps expect, replacing
// the files that held those names.
void RenameSourceFiles(ConversionRun& run);

}  // namespace mobu
