#include "support/d10b_builder.h"

#include <array>
#include <optional>

#include "common/finding_texts.h"
#include "common/presence.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

using LayerRecord = std::array<std::wstring, 20>;

// Where each G10.TXT field goes in the 20-field record (from 0).
constexpr std::array<std::size_t, 4> kG10Places = {0, 1, 10, 13};

// The file open for reading when it holds data; a file of blanks and line
// ends only holds none.
std::optional<TextInput> OpenWithData(FileSystem& fs, const std::wstring& path) {
  if (!HoldsData(fs, path)) return std::nullopt;
  TextInput input = TextInput::Open(fs, path);
  if (input.AtEnd()) return std::nullopt;
  return input;
}

void WriteRecord(TextOutput& output, const LayerRecord& record) {
  for (const auto& field : record) output.WriteLine(field);
}

LayerRecord ReadG10Record(TextInput& input) {
  LayerRecord record;
  input.BeginRecord();
  for (std::size_t place : kG10Places) record[place] = input.ReadField().text;
  return record;
}

}  // namespace

void BuildD10B(ConversionRun& run) {
  const std::wstring& destination = run.destination_folder;
  const std::wstring g10_path = destination + L"G10.TXT";
  const std::wstring d10a_path = destination + L"D10A.TXT";
  std::optional<TextInput> g10 = OpenWithData(run.fs, g10_path);
  std::optional<TextInput> d10a = OpenWithData(run.fs, d10a_path);

  // The D10A.TXT records stop where the G10.TXT records begin.
  std::optional<double> limit;
  std::wstring limit_text;
  if (g10) {
    limit_text = ReadG10Record(*g10)[1];
    limit = NumericValue(limit_text);
  }

  TextOutput output = TextOutput::Create(run.fs, destination + L"D10B.TXT");
  if (d10a) {
    LayerRecord record;  // its fields' storage serves every record
    while (!d10a->AtEnd()) {
      d10a->BeginRecord();
      for (auto& field : record) d10a->ReadFieldInto(field);
      if (limit && NumericValue(record[1]) >= *limit) {
        run.Found([&] { return Finding{Severity::kWarning, L"D10A.TXT", d10a->record(), 2,
                   ReplacedByG10Finding(limit_text, d10a->record(), record[1])}; });
        break;
      }
      WriteRecord(output, record);
    }
  }
  if (g10) {
    TextInput again = TextInput::Open(run.fs, g10_path);
    while (!again.AtEnd()) WriteRecord(output, ReadG10Record(again));
  }
  output.Close();
}

}  // namespace mobu
