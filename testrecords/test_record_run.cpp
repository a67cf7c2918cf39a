#include "testrecords/test_record_run.h"

#include "common/byte_cuts.h"
#include "common/strings.h"
#include "platform/codec.h"
#include "platform/number_text.h"
#include "platform/text_output.h"
#include "support/depth_text_joiner.h"
#include "support/x6_builder.h"
#include "testrecords/coded_names.h"
#include "testrecords/combined_records.h"
#include "testrecords/layer_properties.h"
#include "testrecords/n_values.h"
#include "testrecords/soil_layers.h"
#include "testrecords/soil_types.h"
#include "testrecords/x7_builder.h"

namespace mobu {

bool RunRecordStep(ConversionRun& run, const RecordStep& step) {
  auto reader = RecordReader::Open(run.fs, run.DestinationFile(step.source));
  if (reader) run.ReadsFromDestination(step.source);
  if (!reader && !step.always_write) {
    run.Skipped(step.output, step.source);
    return false;
  }
  auto output = TextOutput::Create(run.fs, run.DestinationFile(step.output));
  std::vector<CompanionFile> companions;
  companions.reserve(step.companions.size());
  for (const auto& companion : step.companions) {
    companions.emplace_back(run, companion.name, step.output);
  }
  CompanionRecords companion_records(step.companions.size());
  long counter = 0;
  std::wstring line;  // one line's storage serves every record
  while (RecordFields* record = reader ? reader->Next(step.fields) : nullptr) {
    const OutputLine place(run, step.output, counter + 1);
    line = place.LineNumber();
    AddField(line, place.Right(2, (*record)[2], 7));
    for (std::size_t i = 0; i < companions.size(); ++i) {
      companion_records[i] = companions[i].NextRecord(step.companions[i].fields);
    }
    for (const auto& field : step.fields_after_depth(*record, place, companion_records)) {
      AddField(line, field);
    }
    ++counter;
    output.WriteLine(line);
  }
  companions.clear();
  output.Close();
  return true;
}

void ConvertTestRecords(ConversionRun& run) {
  // Step 1: X1.txt from D10B.TXT.
  ConvertSoilLayers(run);
  // Step 2: X4.txt from N4.TXT.
  ConvertSoilTypes(run);
  // Step 3: X11.txt from N11.TXT.
  WriteX11(run);
  // Step 4: X3.txt from N3.TXT with N3_1.txt.
  WriteX3(run);
  // Step 5: X12.TXT from N12.TXT through the depth text joiner.
  WriteX12(run);
  // Step 6: X5.txt from N5.TXT, then X5.hed and X5.hd2.
  WriteX5(run);
  // Step 7: R30.txt to R35.txt from G30.TXT to G35.TXT.
  WriteLayerPropertyRecords(run);
  // Step 8: R41.txt from G41.TXT with G41A.txt and G41B.txt.
  WriteR41(run);
  // Step 9: R72.txt from G72.TXT.
  WriteR72(run);
  // Step 10: R13.txt from N13.TXT.
  WriteR13(run);
  // Step 11: X6.txt from D40.txt and G40.txt.
  BuildX6(run);
  // Step 12: X7.txt from N7.TXT.
  BuildX7(run);
}

}  // namespace mobu
