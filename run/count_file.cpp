/*
 * Carries fields 5 and 6 of the destination's copied CNT.TXT into a new CNT.TXT whose first three
 * lines come from the destination path. ReadCountFile has to run before WriteCountFile, which
 * creates the file anew. Problems are reported through run.Found or OutputLine.
 */
#include "run/count_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/finding_texts.h"
#include "common/listing.h"
#include "common/output_line.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

constexpr double kHighestCountValue5 = 20;

const std::wstring kCountFile = L"CNT.TXT";

std::wstring CountFilePath(const ConversionRun& run) { return run.destination_folder + kCountFile; }

}  // namespace

CountValues ReadCountFile(ConversionRun& run) {
  CountValues values;
  const std::wstring path = CountFilePath(run);
  if (!HoldsData(run.fs, path)) return values;

  TextInput input = TextInput::Open(run.fs, path);
  // A file of fewer fields leaves the rest empty.
  std::wstring fields[7];
  int read = 0;
  while (read < 6 && input.TryReadFieldInto(fields[read + 1])) ++read;
  values.value5 = fields[5];
  values.value6 = fields[6];
  if (read < 6) {
    run.Found([&] {
      // The finding points at field 5, or at field 6 when only that one is missing: read 3 gives
      // record 5, and read 5 gives record 6.
      return Finding{Severity::kWarning, kCountFile, std::max(read + 1, 5), std::nullopt,
                     CountValuesMissingFinding(read)};
    });
  }

  // A larger value is reported together with the limit, and the kept value is then replaced.
  if (NumericValue(values.value5) > kHighestCountValue5) {
    run.Found([&] {
      return Finding{Severity::kWarning, kCountFile, 5, std::nullopt,
                     CountValueReplacedFinding(values.value5,
                                               WithoutLeadingBlank(DoubleText(kHighestCountValue5)))};
    });
    values.value5 = L"2";
  }
  return values;
}

void WriteCountFile(ConversionRun& run, const CountValues& values) {
  TextOutput output = TextOutput::Create(run.fs, CountFilePath(run));
  // Line 1 holds the first two characters of the path component.
  const std::wstring component3 = PathComponent(run.destination_folder, 3);
  const std::wstring line1 = LeftChars(component3, 2);
  // A component longer than two characters is reported as cut to its first two.
  if (component3.size() > 2) {
    OutputLine(run, kCountFile, 1).TellCut(std::nullopt, component3, line1, 2, FieldUnit::kCharacters);
  }
  output.WriteLine(line1);
  output.WriteLine(PathComponent(run.destination_folder, 4));
  output.WriteLine(PathComponent(run.destination_folder, 5));
  output.WriteLine(L"");
  output.WriteLine(values.value5);
  output.WriteLine(values.value6);
  for (int line = 7; line <= 10; ++line) output.WriteLine(L"");
  output.Close();
}

}  // namespace mobu
