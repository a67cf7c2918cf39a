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

// A file of the destination folder whose record k goes with record k of a
// step's source (an absent one gives empty fields).
struct Companion {
  std::wstring name;
  int fields;  // fields per record
};

// One line's records of the step's companions, in the order the step names
// them, each with the companion's number of fields.
using CompanionRecords = std::vector<std::vector<std::wstring>>;

// One step of the common shape.
struct RecordStep {
  std::wstring source;  // file name in the destination folder
  int fields;           // fields per record
  std::wstring output;  // file name in the destination folder
  // Builds the fields after the line number and the depth (fields 3 on)
  // from the fields of one record and its companions' records, for its line.
  // Runs once per record.
  std::function<std::vector<std::wstring>(RecordFields&, const OutputLine&,
                                          const CompanionRecords&)>
      fields_after_depth;
  // Opened once the output is made, in this order, and read in this order
  // for every record before its fields are built.
  std::vector<Companion> companions = {};
  // The first step makes its output also when its source is missing.
  bool always_write = false;
};

// Opens the source with the record reader; unless it is missing or empty,
// makes the output and writes one line per record: the line number, the
// depth (field 2) and the step's own fields. Tells whether it made the
// output.
bool RunRecordStep(ConversionRun& run, const RecordStep& step);

}  // namespace mobu
