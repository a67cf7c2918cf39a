#include "testrecords/layer_properties.h"

#include <vector>

#include "common/shared_state.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/coded_names.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

struct LayerConversion {
  const wchar_t* base_name;
  const wchar_t* table;
  int table_fields;
};

// In the order they run; the order number of LookupLayerNames counts from 1.
constexpr LayerConversion kConversions[] = {
    {L"G30", L"L19.txt", 2}, {L"G31", L"L13.txt", 2}, {L"G34", L"L16.txt", 2},
    {L"G35", L"L17.txt", 3}, {L"G32", L"L14.txt", 2}, {L"G33", L"L15.txt", 2},
};

// A code field in 2 characters: trailing blanks removed, right-aligned, cut
// on the left.
std::wstring Column2(const std::wstring& field) { return AlignRight(TrimRightBlanks(field), 2); }

}  // namespace

NameTable LayerNameTable(int order) {
  const LayerConversion& conversion = kConversions[order - 1];
  return PatdatNameTable(conversion.table, conversion.table_fields);
}

LayerNames LookupLayerNames(std::wstring& field3, std::wstring& field4, NameTable& table) {
  field3 = AlignLeft(field3, 6);
  field4 = AlignLeft(field4, 6);
  table.ReadWhole();
  std::wstring names[2];
  const std::wstring* fields[2] = {&field3, &field4};
  for (int i = 0; i < 2; ++i) {
    long long code = RoundHalfEven(NumericValue(*fields[i]));
    if (code == 0) continue;
    if (const std::wstring* name = table.LastNameOf(static_cast<double>(code))) names[i] = *name;
  }
  return {names[0], names[1]};
}

LayerNames LookupLayerNames(std::wstring& field3, std::wstring& field4, int order) {
  NameTable table = LayerNameTable(order);
  return LookupLayerNames(field3, field4, table);
}

void WriteLayerPropertyRecords() {
  for (int order = 1; order <= 6; ++order) {
    std::wstring base_name = kConversions[order - 1].base_name;
    NameTable table = LayerNameTable(order);
    RunRecordStep({base_name + L".TXT", 4, L"R" + base_name.substr(1) + L".txt",
                   [&] {
                     auto& f = Shared().record_fields;
                     LayerNames names = LookupLayerNames(f[3], f[4], table);
                     return std::vector<std::wstring>{Column2(f[3]), names.field3, Column2(f[4]),
                                                      names.field4};
                   },
                   nullptr, nullptr});
  }
}

}  // namespace mobu
