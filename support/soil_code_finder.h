#pragma once
// The four-digit code of a soil name, from the name lists KISHITU.TXT and
// XKISHITU.TXT of the PATDAT folder, for a single lookup.
#include <string>

#include "platform/file_system.h"
#include "tables/kishitu_lists.h"

namespace mobu {

// The code of a name, from the lists of the PATDAT folder (ending with "\").
// number becomes the last field of a new entry. Whenever KISHITU.TXT grows,
// the marker PATADD.txt is left in the program's folder (when it can be
// made). Throws FileError when a list is missing, a record is cut short, or
// a write fails. One lookup: the lists are read, and written when the name
// was added.
KishituCode FindKishituCode(FileSystem& fs, const std::wstring& patdat_folder,
                            const std::wstring& name, int number);

}  // namespace mobu
