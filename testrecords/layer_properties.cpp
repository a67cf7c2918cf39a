/*
 * Converts six layer property files, each G3x.TXT into R3x.txt, naming its two codes from its own
 * PATDAT table and running them in the order of kConversions. The order number counts from 1 and
 * picks the source, the table and the output name alike, so it must lie from 1 to 6. Each step
 * makes its table before the step starts and captures it by reference for every record.
 */
#include "testrecords/layer_properties.h"

#include <vector>

#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/coded_names.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// One conversion: the base name of its source, its name table, and the number of fields in that
// table's records.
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

}  // namespace

NameTable LayerNameTable(const ConversionRun& run, int order) {
  const LayerConversion& conversion = kConversions[order - 1];
  return PatdatNameTable(run, conversion.table, conversion.table_fields);
}

NamedCodeFields LookupLayerNames(const std::wstring& field3, const std::wstring& field4,
                                 NameTable& table, const OutputLine& place) {
  NamedCodeFields found = SixCharacterCodeFields(field3, field4, place);
  table.ReadWhole();
  const std::wstring* fields[2] = {&found.field3, &found.field4};
  std::wstring* names[2] = {&found.names3, &found.names4};
  for (int i = 0; i < 2; ++i) {
    // Unlike the L4.txt codes, each padded field is read as one number, so "  12  " is code 12.
    // Its name replaces the empty names rather than being appended.
    long long code = RoundHalfEven(NumericValue(*fields[i]));
    if (code == 0) continue;
    if (const std::wstring* name = table.LastNameOf(static_cast<double>(code))) {
      *names[i] = *name;
    } else if (place.telling()) {
      // Told under field 4 or 6, with the whole padded field as the code.
      place.NoName(4 + 2 * i, table.FileName(), *fields[i]);
    }
  }
  return found;
}

namespace {
std::wstring OutputName(int order) {
  // The base name with its first letter dropped and "R" put in front: G30 gives R30.txt.
  return L"R" + std::wstring(kConversions[order - 1].base_name).substr(1) + L".txt";
}
}  // namespace

NamedCodeFields LookupLayerNames(ConversionRun& run, const std::wstring& field3,
                                 const std::wstring& field4, int order) {
  NameTable table = LayerNameTable(run, order);
  const std::wstring output = OutputName(order);
  return LookupLayerNames(field3, field4, table, OutputLine(run, output, 1));
}

void WriteLayerPropertyRecords(ConversionRun& run) {
  for (int order = 1; order <= 6; ++order) {
    std::wstring base_name = kConversions[order - 1].base_name;
    NameTable table = LayerNameTable(run, order);
    RunRecordStep(run, {.source = base_name + L".TXT",
                        .fields = 4,
                        .output = OutputName(order),
                        .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                  const CompanionRecords&) {
                     NamedCodeFields codes = LookupLayerNames(f[3], f[4], table, place);
                     // Codes go on the line as fields 3 and 5 and their names as fields 4 and 6.
                     return std::vector<std::wstring>{place.TrimmedRight(3, codes.field3, 2),
                                                      codes.names3,
                                                      place.TrimmedRight(5, codes.field4, 2),
                                                      codes.names4};
                        }});
  }
}

}  // namespace mobu
