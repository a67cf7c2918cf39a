#pragma once
// The soil description code tables: three built-in vocabularies (soil names,
// quality modifiers, admixture modifiers), the soil names and the name table
// that a boring's base folder may add (G10A.TXT, D12A.TXT), and the numbers of
// names kept in the PATDAT folder (KONNYU.TXT). Every run refills them.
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

// Entry k of a table (from 1) is element k - 1; lookups scan in order and take
// the first match, so an earlier entry shadows a later one with the same key.
const std::vector<CodeEntry>& SoilNameTable();
const std::vector<CodeEntry>& QualityModifierTable();
const std::vector<CodeEntry>& AdmixtureModifierTable();
const std::vector<CodeEntry>& D12ANameTable();
const std::vector<KonnyuEntry>& KonnyuTable();
const std::vector<CodeEntry>& CodeTable(CodeTableKind kind);

// Fills the soil name, quality, admixture and D12A tables: the built-ins, then
// G10A.TXT and D12A.TXT of the base folder (ending with "\"). The base folder
// belongs to the source side: a missing file is no data and nothing is made
// there. A record cut short throws FileError.
void LoadSoilCodeTables(const std::wstring& base_folder);

// Fills KonnyuTable from KONNYU.TXT of the PATDAT folder (ending with "\").
// Throws FileError kMissing when the table is not there.
void LoadKonnyuTable(const std::wstring& patdat_folder);

}  // namespace mobu
