#include "testrecords/coded_names.h"

#include <cmath>

#include "common/finding_texts.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/test_record_run.h"

namespace mobu {

NameTable PatdatNameTable(const ConversionRun& run, const std::wstring& table, int fields) {
  return NameTable(run.fs, run.patdat_folder() + table, fields, fields, run.tables);
}

namespace {
// The step and the line-1 form share these names, so both tell their findings against the same
// output.
const std::wstring kX11 = L"X11.txt";
const std::wstring kX3 = L"X3.txt";
// A code as its table names it.
std::wstring CodeText(double code) { return WithoutLeadingBlank(DoubleText(code)); }
}  // namespace

std::wstring LookupL10Names(const std::wstring& code_text, NameTable& l10,
                            const OutputLine& place) {
  double value = NumericValue(code_text);
  // Example 123: hundreds is 100, rest 23, tens 2 and units 3, giving the levels 100, 120 and 123.
  double hundreds = std::trunc(value / 100) * 100;
  double rest = value - hundreds;
  double tens = std::trunc(rest / 10);
  long long units = RoundHalfEven(rest) % 10;
  // A level of 0 names nothing: 45 has no hundreds, 105 no tens, 120 no full code.
  const double levels[3] = {hundreds, tens != 0 ? hundreds + 10 * tens : 0,
                            units != 0 ? static_cast<double>(RoundHalfEven(value)) : 0};
  // Read for every code, even one of no level at all.
  l10.ReadWhole();
  // Names are joined with no separator, in level order.
  std::wstring names;
  for (double level : levels) {
    if (level == 0) continue;
    if (const std::wstring* name = l10.LastNameOf(level)) {
      names += *name;
    } else if (place.telling()) {
      // The missing level is told as the table would write it, not as the code text given.
      place.NoName(4, l10.FileName(), CodeText(level));
    }
  }
  return names;
}

std::wstring LookupL10Names(ConversionRun& run, const std::wstring& code_text) {
  NameTable l10 = PatdatNameTable(run, L"l10.txt", 2);
  return LookupL10Names(code_text, l10, OutputLine(run, kX11, 1));
}

NamedCodeFields SixCharacterCodeFields(const std::wstring& field3, const std::wstring& field4,
                                       const OutputLine& place) {
  NamedCodeFields fields;
  fields.field3 = place.Left(3, field3, 6);
  fields.field4 = place.Left(5, field4, 6);
  return fields;
}

NamedCodeFields LookupL4Names(const std::wstring& field3, const std::wstring& field4,
                              NameTable& l4, const OutputLine& place) {
  NamedCodeFields found = SixCharacterCodeFields(field3, field4, place);
  l4.ReadWhole();
  // Pieces 0 to 2 come from field 3 and pieces 3 to 5 from field 4, and i % 3 * 2 is the piece's
  // offset. So "010203" gives the codes 1, 2 and 3, and a piece such as "00" is skipped.
  for (std::size_t i = 0; i < 6; ++i) {
    const std::wstring& field = i < 3 ? found.field3 : found.field4;
    long long code = RoundHalfEven(NumericValue(field.substr(i % 3 * 2, 2)));
    if (code == 0) continue;
    if (const std::wstring* name = l4.LastNameOf(static_cast<double>(code))) {
      (i < 3 ? found.names3 : found.names4) += *name;
    } else if (place.telling()) {
      // An unnamed piece is told under the line field of its own names, 4 or 6, by its two
      // characters as they stand.
      place.NoName(i < 3 ? 4 : 6, l4.FileName(), field.substr(i % 3 * 2, 2));
    }
  }
  return found;
}

NamedCodeFields LookupL4Names(ConversionRun& run, const std::wstring& field3,
                              const std::wstring& field4) {
  NameTable l4 = PatdatNameTable(run, L"L4.txt", 2);
  return LookupL4Names(field3, field4, l4, OutputLine(run, kX3, 1));
}

CompanionFile::CompanionFile(ConversionRun& run, const std::wstring& name,
                             const std::wstring& output)
    : run_(run), name_(name), output_(output) {
  const std::wstring path = run.DestinationFile(name);
  // The presence test makes a missing file, so the deletion always finds one.
  if (!HoldsData(run.fs, path)) {
    run.fs.DeleteFile(path);
    return;
  }
  // Only a file with data is noted as read from the destination and opened.
  run.ReadsFromDestination(name);
  input_.emplace(TextInput::Open(run.fs, path));
}

void CompanionFile::RanOut(bool cut_short) {
  // Dropping the input first makes this the file's only finding: every later call sees no input
  // and returns empty fields.
  input_.reset();
  run_.Found([&] { return Finding{Severity::kWarning, output_, line_, std::nullopt,
              CompanionRanOutFinding(name_, cut_short, line_)}; });
}

std::vector<std::wstring> CompanionFile::NextRecord(int fields) {
  // Counted before any read, so line_ is the number of the output line this record serves, from 1,
  // even when the file is absent.
  ++line_;
  std::vector<std::wstring> record(static_cast<std::size_t>(fields));
  // The end is checked before a record begins, so a file that runs out is told at the first line
  // it cannot serve.
  if (input_ && input_->AtEnd()) RanOut(false);
  if (!input_) return record;
  input_->BeginRecord();
  // Fields read before a shortfall keep their values; the rest stay empty.
  for (auto& field : record) {
    auto read = input_->TryReadField();
    if (!read) {
      // Out of step with the main file from here on: no later record is trusted.
      RanOut(true);
      break;
    }
    field = std::move(read->text);
  }
  return record;
}

void WriteX11(ConversionRun& run) {
  // Made once and captured by reference, so every record of the step looks up the same table, read
  // once.
  NameTable l10 = PatdatNameTable(run, L"l10.txt", 2);
  RunRecordStep(run, {.source = L"N11.TXT",
                      .fields = 4,
                      .output = kX11,
                      .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                const CompanionRecords&) {
                        // The code with its left blanks trimmed, right-aligned in 3 characters and
                        // padded with '0'.
                        return std::vector<std::wstring>{
                            place.Right(3, TrimLeftBlanks(f[3]), 3, L'0'),
                            LookupL10Names(f[3], l10, place), f[4]};
                      }});
}

void WriteX3(ConversionRun& run) {
  NameTable l4 = PatdatNameTable(run, L"L4.txt", 2);
  RunRecordStep(run, {.source = L"N3.TXT",
                      .fields = 4,
                      .output = kX3,
                      .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                const CompanionRecords& extra) {
                        // extra[0] is this line's N3_1.txt record, indexed from 0, so extra[0][2]
                        // is its third field; it is empty when the companion is absent or has run
                        // out.
                        NamedCodeFields codes = LookupL4Names(f[3], f[4], l4, place);
                        return std::vector<std::wstring>{codes.field3, codes.names3,
                                                         codes.field4, codes.names4, extra[0][2]};
                      },
                      .companions = {{L"N3_1.txt", 3}}});
}

void WriteR13(ConversionRun& run) {
  NameTable l4 = PatdatNameTable(run, L"L4.txt", 2);
  RunRecordStep(run, {.source = L"N13.TXT",
                      .fields = 3,
                      .output = L"R13.txt",
                      .fields_after_depth = [&](RecordFields& f, const OutputLine& place,
                                                const CompanionRecords&) {
                        // The record has no field 4: its second code is empty.
                        NamedCodeFields codes = LookupL4Names(f[3], L"", l4, place);
                        // Only field 3 and its names go on the line.
                        return std::vector<std::wstring>{codes.field3, codes.names3};
                      }});
}

}  // namespace mobu
