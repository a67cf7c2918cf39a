#include "testrecords/coded_names.h"

#include <cmath>

#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/test_record_run.h"

namespace mobu {

NameTable PatdatNameTable(const ConversionRun& run, const std::wstring& table, int fields) {
  return NameTable(run.fs, run.patdat_folder() + table, fields, fields, run.tables);
}

namespace {
const std::wstring kX11 = L"X11.txt";
const std::wstring kX3 = L"X3.txt";
// A code as its table names it.
std::wstring CodeText(double code) { return WithoutLeadingBlank(DoubleText(code)); }
}  // namespace

std::wstring LookupL10Names(const std::wstring& code_text, NameTable& l10,
                            const OutputLine& place) {
  double value = NumericValue(code_text);
  double hundreds = std::trunc(value / 100) * 100;
  double rest = value - hundreds;
  double tens = std::trunc(rest / 10);
  long long units = RoundHalfEven(rest) % 10;
  // A level of 0 names nothing: 45 has no hundreds, 105 no tens, 120 no full code.
  const double levels[3] = {hundreds, tens != 0 ? hundreds + 10 * tens : 0,
                            units != 0 ? static_cast<double>(RoundHalfEven(value)) : 0};
  // Read for every code, even one of no level at all.
  l10.ReadWhole();
  std::wstring names;
  for (double level : levels) {
    if (level == 0) continue;
    if (const std::wstring* name = l10.LastNameOf(level)) {
      names += *name;
    } else if (place.telling()) {
      place.NoName(4, l10.FileName(), CodeText(level));
    }
  }
  return names;
}

std::wstring LookupL10Names(ConversionRun& run, const std::wstring& code_text) {
  NameTable l10 = PatdatNameTable(run, L"l10.txt", 2);
  return LookupL10Names(code_text, l10, OutputLine(run, kX11, 1));
}

L4Names LookupL4Names(std::wstring& field3, std::wstring& field4, NameTable& l4,
                      const OutputLine& place) {
  field3 = place.Left(3, field3, 6);
  field4 = place.Left(5, field4, 6);
  l4.ReadWhole();
  std::wstring names[2];
  for (std::size_t i = 0; i < 6; ++i) {
    const std::wstring& field = i < 3 ? field3 : field4;
    long long code = RoundHalfEven(NumericValue(field.substr(i % 3 * 2, 2)));
    if (code == 0) continue;
    if (const std::wstring* name = l4.LastNameOf(static_cast<double>(code))) {
      names[i / 3] += *name;
    } else if (place.telling()) {
      place.NoName(i < 3 ? 4 : 6, l4.FileName(), field.substr(i % 3 * 2, 2));
    }
  }
  return {names[0], names[1]};
}

L4Names LookupL4Names(ConversionRun& run, std::wstring& field3, std::wstring& field4) {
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
  run.ReadsFromDestination(name);
  input_.emplace(TextInput::Open(run.fs, path));
}

void CompanionFile::RanOut(bool cut_short) {
  input_.reset();
  run_.Found([&] { return Finding{Severity::kWarning, output_, line_, std::nullopt,
              name_ + (cut_short ? L" のレコードが途中で切れているため、"
                                 : L" のレコードが本体より少ないため、") +
                  std::to_wstring(line_) + L" 行目から " + name_ + L" の値は空です。"}; });
}

std::vector<std::wstring> CompanionFile::NextRecord(int fields) {
  ++line_;
  std::vector<std::wstring> record(static_cast<std::size_t>(fields));
  if (input_ && input_->AtEnd()) RanOut(false);
  if (!input_) return record;
  input_->BeginRecord();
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
  NameTable l10 = PatdatNameTable(run, L"l10.txt", 2);
  RunRecordStep(run, {L"N11.TXT", 4, kX11,
                 [&](RecordFields& f, const OutputLine& place) {
                   return std::vector<std::wstring>{place.Right(3, TrimLeftBlanks(f[3]), 3, L'0'),
                                                    LookupL10Names(f[3], l10, place), f[4]};
                 },
                 nullptr, nullptr});
}

void WriteX3(ConversionRun& run) {
  NameTable l4 = PatdatNameTable(run, L"L4.txt", 2);
  std::optional<CompanionFile> extra;
  RunRecordStep(
      run, {L"N3.TXT", 4, kX3,
       [&](RecordFields& f, const OutputLine& place) {
         std::wstring extra_text = extra->NextRecord(3)[2];
         L4Names names = LookupL4Names(f[3], f[4], l4, place);
         return std::vector<std::wstring>{f[3], names.field3, f[4], names.field4, extra_text};
       },
       [&] { extra.emplace(run, L"N3_1.txt", L"X3.txt"); }, [&] { extra.reset(); }});
}

void WriteR13(ConversionRun& run) {
  NameTable l4 = PatdatNameTable(run, L"L4.txt", 2);
  RunRecordStep(run, {L"N13.TXT", 3, L"R13.txt",
                 [&](RecordFields& f, const OutputLine& place) {
                   // The record has no field 4: its second code is empty.
                   std::wstring field4;
                   L4Names names = LookupL4Names(f[3], field4, l4, place);
                   return std::vector<std::wstring>{f[3], names.field3};
                 },
                 nullptr, nullptr});
}

}  // namespace mobu
