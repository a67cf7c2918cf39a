#include "testrecords/combined_records.h"

#include <optional>
#include <vector>

#include "common/byte_cuts.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/coded_names.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

std::wstring Column3(const std::wstring& value) { return AlignRight(value, 3); }

// A code field: leading blanks removed, "00" in front, the last 3 characters
// (an empty field gives "00").
std::wstring ZeroPaddedCode(const std::wstring& field) {
  return RightChars(L"00" + TrimLeftBlanks(field), 3);
}

}  // namespace

std::wstring LookupL18bName(NameTable& l18b) {
  double code = NumericValue(Shared().record_fields[5]);
  const std::wstring* found = nullptr;
  if (code == 0) {
    // A code of 0 matches no record, so the table is read to its end.
    l18b.ReadWhole();
  } else {
    found = l18b.FirstNameOf(code);
  }
  return LeftBytes((found ? *found : std::wstring()) + L"   ", 3);
}

std::wstring LookupL18bName() {
  NameTable l18b = PatdatNameTable(L"L18b.txt", 2);
  return LookupL18bName(l18b);
}

void WriteR41() {
  std::optional<CompanionFile> a;
  std::optional<CompanionFile> b;
  RunRecordStep({L"G41.TXT", 5, L"R41.txt",
                 [&] {
                   auto& f = Shared().record_fields;
                   // The values of a line sit in fields 1 to 11 of the record buffer:
                   // 6 and 7 from G41B.txt, 8 to 11 from G41A.txt. An absent companion
                   // gives empty values, never ones left by other files.
                   auto a_record = a->NextRecord(6);
                   auto b_record = b->NextRecord(4);
                   for (std::size_t i = 0; i < 4; ++i) f[8 + i] = a_record[2 + i];
                   for (std::size_t i = 0; i < 2; ++i) f[6 + i] = b_record[2 + i];
                   std::vector<std::wstring> columns;
                   for (std::size_t i = 3; i <= 11; ++i) columns.push_back(Column3(f[i]));
                   return columns;
                 },
                 [&] {
                   a.emplace(DestinationFile(L"G41A.txt"));
                   b.emplace(DestinationFile(L"G41B.txt"));
                 },
                 [&] {
                   b.reset();
                   a.reset();
                 }});
}

void WriteR72() {
  NameTable l18b = PatdatNameTable(L"L18b.txt", 2);
  RunRecordStep({L"G72.TXT", 6, L"R72.txt",
                 [&] {
                   auto& f = Shared().record_fields;
                   std::wstring name = LookupL18bName(l18b);
                   return std::vector<std::wstring>{AlignRight(TrimLeftBlanks(f[3]), 3),
                                                    ZeroPaddedCode(f[4]),
                                                    L"",
                                                    ZeroPaddedCode(f[5]),
                                                    name,
                                                    f[6]};
                 },
                 nullptr, nullptr});
}

}  // namespace mobu
