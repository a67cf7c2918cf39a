#include "common/folder_setting.h"

#include <exception>

#include "common/outside_library.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/text_input.h"

namespace mobu {

std::wstring ReadFolderSetting(FileSystem& fs, const std::wstring& file_name) {
  std::wstring path = QPRTrim(SysDir(fs)) + L"\\" + file_name;
  if (!HoldsDataReadOnly(fs, path)) return std::wstring();
  TextInput input = TextInput::Open(fs, path);
  // Line 1 is skipped unread; a file without a second line names no folder.
  if (input.AtEnd()) return std::wstring();
  input.ReadLine();
  auto field = input.TryReadField();
  return field ? TrimLeftBlanks(TrimRightBlanks(field->text)) : std::wstring();
}

std::wstring ReadPatdatSetting(FileSystem& fs) {
  try {
    return ReadFolderSetting(fs, L"Patdat32.ini");
  } catch (const std::exception&) {
    return std::wstring();
  }
}

}  // namespace mobu
