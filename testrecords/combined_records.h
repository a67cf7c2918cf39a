#pragma once
// G41.TXT merged with its companions G41A.txt and G41B.txt into R41.txt, and
// G72.TXT with its codes and a name from L18b.txt into R72.txt.
#include <string>

#include "common/conversion_run.h"
#include "common/output_line.h"
#include "common/record_reader.h"
#include "tables/name_table.h"

namespace mobu {

// The L18b.txt name of the code in field 5 of a G72.TXT record (its
// numeric reading; 0 names nothing; the first matching record wins),
// followed by three blanks and cut to its first 3 bytes of Shift-JIS: field
// 7 of the line, where a cut and a code without an entry are told. The form
// without a table reads L18b.txt for this record alone, for line 1 of R72.txt.
std::wstring LookupL18bName(const RecordFields& record, NameTable& l18b, const OutputLine& place);
std::wstring LookupL18bName(ConversionRun& run, const RecordFields& record);

// The steps of the test-record run.
void WriteR41(ConversionRun& run);
void WriteR72(ConversionRun& run);

}  // namespace mobu
