#pragma once
#include <string>

#include "platform/file_system.h"

namespace mobu {

// The folder named on line 2 of a settings file in the Windows system
// directory (its first field, blanks at both ends removed); empty text when
// the file is missing, empty or has no second line. Never creates the file.
// A file that exists but cannot be read throws FileError.
std::wstring ReadFolderSetting(FileSystem& fs, const std::wstring& file_name);

// The PATDAT folder as the start-up reads it from Patdat32.ini: empty text
// when none is set, and also when the file cannot be read, since the
// start-up goes on whatever fails and then reports that no folder is set.
std::wstring ReadPatdatSetting(FileSystem& fs);

}  // namespace mobu
