#include "common/presence.h"

#include "platform/file_system.h"

namespace mobu {

bool HoldsData(const std::wstring& path) { return Fs().OpenCreatingLength(path) >= 1; }

bool HoldsDataReadOnly(const std::wstring& path) {
  auto length = Fs().FileLength(path);
  return length && *length >= 1;
}

}  // namespace mobu
