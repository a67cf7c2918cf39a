#include "testrecords/soil_types.h"

#include <string>
#include <vector>

#include "common/finding_texts.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/soil_layers.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// The number of a name in four characters: its number text without the
// leading blank, zero-filled, cut on the left; "0000" when no entry has it.
std::wstring KonnyuNumberOf(const std::vector<KonnyuEntry>& konnyu_table, const std::wstring& name) {
  for (const auto& entry : konnyu_table) {
    if (entry.name != name) continue;
    return RightChars(L"0000" + WithoutLeadingBlank(WholeText(entry.number)), 4);
  }
  return L"0000";
}

}  // namespace

void ConvertSoilTypes(ConversionRun& run) {
  long line = 0;
  RunRecordStep(
      run, {.source = L"N4.TXT",
            .fields = 4,
            .output = L"X4.txt",
            .fields_after_depth = [&](RecordFields& f, const OutputLine&, const CompanionRecords&) {
              ++line;
              double code = NumericValue(f[4]);
              // 0 is no code: an empty field 4 of N4.TXT gives it.
              if (code != 0 && FindCodeIndex(run.code_tables, code, CodeTableKind::kD12AName) == 0) {
                run.FoundRepeatable(L"X4.txt", 5, line, [&] {
                  return Finding{Severity::kWarning, L"X4.txt", line, 5,
                                 NoD12ANameFinding(TrimBlanks(f[4]))};
                });
              }
              std::wstring name = NameOf(run.code_tables, code, CodeTableKind::kD12AName);
              return std::vector<std::wstring>{std::wstring(7, L' '),
                                               KonnyuNumberOf(run.konnyu_table, name), name};
            }});
}

}  // namespace mobu
