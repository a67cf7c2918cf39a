#include "run/copy_rename.h"

#include <vector>

#include "common/listing.h"
#include "common/presence.h"
#include "platform/file_system.h"

namespace mobu {
namespace {

struct Renaming {
  const wchar_t* source_name;
  const wchar_t* target_name;
};

// In the order they are worked through.
constexpr Renaming kRenamings[] = {
    {L"D11.TXT", L"N2.TXT"}, {L"D20.TXT", L"N3.TXT"}, {L"D12.TXT", L"N4.TXT"},
    {L"D30.TXT", L"N5.TXT"}, {L"G50.TXT", L"N7.TXT"}, {L"D70.TXT", L"N8.TXT"},
    {L"D80.TXT", L"N9.TXT"}, {L"G90.TXT", L"N11.TXT"}, {L"D60.TXT", L"N12.TXT"},
};

// A refused copy or rename is reported under the name of the file being
// copied or renamed, whichever side refused it.
template <typename Operation>
void NamingFailuresAfter(const std::wstring& path, Operation operation) {
  try {
    operation();
  } catch (const FileError& error) {
    throw FileError(path, error.reason(), error.record());
  }
}

}  // namespace

void CopySourceFiles(const std::wstring& source_path, const std::wstring& destination_path) {
  std::vector<std::wstring> files{source_path + L"\\*.*"};
  long count = ListFolderFiles(files);
  for (long i = 1; i <= count; ++i) {
    std::wstring from = source_path + files[i];
    NamingFailuresAfter(from, [&] { Fs().CopyFile(from, destination_path + files[i]); });
  }
}

void RenameSourceFiles(const std::wstring& destination_path) {
  for (const auto& renaming : kRenamings) {
    std::wstring from = destination_path + renaming.source_name;
    if (!HoldsData(from)) continue;
    std::wstring to = destination_path + renaming.target_name;
    // The presence test makes the target when it is missing, so that the
    // deletion always finds it.
    HoldsData(to);
    Fs().DeleteFile(to);
    NamingFailuresAfter(from, [&] { Fs().RenameFile(from, to); });
  }
}

}  // namespace mobu
