#include "testrecords/soil_types.h"

#include <string>
#include <vector>

#include "common/shared_state.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "tables/soil_code_tables.h"
#include "testrecords/soil_layers.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// The number of a name in four characters: its number text without the
// leading blank, zero-filled, cut on the left; "0000" when no entry has it.
std::wstring KonnyuNumberOf(const std::wstring& name) {
  for (const auto& entry : KonnyuTable()) {
    if (entry.name != name) continue;
    std::wstring text = WholeText(entry.number);
    if (text.front() == L' ') text.erase(0, 1);
    return RightChars(L"0000" + text, 4);
  }
  return L"0000";
}

std::vector<std::wstring> SoilTypeFields() {
  double code = NumericValue(Shared().record_fields[4]);
  int index = FindCodeIndex(code, CodeTableKind::kD12AName);
  std::wstring name =
      index == 0 ? std::wstring() : D12ANameTable()[static_cast<std::size_t>(index - 1)].name;
  return {std::wstring(7, L' '), KonnyuNumberOf(name), name};
}

}  // namespace

void ConvertSoilTypes() { RunRecordStep({L"N4.TXT", 4, L"X4.txt", SoilTypeFields, nullptr, nullptr}); }

}  // namespace mobu
