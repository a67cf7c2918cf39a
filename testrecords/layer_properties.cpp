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

LayerNames LookupLayerNames(std::wstring& field3, std::wstring& field4, int order) {
  field3 = AlignLeft(field3, 6);
  field4 = AlignLeft(field4, 6);
  const long long codes[2] = {RoundHalfEven(NumericValue(field3)),
                              RoundHalfEven(NumericValue(field4))};
  std::wstring names[2];
  const LayerConversion& conversion = kConversions[order - 1];
  ReadNameTable(conversion.table, conversion.table_fields,
                [&](double key, const std::wstring& name) {
                  for (int i = 0; i < 2; ++i) {
                    if (codes[i] != 0 && static_cast<double>(codes[i]) == key) names[i] = name;
                  }
                  return true;
                });
  return {names[0], names[1]};
}

void WriteLayerPropertyRecords() {
  for (int order = 1; order <= 6; ++order) {
    std::wstring base_name = kConversions[order - 1].base_name;
    RunRecordStep({base_name + L".TXT", 4, L"R" + base_name.substr(1) + L".txt",
                   [order] {
                     auto& f = Shared().record_fields;
                     LayerNames names = LookupLayerNames(f[3], f[4], order);
                     return std::vector<std::wstring>{Column2(f[3]), names.field3, Column2(f[4]),
                                                      names.field4};
                   },
                   nullptr, nullptr});
  }
}

}  // namespace mobu
