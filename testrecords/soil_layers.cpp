#include "testrecords/soil_layers.h"

#include "common/shared_state.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "support/soil_code_finder.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// A main soil code field left blank means no main soil.
constexpr double kNoMainSoil = -1;

struct SoilCodes {
  double admixture;
  double quality;
  double main;
};

SoilCodes ReadSoilCodes(int first_field) {
  const auto& fields = Shared().record_fields;
  const std::wstring& main = fields[static_cast<std::size_t>(first_field + 2)];
  return {NumericValue(fields[static_cast<std::size_t>(first_field)]),
          NumericValue(fields[static_cast<std::size_t>(first_field + 1)]),
          TrimBlanks(main).empty() ? kNoMainSoil : NumericValue(main)};
}

// The name of a code, or nothing when the table has no such code.
std::wstring NameOf(double code, CodeTableKind kind) {
  int index = FindCodeIndex(code, kind);
  return index == 0 ? std::wstring() : CodeTable(kind)[static_cast<std::size_t>(index - 1)].name;
}

std::wstring SoilPart(const SoilCodes& codes) {
  return NameOf(codes.admixture, CodeTableKind::kAdmixtureModifier) +
         NameOf(codes.quality, CodeTableKind::kQualityModifier) +
         NameOf(codes.main, CodeTableKind::kSoilName);
}

std::vector<std::wstring> SoilLayerFields(KishituLists& lists) {
  std::wstring name = ComposeSoilName();
  // A blank description has no code: the field stays empty.
  std::wstring code;
  lists.FindCode(name, 0, code);
  return {code, name};
}

}  // namespace

int FindCodeIndex(double code, CodeTableKind kind) {
  if (code < 0) return 0;
  const auto& table = CodeTable(kind);
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (static_cast<double>(table[k].code) == code) return static_cast<int>(k + 1);
  }
  return 0;
}

std::wstring ComposeSoilName() {
  SoilCodes first = ReadSoilCodes(9);
  SoilCodes second = ReadSoilCodes(12);
  bool alternating = second.admixture != 0 || second.quality != 0 || second.main != kNoMainSoil;
  if (!alternating) return SoilPart(first);
  return SoilPart(first) + L"と" + SoilPart(second) + L"の互層";
}

void ConvertSoilLayers() {
  KishituLists lists;
  RecordStep step{L"D10B.TXT", 20, L"X1.txt", [&] { return SoilLayerFields(lists); },
                  nullptr, nullptr, /*always_write=*/true};
  // Should the step fail, the run stops there and writes nothing more: the
  // names given codes in memory are not added, the lists stay as they were
  // before the step, and the lock goes with the lists.
  RunRecordStep(step);
  lists.Save();
}

}  // namespace mobu
