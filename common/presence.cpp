#include "common/presence.h"

#include "platform/file_system.h"

namespace mobu {

bool HoldsData(FileSystem& fs, const std::wstring& path) { return fs.OpenCreatingLength(path) >= 1; }

bool HoldsDataReadOnly(FileSystem& fs, const std::wstring& path) {
  auto length = fs.FileLength(path);
  return length && *length >= 1;
}

}  // namespace mobu
