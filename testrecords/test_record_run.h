#pragma once
// The test-record conversion run: a fixed list of steps, each reading one
// source file of the destination folder record by record and writing one
// output file there, skipped when its source is missing or empty.
#include <functional>
#include <string>
#include <vector>

#include "common/conversion_run.h"
#include "common/record_reader.h"

namespace mobu {

// Works through every step in its order.
void ConvertTestRecords(ConversionRun& run);

// A line a step writes, where a text cut to fit its column is told to the
// run: the output file, the line's number, and its fields numbered from 1
// (the line number, the depth, then the step's own fields).
class OutputLine {
 public:
  OutputLine(ConversionRun& run, const std::wstring& file, long number)
      : run_(run), file_(file), number_(number) {}

  // The last width characters of width copies of fill followed by the text;
  // a longer text loses its first characters, and the run is told.
  std::wstring Right(int field, const std::wstring& text, std::size_t width,
                     wchar_t fill = L' ') const;
  // The same of the text without its trailing blanks.
  std::wstring TrimmedRight(int field, const std::wstring& text, std::size_t width) const;
  // Columns counted in bytes of Shift-JIS: the text right-aligned (its first
  // bytes cut) or left-aligned (its last bytes cut) in bytes, blank-filled.
  std::wstring RightInBytes(int field, const std::wstring& text, long bytes) const;
  std::wstring LeftInBytes(int field, const std::wstring& text, long bytes) const;

 private:
  // Tells the run (when it has a report) that a text was cut to a width of
  // characters or of bytes.
  void TellCut(int field, const std::wstring& text, const std::wstring& kept, long width,
               const wchar_t* unit) const;

  ConversionRun& run_;
  const std::wstring& file_;
  long number_;
};

// One step of the common shape.
struct RecordStep {
  std::wstring source;  // file name in the destination folder
  int fields;           // fields per record
  std::wstring output;  // file name in the destination folder
  // Builds the fields after the line number and the depth (fields 3 on)
  // from the fields of one record, for its line. Runs once per record.
  std::function<std::vector<std::wstring>(RecordFields&, const OutputLine&)> fields_after_depth;
  // Runs once after the source is open and the output made, before the first
  // record (opens companion files); may be empty.
  std::function<void()> begin;
  // Runs once after the last record (closes companion files); may be empty.
  std::function<void()> end;
  // The first step makes its output also when its source is missing.
  bool always_write = false;
};

// Opens the source with the record reader; unless it is missing or empty,
// makes the output and writes one line per record: the line number, the
// depth (field 2) and the step's own fields.
void RunRecordStep(ConversionRun& run, const RecordStep& step);

// The line number field: the last 3 characters of three blanks and the
// number text of the counter (1000 gives "000").
std::wstring LineNumberField(long counter);
// The depth field: the last 7 characters of seven blanks and the text.
std::wstring DepthField(const std::wstring& depth);

}  // namespace mobu
