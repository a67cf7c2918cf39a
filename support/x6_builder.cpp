#include "support/x6_builder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/finding_texts.h"
#include "common/folder_setting.h"
#include "common/output_line.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "tables/name_table.h"
#include "tables/table_cache.h"

namespace mobu {
namespace {

const std::wstring kX6 = L"X6.txt";

constexpr std::size_t kPositions = 15;  // property flags of a layer record
constexpr std::size_t kColumns = 20;    // property columns of the table
const std::wstring kHasProperty = L"        1";
const std::wstring kLacksProperty = L"         ";

// The flags of positions 1 to 15 of a layer record, as bits 0 to 14.
using PositionFlags = std::uint16_t;

// The code of each property position, 0 where there is none.
using PositionCodes = std::array<long, kPositions>;

// A layer record as the table uses it: the texts it copies, its numbers read
// once, and the positions it flags.
struct X6LayerRecord {
  std::wstring field2;  // copied as read
  std::wstring code;    // field 3: copied, and the key of its name in L23.txt
  float depth = 0;      // field 4
  float field5 = 0;
  float field6 = 0;
  float field7 = 0;
  PositionFlags flags = 0;  // field 8
};

struct LayerSource {
  std::wstring path;
  // Positions 1 to 15, from 0 (L9.txt or L22.txt).
  std::shared_ptr<const std::vector<std::wstring>> property_texts;
  PositionCodes position_codes{};            // the codes of those texts
  std::vector<X6LayerRecord> records;          // in file order; none when absent
  // For each column of the table, the positions whose code is the column's.
  std::vector<PositionFlags> column_positions;
};

// Field 2 of each of the first 15 records of L9.txt or L22.txt; a table with
// fewer records is cut short.
std::vector<std::wstring> ReadPropertyTexts(FileSystem& fs, const std::wstring& path) {
  TextInput input = TextInput::Open(fs, path);
  std::vector<std::wstring> texts;
  for (std::size_t p = 0; p < kPositions; ++p) {
    input.BeginRecord();
    input.ReadField();
    texts.push_back(input.ReadField().text);
  }
  return texts;
}

// Field 2 of every record: the text of code j is entry j - 1.
std::vector<std::wstring> ReadNumberedProperties(FileSystem& fs, const std::wstring& path) {
  TextInput input = TextInput::Open(fs, path);
  std::vector<std::wstring> texts;
  while (!input.AtEnd()) {
    input.BeginRecord();
    input.ReadField();
    texts.push_back(input.ReadField().text);
  }
  return texts;
}

float Single(const std::wstring& text) { return static_cast<float>(NumericValue(text)); }

// The positions a field of flags sets: with its blanks at both ends dropped,
// character p is "1" for position p + 1; characters past the fifteenth are
// ignored. A blank is no flag, so only the leading blanks need skipping.
PositionFlags FlagsOf(std::wstring_view field) {
  std::size_t first = field.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return 0;
  field.remove_prefix(first);
  PositionFlags flags = 0;
  for (std::size_t p = 0; p < kPositions && p < field.size(); ++p) {
    if (field[p] == L'1') flags |= static_cast<PositionFlags>(1u << p);
  }
  return flags;
}

bool Flagged(PositionFlags flags, std::size_t position) { return (flags >> position & 1u) != 0; }

std::vector<X6LayerRecord> ReadLayerRecords(FileSystem& fs, const std::wstring& path) {
  TextInput input = TextInput::Open(fs, path);
  std::vector<X6LayerRecord> records;
  std::wstring field;  // the fields only read into numbers share one string
  auto next = [&]() -> const std::wstring& {
    input.ReadFieldInto(field);
    return field;
  };
  while (!input.AtEnd()) {
    input.BeginRecord();
    X6LayerRecord record;
    next();
    record.field2 = next();
    record.code = next();
    record.depth = Single(next());
    record.field5 = Single(next());
    record.field6 = Single(next());
    record.field7 = Single(next());
    record.flags = FlagsOf(next());
    records.push_back(std::move(record));
  }
  return records;
}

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

// Adds the codes of the flagged positions of one record to the columns in
// the order of its positions, as long as there is room.
void CollectCodes(PositionFlags flags, const PositionCodes& position_codes,
                  std::vector<long>& columns) {
  for (std::size_t p = 0; p < kPositions; ++p) {
    long code = position_codes[p];
    if (!Flagged(flags, p) || code == 0) continue;
    if (columns.size() >= kColumns) return;
    if (std::find(columns.begin(), columns.end(), code) == columns.end()) columns.push_back(code);
  }
}

// For each column, the positions of a source whose code is the column's: a
// record has the column's property when it flags one of them.
std::vector<PositionFlags> PositionsOfColumns(const std::vector<long>& columns,
                                              const PositionCodes& position_codes) {
  std::vector<PositionFlags> positions(columns.size(), 0);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t p = 0; p < kPositions; ++p) {
      if (position_codes[p] == columns[c]) positions[c] |= static_cast<PositionFlags>(1u << p);
    }
  }
  return positions;
}

