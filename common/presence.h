#pragma once
// Whether a file holds data.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace mobu {

// The presence test of the destination and the reference folders: opening
// the file for random access creates an empty one when none exists, and the
// empty file stays.
bool HoldsData(FileSystem& fs, const std::wstring& path);

// The presence test of the source side, which is never written to: asks for
// the length only, so a missing file stays missing.
bool HoldsDataReadOnly(FileSystem& fs, const std::wstring& path);

// The length of a file, nothing when there is none. A folder of that name is
// a file that cannot be read (kCannotRead): a table or an input is never
// taken for a missing one because a folder stands in its place.
std::optional<std::uint64_t> ExistingFileLength(FileSystem& fs, const std::wstring& path);

}  // namespace mobu
