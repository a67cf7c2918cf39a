#include "testrecords/soil_layers.h"

#include "common/finding_texts.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "tables/kishitu_lists.h"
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

SoilCodes ReadSoilCodes(const RecordFields& fields, std::size_t first_field) {
  const std::wstring& main = fields[first_field + 2];
  return {NumericValue(fields[first_field]), NumericValue(fields[first_field + 1]),
          TrimBlanks(main).empty() ? kNoMainSoil : NumericValue(main)};
}

std::wstring SoilPart(const SoilCodeTables& tables, const SoilCodes& codes) {
  return NameOf(tables, codes.admixture, CodeTableKind::kAdmixtureModifier) +
         NameOf(tables, codes.quality, CodeTableKind::kQualityModifier) +
         NameOf(tables, codes.main, CodeTableKind::kSoilName);
}

// The code and the description of a layer; line is its line of X1.txt.
std::vector<std::wstring> SoilLayerFields(ConversionRun& run, const RecordFields& fields,
                                          KishituLists& lists, long line) {
  std::wstring name = ComposeSoilName(run.code_tables, fields);
  // A blank description has no code: the field stays empty.
  KishituCode found = lists.FindCode(name, 0);
  if (found.status == KishituStatus::kNewEntry) {
    run.Found([&] { return Finding{Severity::kInfo, L"X1.txt", line, 3,
               SoilNameAddedFinding(TrimBlanks(name), found.code)}; });
  }
  return {found.code, name};
}

}  // namespace

int FindCodeIndex(const SoilCodeTables& tables, double code, CodeTableKind kind) {
  if (code < 0) return 0;
  const auto& table = tables.Table(kind);
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (static_cast<double>(table[k].code) == code) return static_cast<int>(k + 1);
  }
  return 0;
}

std::wstring NameOf(const SoilCodeTables& tables, double code, CodeTableKind kind) {
  int index = FindCodeIndex(tables, code, kind);
  return index == 0 ? std::wstring() : tables.Table(kind)[static_cast<std::size_t>(index - 1)].name;
}

std::wstring ComposeSoilName(const SoilCodeTables& tables, const RecordFields& fields) {
  SoilCodes first = ReadSoilCodes(fields, 9);
  SoilCodes second = ReadSoilCodes(fields, 12);
  bool alternating = second.admixture != 0 || second.quality != 0 || second.main != kNoMainSoil;
  if (!alternating) return SoilPart(tables, first);
  return SoilPart(tables, first) + L"と" + SoilPart(tables, second) + L"の互層";
}

void ConvertSoilLayers(ConversionRun& run) {
  KishituLists lists(run.fs, run.patdat_folder(), run.report, run.tables, run.turn);
  long line = 0;
  RecordStep step{.source = L"D10B.TXT",
                  .fields = 20,
                  .output = L"X1.txt",
                  .fields_after_depth = [&](RecordFields& fields, const OutputLine&,
                                            const CompanionRecords&) {
                    return SoilLayerFields(run, fields, lists, ++line);
                  },
                  .always_write = true};
  // Should the step fail, the run stops there and writes nothing more: the
  // names given codes in memory are not added, the lists stay as they were
  // before the step, and the lock goes with the lists.
  RunRecordStep(run, step);
  lists.Save();
}

}  // namespace mobu