// Field 2 of the first L23.txt record whose key equals the code; empty text
// when none does.
std::wstring LookupLayerName(NameTable& table, const std::wstring& code, const OutputLine& place) {
  const std::wstring* name = table.FirstNameOf(NumericValue(code));
  if (!name && place.telling()) place.NoName(4, table.FileName(), code);
  return name ? *name : std::wstring();
}

// The fields of a property column that a record having its property shows.
struct ColumnTexts {
  std::wstring code;  // field 8 + c
  std::wstring text;  // field 28 + c
};

struct TableContext {
  NameTable name_table;  // L23.txt, read at the first record written
  std::shared_ptr<const std::vector<std::wstring>> numbered;  // L100.txt
  std::vector<long> columns;
  std::vector<ColumnTexts> column_texts;  // of each column, made once
};

std::vector<ColumnTexts> TextsOfColumns(const std::vector<long>& columns,
                                        const std::vector<std::wstring>& numbered) {
  std::vector<ColumnTexts> texts;
  for (long code : columns) {
    texts.push_back({AlignRight(SingleText(static_cast<float>(code)), 2),
                     numbered[static_cast<std::size_t>(code - 1)]});
  }
  return texts;
}

// The 68 fields of a table line, joined by commas into line (which is reused
// from line to line): fields 1 to 8, then for each of the 20 columns its
// code (9 to 28), its property text (29 to 48) and its flag (49 to 68), the
// first two empty for a column the record does not have.
void TableLine(TableContext& table, const LayerSource& source, const X6LayerRecord& record,
               const OutputLine& place, std::wstring& line) {
  std::array<bool, kColumns> has{};
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    has[c] = (record.flags & source.column_positions[c]) != 0;
  }
  const std::wstring none;
  line.clear();
  line += place.LineNumber();
  AddField(line, record.field2);
  AddField(line, record.code);
  AddField(line, LookupLayerName(table.name_table, record.code, place));
  AddField(line, place.TwoDecimals(5, record.depth, 7));
  AddField(line, place.TwoDecimals(6, record.field5, 7));
  AddField(line, place.Right(7, SingleText(record.field6), 3));
  AddField(line, place.Right(8, SingleText(record.field7), 3));
  for (std::size_t c = 0; c < kColumns; ++c) {
    AddField(line, has[c] ? table.column_texts[c].code : none);
  }
  for (std::size_t c = 0; c < kColumns; ++c) {
    AddField(line, has[c] ? table.column_texts[c].text : none);
  }
  for (std::size_t c = 0; c < kColumns; ++c) AddField(line, has[c] ? kHasProperty : kLacksProperty);
}

// Lengths of both layer files; the random-access open makes the missing ones.
bool EitherHoldsData(FileSystem& fs, const std::array<LayerSource, 2>& sources) {
  std::uint64_t total = 0;
  for (const auto& source : sources) total += fs.OpenCreatingLength(source.path);
  return total > 0;
}

