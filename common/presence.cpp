/*
 * Three presence tests that differ in what they touch: HoldsData may leave a new empty file
 * behind; the other two only ask for the length, and ExistingFileLength also refuses a folder
 * standing in a file's place.
 */
#include "common/presence.h"

#include "platform/file_system.h"

namespace mobu {

bool HoldsData(FileSystem& fs, const std::wstring& path) { return fs.OpenCreatingLength(path) >= 1; }

std::optional<std::uint64_t> ExistingFileLength(FileSystem& fs, const std::wstring& path) {
  auto length = fs.FileLength(path);
  if (length) return length;
  auto attributes = fs.Attributes(path);
  // Attributes is asked only when there is no length, so a plain missing file costs one extra
  // query and gives nothing.
  if (attributes && attributes->directory) throw FileError(path, FailureReason::kCannotRead);
  return std::nullopt;
}

bool HoldsDataReadOnly(FileSystem& fs, const std::wstring& path) {
  auto length = fs.FileLength(path);
  return length && *length >= 1;
}

}  // namespace mobu
