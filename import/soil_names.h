#pragma once
// Soil names of a boring exchange file read into the codes of a layer
// record: the admixture, quality and main soil of one soil, or of the two
// soils of an alternation (「AとBの互層」). A name is first normalised (width,
// blanks, the spellings of 混り); what the code tables do not hold gets a new
// main soil name, for the boring's own G10A.TXT. Composing the codes back
// (admixture + quality + main, "と", "の互層") always gives the normalised name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_tables.h"
#include "common/run_report.h"

namespace mobu {

// The normalised name: half-width katakana made full width, every blank
// removed, ASCII made full width, characters that Shift-JIS cannot hold
// replaced, and 混じり, まじり and 交じり written 混り.
std::wstring NormaliseSoilName(std::wstring_view name);

// One soil's three codes, as the record's fields hold them: digits, or empty
// when there is none.
struct SoilCodes {
  std::wstring admixture;
  std::wstring quality;
  std::wstring main;
  bool operator==(const SoilCodes&) const = default;
};

struct SoilNameReading {
  std::wstring normalised;
  SoilCodes first;                   // fields 9 to 11
  SoilCodes second;                  // fields 12 to 14: empty unless the name is an alternation
  std::vector<CodeEntry> new_names;  // main names given a code by this name
};

class SoilNameReader {
 public:
  // The built-in tables, without entries of a G10A.TXT: the boring's own
  // main names are those this reader gives codes.
  explicit SoilNameReader(const SoilCodeTables& built_in);

  SoilNameReading Read(std::wstring_view name);

  // Every main name given a code, in order of first appearance (the records
  // of the boring's G10A.TXT).
  const std::vector<CodeEntry>& new_names() const { return new_names_; }

 private:
  std::optional<SoilCodes> Decompose(std::wstring_view part, const std::vector<CodeEntry>& mains,
                                     bool needs_main) const;
  std::optional<SoilCodes> ReadKnown(std::wstring_view part, bool new_names_too) const;
  SoilCodes ReadPart(std::wstring_view part, std::vector<CodeEntry>& added);
  long long NewMainCode(const std::wstring& name, std::vector<CodeEntry>& added);

  std::vector<CodeEntry> mains_;
  std::vector<CodeEntry> qualities_;
  std::vector<CodeEntry> admixtures_;
  std::vector<CodeEntry> new_names_;
};

// The findings of reading a layer's name (the file and the line of the layer
// given): the name changed by normalisation, and each new main name.
std::vector<Finding> SoilNameFindings(const std::wstring& file, long line, std::wstring_view name,
                                      const SoilNameReading& reading);

}  // namespace mobu
