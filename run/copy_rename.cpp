#include "run/copy_rename.h"

#include <vector>

#include "common/listing.h"
#include "common/presence.h"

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

}  // namespace

void CopySourceFiles(ConversionRun& run) {
  for (const auto& name : ListFolderFiles(run.fs, run.source_folder + L"\\*.*")) {
    run.fs.CopyFile(run.source_folder + name, run.destination_folder + name);
  }
}

void RenameSourceFiles(ConversionRun& run) {
  for (const auto& renaming : kRenamings) {
    std::wstring from = run.destination_folder + renaming.source_name;
    if (!HoldsData(run.fs, from)) continue;
    std::wstring to = run.destination_folder + renaming.target_name;
    // The presence test makes the target when it is missing, so that the
    // deletion always finds it.
    HoldsData(run.fs, to);
    run.fs.DeleteFile(to);
    run.fs.RenameFile(from, to);
  }
}

}  // namespace mobu
