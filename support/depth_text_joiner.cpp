#include "support/depth_text_joiner.h"

#include "common/outside_library.h"
#include "common/record_reader.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

std::wstring DestinationPath(const std::wstring& name) {
  return Shared().destination_folder + L"\\" + name;
}

struct Remark {
  long number = 0;
  float depth = 0;
  std::wstring text;
};

void WriteRemark(TextOutput& output, const Remark& remark) {
  std::wstring depth;
  FormatTwoDecimals(7, remark.depth, depth);
  output.WriteLine(AlignRight(WholeText(remark.number), 3) + L"," + depth + L",\"" + remark.text +
                   L"\"");
}

}  // namespace

bool JoinDepthTexts(const std::wstring& base_name) {
  std::wstring input_path = DestinationPath(base_name + L".txt");
  if (FileSize(input_path) < 1) return false;
  auto input = TextInput::Open(input_path);
  // Only blanks and line ends: no first record to start from.
  if (input.AtEnd()) return false;
  // The work file is named as the input with the extension tmp (N12.tmp).
  auto output = TextOutput::Create(DestinationPath(base_name + L".tmp"));
  Remark remark;
  bool first = true;
  while (first || !input.AtEnd()) {
    input.BeginRecord();
    input.ReadField();
    std::wstring depth = input.ReadField().text;
    std::wstring text = input.ReadField().text;
    if (!first && TrimBlanks(depth).empty()) {
      remark.text += text;
      continue;
    }
    if (!first) WriteRemark(output, remark);
    remark = {remark.number + 1, static_cast<float>(NumericValue(depth)), text};
    first = false;
  }
  WriteRemark(output, remark);
  output.Close();
  return true;
}

void WriteX12() {
  int missing = 0;
  OpenSourceRecords(DestinationPath(L"N12.TXT"), missing);
  if (missing == 1) return;
  CloseSourceRecords();
  if (JoinDepthTexts(L"N12"))
    Fs().CopyFile(DestinationPath(L"N12.tmp"), DestinationPath(L"X12.TXT"));
}

}  // namespace mobu
