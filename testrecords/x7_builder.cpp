#include "testrecords/x7_builder.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exact_decimal.h"
#include "common/finding_texts.h"
#include "common/folder_setting.h"
#include "common/output_line.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "tables/table_cache.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

constexpr std::size_t kClassColumns = 10;

struct ClassEntry {
  long long code;
  std::wstring name;
};

// An interval record as the table uses it: the fields it copies, and its
// class code read once.
struct IntervalRecord {
  std::wstring field2;
  long long code = 0;   // field 3
  std::wstring top;     // field 4
  std::wstring bottom;  // field 5
  std::wstring field6;
  std::wstring field7;
};

// A field read into a 16-bit code.
long long Code(const std::wstring& text) { return RoundHalfEven(NumericValue(text)); }

std::vector<ClassEntry> ReadKnownClasses(FileSystem& fs, const std::wstring& path) {
  TextInput input = TextInput::Open(fs, path);
  std::vector<ClassEntry> classes;
  while (!input.AtEnd()) {
    input.BeginRecord();
    long long code = RoundHalfEven(input.ReadNumber());
    std::wstring name = input.ReadField().text;
    input.ReadField();
    classes.push_back({code, std::move(name)});
  }
  return classes;
}

std::vector<IntervalRecord> ReadIntervals(FileSystem& fs, const std::wstring& path) {
  TextInput input = TextInput::Open(fs, path);
  std::vector<IntervalRecord> records;
  while (!input.AtEnd()) {
    input.BeginRecord();
    IntervalRecord record;
    input.ReadField();
    input.ReadFieldInto(record.field2);
    record.code = Code(input.ReadField().text);
    input.ReadFieldInto(record.top);
    input.ReadFieldInto(record.bottom);
    input.ReadFieldInto(record.field6);
    input.ReadFieldInto(record.field7);
    records.push_back(std::move(record));
  }
  return records;
}

const ClassEntry* FindClass(const std::vector<ClassEntry>& classes, long long code) {
  for (const auto& entry : classes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// The known classes that occur, first found first, at most 10, then by code.
std::vector<ClassEntry> ColumnClasses(const std::vector<ClassEntry>& known,
                                      const std::vector<IntervalRecord>& records) {
  std::vector<ClassEntry> columns;
  for (const auto& record : records) {
    const ClassEntry* entry = FindClass(known, record.code);
    if (entry && columns.size() < kClassColumns && !FindClass(columns, entry->code)) {
      columns.push_back(*entry);
    }
  }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const ClassEntry& a, const ClassEntry& b) { return a.code < b.code; });
  return columns;
}

float Single(const std::wstring& text) { return static_cast<float>(NumericValue(text)); }

// A record of a class without a column keeps none of its class fields: its
// code, and its fields 6 and 7.
void TellLeftOut(ConversionRun& run, const std::vector<ClassEntry>& known,
                 const IntervalRecord& record, const OutputLine& place) {
  run.FoundRepeatable(L"X7.txt", std::nullopt, place.number(), [&] {
    std::vector<std::wstring> values;
    for (const std::wstring* value : {&record.field6, &record.field7}) {
      if (!TrimBlanks(*value).empty()) values.push_back(TrimBlanks(*value));
    }
    return Finding{Severity::kWarning, L"X7.txt", place.number(), std::nullopt,
                   ClassLeftOutFinding(WithoutLeadingBlank(WholeText(record.code)),
                                       FindClass(known, record.code) != nullptr, kClassColumns,
                                       values)};
  });
}

// The column of the record's class; kClassColumns when it has none.
std::size_t ColumnOf(const std::vector<ClassEntry>& columns, long long code) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].code == code) return c;
  }
  return kClassColumns;
}

// The 68 fields of a table line, joined by commas into line (which is reused
// from line to line): fields 1 to 8, then for each of the 10 columns a pair
// of fields for its code (9 to 28), its name (29 to 48) and the record's
// fields 6 and 7 (49 to 68), all empty but those of the record's class (its column `match`).
void TableLine(const std::vector<ClassEntry>& columns, const IntervalRecord& record,
               std::size_t match, const OutputLine& place, std::wstring& line) {
  const std::wstring none;
  float bottom = Single(record.bottom);
  line.clear();
  line += place.LineNumber();
  AddField(line, record.field2);
  AddField(line, L"  ");
  AddField(line, none);
  AddField(line, place.TwoDecimals(5, Single(record.top), 7));
  AddField(line, place.TwoDecimals(6, bottom, 7));
  AddField(line, L"   ");
  AddField(line, bottom == 0 ? L"   " : ThicknessText(record.top, record.bottom));
  std::wstring code = match < kClassColumns
                          ? place.Right(static_cast<int>(9 + 2 * match), WholeText(record.code), 2)
                          : none;
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? code : none);
    AddField(line, c == match ? code : none);
  }
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? columns[c].name : none);
    AddField(line, c == match ? columns[c].name : none);
  }
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? record.field6 : none);
    AddField(line, c == match ? record.field7 : none);
  }
}

}  // namespace

std::wstring ThicknessText(const std::wstring& top, const std::wstring& bottom) {
  return ExactDecimal::Leading(bottom).Minus(ExactDecimal::Leading(top)).WholePartScaled(2).IntegerText();
}

void BuildX7(ConversionRun& run) {
  const std::wstring path = run.DestinationFile(L"N7.txt");
  if (run.fs.OpenCreatingLength(path) < 1) {
    run.fs.DeleteFile(path);
    run.Skipped(L"X7.txt", L"N7.txt");
    return;
  }
  const std::optional<std::wstring> layer_tables = ReadLayerTableFolder(run, L"X7.txt");
  if (!layer_tables) return;

  const std::wstring known_path = *layer_tables + L"L8.txt";
  const TableKey<std::vector<ClassEntry>> known_key{known_path, L"classes"};
  const auto known =
      SharedTable(run.tables, run.fs, known_key, [&] { return ReadKnownClasses(run.fs, known_path); });
  std::vector<IntervalRecord> records = ReadIntervals(run.fs, path);
  std::vector<ClassEntry> columns = ColumnClasses(*known, records);

  TextOutput output = TextOutput::Create(run.fs, run.DestinationFile(L"X7.txt"));
  std::wstring line;
  long number = 0;
  const std::wstring output_name = L"X7.txt";
  for (const auto& record : records) {
    const OutputLine place(run, output_name, ++number);
    const std::size_t match = ColumnOf(columns, record.code);
    TableLine(columns, record, match, place, line);
    if (match == kClassColumns) TellLeftOut(run, *known, record, place);
    output.WriteLine(line);
  }
  output.Close();
}

}  // namespace mobu
