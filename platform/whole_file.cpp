#include "platform/whole_file.h"

#include <cstdio>
#include <random>

namespace mobu {

std::wstring WorkFileBeside(const std::wstring& path) {
  std::random_device source;
  wchar_t number[9];
  std::swprintf(number, 9, L"%08x", static_cast<unsigned>(source()));
  return path + L"." + number + L".tmp";
}

void WriteFileWhole(FileSystem& fs, const std::wstring& path, std::string_view bytes) {
  const std::wstring work = WorkFileBeside(path);
  NamingFailuresAs(path, [&] {
    try {
      auto file = fs.OpenForWriting(work);
      file->Append(bytes);
      file->Sync();
      file->Close();
      fs.RenameReplacing(work, path);
    } catch (...) {
      // The work file is closed here: its writer went as the try block ended.
      try {
        fs.DeleteFile(work);
      } catch (const FileError&) {
      }
      throw;
    }
  });
}

}  // namespace mobu
