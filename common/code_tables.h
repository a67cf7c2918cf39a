#pragma once
// The soil description code tables of a run: three built-in vocabularies
// (soil names, quality modifiers, admixture modifiers), the soil names and
// the name table that a boring's base folder may add (G10A.TXT, D12A.TXT),
// and the numbers of names kept in the PATDAT folder (KONNYU.TXT). The
// tables are filled by the loaders of tables/ at the start of every run.
#include <string>
#include <vector>

namespace mobu {

struct CodeEntry {
  long long code = 0;
  std::wstring name;
};

struct KonnyuEntry {
  long long number = 0;
  std::wstring name;
  // Kept from the record, read by nothing.
  std::wstring note;
  long long value5 = 0;
  long long value6 = 0;
};

// The code-keyed tables as the test-record converters address them.
enum class CodeTableKind {
  kQualityModifier = 1,
  kSoilName = 2,
  kAdmixtureModifier = 3,
  kD12AName = 4,
};

// The four code-keyed tables. Entry k of a table (from 1) is element k - 1; lookups scan in order and take
// the first match, so an earlier entry shadows a later one with the same key.
struct SoilCodeTables {
  std::vector<CodeEntry> soil_names;
  std::vector<CodeEntry> quality_modifiers;
  std::vector<CodeEntry> admixture_modifiers;
  std::vector<CodeEntry> d12a_names;

  const std::vector<CodeEntry>& Table(CodeTableKind kind) const {
    switch (kind) {
      case CodeTableKind::kQualityModifier: return quality_modifiers;
      case CodeTableKind::kSoilName: return soil_names;
      case CodeTableKind::kAdmixtureModifier: return admixture_modifiers;
      case CodeTableKind::kD12AName: break;
    }
    return d12a_names;
  }
};

}  // namespace mobu
