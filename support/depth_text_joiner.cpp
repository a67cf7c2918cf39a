#include "support/depth_text_joiner.h"

#include "common/outside_library.h"
#include "common/output_line.h"
#include "common/record_reader.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

struct Remark {
  long number = 0;
  float depth = 0;
  std::wstring text;
};

// The joined lines end up in X12.TXT, a copy of the work file: findings name
// that file.
const std::wstring kJoinedFile = L"X12.TXT";

void WriteRemark(ConversionRun& run, TextOutput& output, const Remark& remark) {
  const OutputLine place(run, kJoinedFile, remark.number);
  output.WriteLine(place.LineNumber() + L"," + place.TwoDecimals(2, remark.depth, 7) + L",\"" +
                   remark.text + L"\"");
}

}  // namespace

bool JoinDepthTexts(ConversionRun& run, const std::wstring& base_name) {
  std::wstring input_path = run.DestinationFile(base_name + L".txt");
  if (FileSize(run.fs, input_path) < 1) return false;
  auto input = TextInput::Open(run.fs, input_path);
  // Only blanks and line ends: no first record to start from.
  if (input.AtEnd()) return false;
  // The work file is named as the input with the extension tmp (N12.tmp).
  auto output = TextOutput::Create(run.fs, run.DestinationFile(base_name + L".tmp"));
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
    if (!first) WriteRemark(run, output, remark);
    remark = {remark.number + 1, static_cast<float>(NumericValue(depth)), text};
    first = false;
  }
  WriteRemark(run, output, remark);
  output.Close();
  return true;
}

void WriteX12(ConversionRun& run) {
  // Opened as every step opens its source: a missing file stays missing, an
  // empty one is deleted.
  if (!RecordReader::Open(run.fs, run.DestinationFile(L"N12.TXT"))) {
    run.Skipped(L"X12.TXT", L"N12.TXT");
    return;
  }
  run.ReadsFromDestination(L"N12.TXT");
  if (JoinDepthTexts(run, L"N12")) {
    run.fs.CopyFile(run.DestinationFile(L"N12.tmp"), run.DestinationFile(L"X12.TXT"));
  }
}

}  // namespace mobu
