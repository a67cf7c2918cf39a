#include "common/folder_setting.h"

#include <exception>

#include "common/messages.h"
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

std::optional<std::wstring> ReadLayerTableFolder(ConversionRun& run, const std::wstring& output) {
  const std::wstring setting = L"Patdat.ini";
  std::wstring folder = ReadFolderSetting(run.fs, setting);
  if (!folder.empty()) return folder;
  const bool present = HoldsDataReadOnly(run.fs, QPRTrim(SysDir(run.fs)) + L"\\" + setting);
  run.LeftOutForSetting(output, setting,
                        present ? kPatdatIniWithoutFolderReason : kNoPatdatIniReason,
                        kPatdatIniAdvice);
  return std::nullopt;
}

PatdatSetting ReadPatdatStartup(FileSystem& fs) {
  PatdatSetting setting;
  try {
    setting.folder = ReadFolderSetting(fs, L"Patdat32.ini");
    if (setting.folder.empty()) setting.message = kNoPatdatMessage;
  } catch (const FileError& error) {
    // A file that is there but cannot be read is no missing setting: the user
    // must be told which file to mend.
    setting.message = error.path() + L"\n" + error.ReasonText();
  } catch (const std::exception&) {
    setting.message = kNoPatdatMessage;
  }
  return setting;
}


}  // namespace mobu
