#pragma once
#include <string>

#include "common/prompter.h"
#include "platform/file_system.h"

namespace mobu {

// Whether a folder path typed or chosen by the user is usable; brings it into
// the form the run relies on (no blanks at the ends, a "\" after the drive's
// colon and at the end), as far as the check got also when it fails. Its drive
// must exist and be ready; the check changes nothing on the disk or in the
// process. Shows the drive-name message through the prompter when the path
// does not begin with a drive letter and colon.
bool CheckFolderPath(FileSystem& fs, std::wstring& path, Prompter& prompter);

// The base folder of a source folder, whose G10A.TXT and D12A.TXT add to the
// soil code tables: the first four components of its path, each followed by
// "\".
std::wstring SourceBaseFolder(const std::wstring& source_folder);

}  // namespace mobu
