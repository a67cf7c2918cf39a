#include "run/layer_upgrade.h"

#include <algorithm>

#include "common/byte_cuts.h"
#include "common/finding_texts.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "support/formatters.h"

namespace mobu {
namespace {

constexpr const wchar_t* kLayerFiles[] = {L"G31.TXT", L"G32.TXT", L"G33.TXT", L"G34.TXT",
                                          L"G35.TXT"};

bool InOlderLayout(FileSystem& fs, const std::wstring& path) {
  auto input = TextInput::Open(fs, path);
  // A file of blanks and line ends only has no first record to judge by.
  if (input.AtEnd()) return false;
  std::wstring first_line = input.ReadLine();
  return std::count(first_line.begin(), first_line.end(), L',') == 2;
}

// One record in the current layout: the number, the number again as it
// prints between blanks, the aligned depth, the code cut to 2 bytes, and an
// empty second code of two blanks.
std::wstring CurrentLayoutLine(long number, const std::wstring& depth, const std::wstring& code) {
  std::wstring digits = std::to_wstring(number);
  return digits + L" " + digits + L" ," + AlignDecimalText(depth, 4, 2) + L"," +
         LeftBytes(code + L"  ", 2) + L",  ";
}

void Upgrade(FileSystem& fs, const std::wstring& path) {
  auto input = TextInput::Open(fs, path);
  FileRewrite rewrite(fs, path, WithExtension(path, L"TMP"));
  for (long number = 1; !input.AtEnd(); ++number) {
    std::wstring fields[3];
    for (auto& field : fields) {
      // The last record cut short: its missing fields stay empty.
      if (!input.TryReadFieldInto(field)) break;
    }
    rewrite.WriteLine(CurrentLayoutLine(number, fields[1], fields[2]));
  }
  rewrite.Commit();
}

}  // namespace

void UpgradeLayerPropertyFiles(ConversionRun& run) {
  for (const wchar_t* name : kLayerFiles) {
    std::wstring path = run.destination_folder + name;
    if (!HoldsData(run.fs, path)) continue;
    run.ReadsFromDestination(name);
    if (!InOlderLayout(run.fs, path)) continue;
    Upgrade(run.fs, path);
    run.Found([&] { return Finding{Severity::kInfo, name, 1, std::nullopt,
               LayerFileUpgradedFinding(name)}; });
  }
}

}  // namespace mobu
