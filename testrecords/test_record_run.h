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

// One step of the common shape.
struct RecordStep {
  std::wstring source;  // file name in the destination folder
  int fields;           // fields per record
  std::wstring output;  // file name in the destination folder
  // Builds the fields after the line number and the depth from the fields
  // of one record. Runs once per record.
  std::function<std::vector<std::wstring>(RecordFields&)> fields_after_depth;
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
// A field as a column of the given width: trailing blanks removed,
// right-aligned, cut on the left.
std::wstring TrimmedColumn(const std::wstring& field, std::size_t width);

}  // namespace mobu
