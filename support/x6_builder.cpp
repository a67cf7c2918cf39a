#include "support/x6_builder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/folder_setting.h"
#include "common/name_table.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

constexpr std::size_t kPositions = 15;  // property flags of a layer record
constexpr std::size_t kColumns = 20;    // property columns of the table
constexpr std::size_t kLayerFields = 8;
constexpr std::size_t kTableFields = 68;
const std::wstring kHasProperty = L"        1";
const std::wstring kLacksProperty = L"         ";

// Fields 1 to 8 of a layer record, as read; entry 0 is unused.
using LayerRecord = std::array<std::wstring, kLayerFields + 1>;

// The code of each property position, 0 where there is none.
using PositionCodes = std::array<long, kPositions>;

struct LayerSource {
  std::wstring path;
  std::vector<std::wstring> property_texts;  // positions 1 to 15, from 0
  PositionCodes position_codes{};            // the codes of those texts
  std::vector<LayerRecord> records;          // in file order; none when absent
};

// Field 2 of each of the first 15 records of L9.txt or L22.txt; a table with
// fewer records is cut short.
std::vector<std::wstring> ReadPropertyTexts(const std::wstring& path) {
  TextInput input = TextInput::Open(path);
  std::vector<std::wstring> texts;
  for (std::size_t p = 0; p < kPositions; ++p) {
    input.BeginRecord();
    input.ReadField();
    texts.push_back(input.ReadField().text);
  }
  return texts;
}

// Field 2 of every record: the text of code j is entry j - 1.
std::vector<std::wstring> ReadNumberedProperties(const std::wstring& path) {
  TextInput input = TextInput::Open(path);
  std::vector<std::wstring> texts;
  while (!input.AtEnd()) {
    input.BeginRecord();
    input.ReadField();
    texts.push_back(input.ReadField().text);
  }
  return texts;
}

std::vector<LayerRecord> ReadLayerRecords(const std::wstring& path) {
  TextInput input = TextInput::Open(path);
  std::vector<LayerRecord> records;
  while (!input.AtEnd()) {
    input.BeginRecord();
    LayerRecord record;
    for (std::size_t f = 1; f <= kLayerFields; ++f) record[f] = input.ReadField().text;
    records.push_back(std::move(record));
  }
  return records;
}

std::wstring FlagString(const std::wstring& field) { return AlignLeft(TrimBlanks(field), kPositions); }

// The code of the first numbered property whose text contains the given
// property text; 0 when none does.
long FindPropertyCode(const std::wstring& property_text, const std::vector<std::wstring>& numbered) {
  for (std::size_t j = 0; j < numbered.size(); ++j) {
    if (numbered[j].find(property_text) != std::wstring::npos) return static_cast<long>(j + 1);
  }
  return 0;
}

// The codes of a source's positions, found once: every record asks for the
// same 15 property texts.
PositionCodes CodesOfPositions(const std::vector<std::wstring>& property_texts,
                               const std::vector<std::wstring>& numbered) {
  PositionCodes codes{};
  for (std::size_t p = 0; p < kPositions; ++p) codes[p] = FindPropertyCode(property_texts[p], numbered);
  return codes;
}

// The code of each flagged position of a record, 0 where there is none.
PositionCodes FlaggedCodes(const std::wstring& flags, const PositionCodes& position_codes) {
  PositionCodes codes{};
  for (std::size_t p = 0; p < kPositions; ++p) {
    if (flags[p] == L'1') codes[p] = position_codes[p];
  }
  return codes;
}

// Adds the codes of one record to the columns in the order of its positions,
// as long as there is room.
void CollectCodes(const std::wstring& flags, const PositionCodes& position_codes,
                  std::vector<long>& columns) {
  for (long code : FlaggedCodes(flags, position_codes)) {
    if (code == 0) continue;
    if (columns.size() >= kColumns) return;
    if (std::find(columns.begin(), columns.end(), code) == columns.end()) columns.push_back(code);
  }
}

float Single(const std::wstring& text) { return static_cast<float>(NumericValue(text)); }

// Field 2 of the first L23.txt record whose key equals the code; empty text
// when none does.
std::wstring LookupLayerName(NameTable& table, const std::wstring& code) {
  return table.FirstNameOf(NumericValue(code)).value_or(std::wstring());
}

std::wstring TwoDecimals(float value) {
  std::wstring text;
  FormatTwoDecimals(7, value, text);
  return text;
}

