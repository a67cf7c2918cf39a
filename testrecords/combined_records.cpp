#include "testrecords/combined_records.h"

#include <vector>

#include "common/byte_cuts.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/coded_names.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// A code field: leading blanks removed, "00" in front, the last 3 characters
// (an empty field gives "00"); a longer code's cut is told.
std::wstring ZeroPaddedCode(const OutputLine& place, int field_number, const std::wstring& field) {
  const std::wstring code = TrimLeftBlanks(field);
  std::wstring kept = RightChars(L"00" + code, 3);
  if (code.size() > 3) place.TellCut(field_number, code, kept, 3, FieldUnit::kCharacters);
  return kept;
}

}  // namespace

std::wstring LookupL18bName(const RecordFields& record, NameTable& l18b, const OutputLine& place) {
  double code = NumericValue(record[5]);
  const std::wstring* found = nullptr;
  if (code == 0) {
    // A code of 0 matches no record, so the table is read to its end.
    l18b.ReadWhole();
  } else {
    found = l18b.FirstNameOf(code);
    if (!found && place.telling()) place.NoName(7, l18b.FileName(), record[5]);
  }
  return place.LeftInBytes(7, found ? *found : std::wstring(), 3);
}

std::wstring LookupL18bName(ConversionRun& run, const RecordFields& record) {
  NameTable l18b = PatdatNameTable(run, L"L18b.txt", 2);
  const std::wstring output = L"R72.txt";
  return LookupL18bName(record, l18b, OutputLine(run, output, 1));
}

void WriteR41(ConversionRun& run) {
  RunRecordStep(run, {.source = L"G41.TXT",
                      .fields = 5,
                      .output = L"R41.txt",
                      .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                const CompanionRecords& companions) {
                        // A line's columns: fields 3 to 5 of G41.TXT, then fields 3 and 4 of
                        // G41B.txt, then fields 3 to 6 of G41A.txt. An absent companion gives
                        // empty values, never ones left by other files.
                        const auto& a_record = companions[0];
                        const auto& b_record = companions[1];
                        // Each a column of 3, right-aligned, cut on the left.
                        std::vector<std::wstring> columns;
                        auto add = [&](const std::wstring& value) {
                          columns.push_back(
                              place.Right(static_cast<int>(columns.size()) + 3, value, 3));
                        };
                        for (std::size_t i = 3; i <= 5; ++i) add(f[i]);
                        for (std::size_t i = 2; i < 4; ++i) add(b_record[i]);
                        for (std::size_t i = 2; i < 6; ++i) add(a_record[i]);
                        return columns;
                      },
                      .companions = {{L"G41A.txt", 6}, {L"G41B.txt", 4}}});
}

void WriteR72(ConversionRun& run) {
  NameTable l18b = PatdatNameTable(run, L"L18b.txt", 2);
  RunRecordStep(run, {.source = L"G72.TXT",
                      .fields = 6,
                      .output = L"R72.txt",
                      .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                const CompanionRecords&) {
                   std::wstring name = LookupL18bName(f, l18b, place);
                   return std::vector<std::wstring>{place.Right(3, TrimLeftBlanks(f[3]), 3),
                                                    ZeroPaddedCode(place, 4, f[4]),
                                                    L"",
                                                    ZeroPaddedCode(place, 6, f[5]),
                                                    name,
                                                    f[6]};
                      }});
}

}  // namespace mobu
