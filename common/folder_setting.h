#pragma once
#include <string>

namespace mobu {

// The folder named on line 2 of a settings file in the Windows system
// directory (its first field, blanks at both ends removed); empty text when
// the file is missing, empty or has no second line. Never creates the file.
// A file that exists but cannot be read throws FileError.
std::wstring ReadFolderSetting(const std::wstring& file_name);

}  // namespace mobu
