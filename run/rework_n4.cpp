#include "run/rework_n4.h"

#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// Field 4 is read as a value of any type: empty is 0, a number is itself, and
// any other text cannot be written as the number the record needs. A quoted
// text of blanks alone ("" or "  ") is an empty field as well: the program
// that wrote it meant no value.
double ReadCode(TextInput& input) {
  AnyValue value = input.ReadAny();
  switch (value.kind) {
    case AnyValue::Kind::kEmpty: return 0;
    case AnyValue::Kind::kNumber: return value.number;
    case AnyValue::Kind::kText: break;
  }
  if (TrimBlanks(value.text).empty()) return 0;
  if (IsNumericText(value.text)) return NumericValue(value.text);
  throw FileError(input.path(), FailureReason::kNotNumeric, input.record());
}

// One record in fixed widths; a text cut to its width is told at its place.
std::wstring FixedWidthN4Line(const OutputLine& place, const std::wstring& field1,
                              std::wstring field2, std::wstring field3, double field4) {
  field2 = TrimBlanks(field2);
  field3 = TrimBlanks(field3);
  // A lone value in field 3 belongs in field 2.
  if (field2.empty() && !field3.empty()) field2.swap(field3);
  // The number text without its sign place (blank or minus).
  std::wstring number = DoubleText(field4).substr(1);
  return place.Right(1, TrimBlanks(field1), 3) + L"," + place.Right(2, field2, 7) + L"," +
         place.Right(3, field3, 7) + L"," + place.Right(4, number, 3, L'0');
}

}  // namespace

void ReworkN4(ConversionRun& run) {
  const std::wstring path = run.destination_folder + L"N4.TXT";
  if (!HoldsData(run.fs, path)) {
    run.Skipped(L"N4.TXT", L"N4.TXT");
    return;
  }
  run.ReadsFromDestination(L"N4.TXT");
  TextInput input = TextInput::Open(run.fs, path);
  FileRewrite rewrite(run.fs, path, run.destination_folder + L"N4_WK.TXT");
  const std::wstring file = L"N4.TXT";
  while (!input.AtEnd()) {
    input.BeginRecord();
    std::wstring field1 = input.ReadField().text;
    std::wstring field2 = input.ReadField().text;
    std::wstring field3 = input.ReadField().text;
    double field4 = ReadCode(input);
    rewrite.WriteLine(
        FixedWidthN4Line(OutputLine(run, file, input.record()), field1, field2, field3, field4));
  }
  rewrite.Commit();
}

}  // namespace mobu
