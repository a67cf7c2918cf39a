#include "run/rework_n7.h"

#include <array>

#include "common/byte_cuts.h"
#include "common/presence.h"
#include "common/record_reader.h"
#include "testrecords/test_record_run.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

constexpr std::size_t kFields = 7;

struct CodeRange {
  int first;
  int last;
  const wchar_t* literal;  // nullptr: the code minus offset, as plain digits
  int offset;
};

// Tried in this order; the first range that holds the code decides.
constexpr CodeRange kCodeTable[] = {
    {10, 10, L"12", 0},    {11, 12, nullptr, 10}, {16, 16, L" 9", 0},   {17, 17, L"16", 0},
    {20, 20, L"17", 0},    {21, 21, L" 3", 0},    {22, 22, L" 6", 0},   {23, 23, L"18", 0},
    {24, 24, L" 4", 0},    {25, 29, nullptr, 6},  {40, 44, nullptr, 16}, {45, 45, L"11", 0},
    {46, 48, nullptr, 17}, {60, 65, nullptr, 28}, {80, 85, nullptr, 42}, {90, 90, L"44", 0},
};

// The first bytes of the text followed by blanks.
std::wstring LeftAligned(const std::wstring& text, long bytes) {
  return LeftBytes(text + std::wstring(static_cast<std::size_t>(bytes), L' '), bytes);
}

// The reworked record, written into line (which is reused from record to
// record); a text cut to its width is told at its place.
void ReworkedLine(const OutputLine& place, const RecordFields& fields, std::wstring& line) {
  line.clear();
  line += place.RightInBytes(1, TrimBlanks(fields[1]), 3);
  line += L',';
  line += place.LeftInBytes(2, fields[2], 6);
  line += L',';
  line += TranslateN7Code(fields[3]);
  line += L',';
  line += place.RightInBytes(4, TrimBlanks(fields[4]), 7);
  line += L',';
  line += place.RightInBytes(5, TrimBlanks(fields[5]), 7);
  line += L',';
  line += place.LeftInBytes(6, fields[6], 8);
  line += L',';
  line += place.LeftInBytes(7, fields[7], 8);
}

}  // namespace

std::wstring TranslateN7Code(const std::wstring& field) {
  std::wstring code = LeftAligned(field, 2);
  double value = NumericValue(code);
  for (const auto& range : kCodeTable) {
    if (value < range.first || value > range.last) continue;
    if (range.literal) return range.literal;
    // Two bytes hold no fraction that could fall inside a range of several
    // codes, so the value is a whole number here.
    return std::to_wstring(static_cast<int>(value) - range.offset);
  }
  return code;
}

void ReworkN7(ConversionRun& run) {
  const std::wstring path = run.destination_folder + L"N7.TXT";
  const std::wstring work_path = run.destination_folder + L"N7_WK.TXT";
  if (!HoldsData(run.fs, path)) {
    run.Skipped(L"N7.TXT", L"N7.TXT");
    return;
  }
  run.ReadsFromDestination(L"N7.TXT");
  FileRewrite rewrite(run.fs, path, work_path);
  TextInput input = TextInput::Open(run.fs, path);
  RecordFields fields(kFields);
  const std::wstring file = L"N7.TXT";
  std::wstring line;
  while (!input.AtEnd()) {
    input.BeginRecord();
    for (std::size_t f = 1; f <= kFields; ++f) input.ReadFieldInto(fields[f]);
    ReworkedLine(OutputLine(run, file, input.record()), fields, line);
    rewrite.WriteLine(line);
  }
  rewrite.Commit();
}

}  // namespace mobu
