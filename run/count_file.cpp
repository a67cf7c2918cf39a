#include "run/count_file.h"

#include <optional>
#include <string>

#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

constexpr double kHighestCountValue5 = 20;

std::wstring CountFilePath(const ConversionRun& run) { return run.destination_folder + L"CNT.TXT"; }

// The next field, or an empty one when the old file has no more.
std::wstring NextField(TextInput& input) {
  std::optional<Field> field = input.TryReadField();
  return field ? std::move(field->text) : std::wstring();
}

}  // namespace

void ReadCountFile(ConversionRun& run) {
  run.count_value5.clear();
  run.count_value6.clear();
  const std::wstring path = CountFilePath(run);
  if (!HoldsData(run.fs, path)) return;

  TextInput input = TextInput::Open(run.fs, path);
  for (int field = 1; field <= 4; ++field) NextField(input);
  run.count_value5 = NextField(input);
  run.count_value6 = NextField(input);

  if (NumericValue(run.count_value5) > kHighestCountValue5) run.count_value5 = L"2";
}

void WriteCountFile(ConversionRun& run) {
  TextOutput output = TextOutput::Create(run.fs, CountFilePath(run));
  output.WriteLine(LeftChars(run.destination_component3, 2));
  output.WriteLine(run.destination_component4);
  output.WriteLine(run.destination_component5);
  output.WriteLine(L"");
  output.WriteLine(run.count_value5);
  output.WriteLine(run.count_value6);
  for (int line = 7; line <= 10; ++line) output.WriteLine(L"");
  output.Close();
}

}  // namespace mobu