void WriteTable(ConversionRun& run, const std::wstring& path, TableContext& table,
                const std::array<LayerSource, 2>& sources) {
  std::vector<float> depths;
  depths.reserve(sources[0].records.size() + sources[1].records.size());
  for (const auto& source : sources) {
    for (const auto& record : source.records) depths.push_back(record.depth);
  }
  const std::vector<float> distinct = SortedDistinct(std::move(depths));

  // For each distinct depth, ascending, each source writes its current record
  // when that record lies at this depth; a record whose depth does not ascend
  // never matches a later depth and so holds back the rest of its file.
  std::array<std::size_t, 2> next{0, 0};
  TextOutput output = TextOutput::Create(run.fs, path);
  std::wstring line;
  long number = 0;
  for (float depth : distinct) {
    for (std::size_t s = 0; s < sources.size(); ++s) {
      const auto& records = sources[s].records;
      if (next[s] < records.size() && records[next[s]].depth == depth) {
        TableLine(table, sources[s], records[next[s]], OutputLine(run, kX6, ++number), line);
        output.WriteLine(line);
        ++next[s];
      }
    }
  }
  output.Close();
  // What a record out of depth order held back.
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const auto& records = sources[s].records;
    for (std::size_t r = next[s]; r < records.size(); ++r) {
      run.FoundRepeatable(FileNamePart(sources[s].path), std::nullopt, static_cast<long>(r + 1), [&] { return Finding{Severity::kWarning, FileNamePart(sources[s].path), static_cast<long>(r + 1),
                 std::nullopt,
                 UnorderedDepthFinding(TrimBlanks(FormatTwoDecimals(7, records[r].depth)))}; });
    }
  }
}

}  // namespace

std::vector<float> SortedDistinct(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

void BuildX6(ConversionRun& run) {
  FileSystem& fs = run.fs;
  const std::wstring& folder = run.destination_folder;
  std::array<LayerSource, 2> sources;
  sources[0].path = folder + L"D40.txt";
  sources[1].path = folder + L"G40.txt";
  if (!EitherHoldsData(fs, sources)) {
    for (const auto& source : sources) fs.DeleteFile(source.path);
    run.Skipped(kX6, L"D40.txt,G40.txt");
    return;
  }

  const std::optional<std::wstring> layer_tables = ReadLayerTableFolder(run, kX6);
  if (!layer_tables) return;

  // The reference tables, kept from run to run while they do not change.
  auto read_table = [&run](const std::wstring& path, const wchar_t* kind, auto read) {
    const TableKey<std::vector<std::wstring>> key{path, kind};
    return SharedTable(run.tables, run.fs, key, [&] { return read(run.fs, path); });
  };
  sources[0].property_texts =
      read_table(*layer_tables + L"L9.txt", L"position properties", ReadPropertyTexts);
  sources[1].property_texts =
      read_table(*layer_tables + L"L22.txt", L"position properties", ReadPropertyTexts);
  TableContext table{NameTable(fs, run.patdat_folder() + L"L23.txt", 4, 2, run.tables),
                     read_table(run.patdat_folder() + L"L100.txt", L"numbered properties",
                                ReadNumberedProperties),
                     {},
                     {}};
  for (auto& source : sources) {
    source.position_codes = CodesOfPositions(*source.property_texts, *table.numbered);
  }

  for (auto& source : sources) {
    if (fs.FileLength(source.path).value_or(0) == 0) {
      fs.DeleteFile(source.path);
      continue;
    }
    source.records = ReadLayerRecords(fs, source.path);
    for (const auto& record : source.records) {
      CollectCodes(record.flags, source.position_codes, table.columns);
    }
  }
  std::sort(table.columns.begin(), table.columns.end());
  table.column_texts = TextsOfColumns(table.columns, *table.numbered);
  for (auto& source : sources) {
    source.column_positions = PositionsOfColumns(table.columns, source.position_codes);
  }

  WriteTable(run, folder + kX6, table, sources);
}

}  // namespace mobu