struct TableContext {
  NameTable name_table;  // L23.txt, read at the first record written
  std::vector<std::wstring> numbered;
  std::vector<long> columns;
};

std::wstring TableLine(TableContext& table, const LayerSource& source,
                       const LayerRecord& record, long number) {
  std::array<std::wstring, kTableFields + 1> row;
  for (std::size_t c = 1; c <= kColumns; ++c) row[48 + c] = kLacksProperty;
  auto codes = FlaggedCodes(FlagString(record[8]), source.position_codes);
  row[1] = AlignRight(WholeText(number), 3);
  row[2] = record[2];
  row[3] = record[3];
  row[4] = LookupLayerName(table.name_table, record[3]);
  row[5] = TwoDecimals(Single(record[4]));
  row[6] = TwoDecimals(Single(record[5]));
  row[7] = AlignRight(SingleText(Single(record[6])), 3);
  row[8] = AlignRight(SingleText(Single(record[7])), 3);
  for (std::size_t c = 1; c <= table.columns.size(); ++c) {
    long code = table.columns[c - 1];
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
    row[8 + c] = AlignRight(SingleText(static_cast<float>(code)), 2);
    row[28 + c] = table.numbered[static_cast<std::size_t>(code - 1)];
    row[48 + c] = kHasProperty;
  }
  std::wstring line = row[1];
  for (std::size_t f = 2; f <= kTableFields; ++f) line += L"," + row[f];
  return line;
}

// Lengths of both layer files; the random-access open makes the missing ones.
bool EitherHoldsData(const std::array<LayerSource, 2>& sources) {
  std::uint64_t total = 0;
  for (const auto& source : sources) total += Fs().OpenCreatingLength(source.path);
  return total > 0;
}

void WriteTable(const std::wstring& path, TableContext& table,
                const std::array<LayerSource, 2>& sources) {
  std::vector<float> depths;
  for (const auto& source : sources) {
    for (const auto& record : source.records) depths.push_back(Single(record[4]));
  }
  std::vector<float> distinct;
  SortDistinct(depths, distinct);

  // For each distinct depth, ascending, each source writes its current record
  // when that record lies at this depth; a record whose depth does not ascend
  // never matches a later depth and so holds back the rest of its file.
  std::array<std::size_t, 2> next{0, 0};
  TextOutput output = TextOutput::Create(path);
  long number = 0;
  for (float depth : distinct) {
    for (std::size_t s = 0; s < sources.size(); ++s) {
      const auto& records = sources[s].records;
      if (next[s] < records.size() && Single(records[next[s]][4]) == depth) {
        output.WriteLine(TableLine(table, sources[s], records[next[s]], ++number));
        ++next[s];
      }
    }
  }
  output.Close();
}

}  // namespace

void SortDistinct(std::vector<float>& values, std::vector<float>& distinct) {
  std::sort(values.begin(), values.end());
  distinct.clear();
  for (float value : values) {
    if (distinct.empty() || distinct.back() != value) distinct.push_back(value);
  }
}

void BuildX6() {
  auto& shared = Shared();
  const std::wstring& folder = shared.destination_folder;
  std::array<LayerSource, 2> sources;
  sources[0].path = folder + L"D40.txt";
  sources[1].path = folder + L"G40.txt";
  if (!EitherHoldsData(sources)) {
    for (const auto& source : sources) Fs().DeleteFile(source.path);
    return;
  }

  shared.patdat_ini_folder = ReadFolderSetting(L"Patdat.ini");
  if (shared.patdat_ini_folder.empty()) return;

  sources[0].property_texts = ReadPropertyTexts(shared.patdat_ini_folder + L"L9.txt");
  sources[1].property_texts = ReadPropertyTexts(shared.patdat_ini_folder + L"L22.txt");
  TableContext table{NameTable(shared.patdat_folder + L"L23.txt", 4, 2),
                     ReadNumberedProperties(shared.patdat_folder + L"L100.txt"), {}};
  for (auto& source : sources) {
    source.position_codes = CodesOfPositions(source.property_texts, table.numbered);
  }

  for (auto& source : sources) {
    if (Fs().FileLength(source.path).value_or(0) == 0) {
      Fs().DeleteFile(source.path);
      continue;
    }
    source.records = ReadLayerRecords(source.path);
    for (const auto& record : source.records) {
      CollectCodes(FlagString(record[8]), source.position_codes, table.columns);
    }
  }
  std::sort(table.columns.begin(), table.columns.end());

  WriteTable(folder + L"X6.txt", table, sources);
}

}  // namespace mobu
