#pragma once
// The test-record conversion run: a fixed list of steps, each reading one
// source file of the destination folder record by record and writing one
// output file there, skipped when its source is missing or empty.
#include <functional>
#include <string>
#include <vector>

#include "common/conversion_run.h"
#include "common/output_line.h"
#include "common/record_reader.h"

namespace mobu {

// Works through every step in its order.
void ConvertTestRecords(ConversionRun& run);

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

}  // namespace mobu
