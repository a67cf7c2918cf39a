#pragma once
// The layer property records: G30.TXT to G35.TXT, two property codes per
// depth, into R30.txt to R35.txt with the codes and their names.
#include <string>

#include "common/conversion_run.h"
#include "common/output_line.h"
#include "tables/name_table.h"
#include "testrecords/coded_names.h"

namespace mobu {

// Pads or cuts both fields to exactly 6 characters and names their
// codes (each field's numeric reading rounded to a whole number) from the
// table of the conversion's order number: 1 L19.txt, 2 L13.txt, 3 L16.txt,
// 4 L17.txt (whose second field is skipped), 5 L14.txt, 6 L15.txt. A code of
// 0 has no name; of several matching records the last wins. The table is read
// whole for every record; the form with an order number reads it for this
// record alone, for line 1 of its output. The line shows the fields as
// fields 3 and 5 and their names as 4 and 6; a cut and a code without an
// entry are told there.
NameTable LayerNameTable(const ConversionRun& run, int order);
NamedCodeFields LookupLayerNames(const std::wstring& field3, const std::wstring& field4,
                                 NameTable& table, const OutputLine& place);
NamedCodeFields LookupLayerNames(ConversionRun& run, const std::wstring& field3,
                                 const std::wstring& field4, int order);

// The step of the test-record run: R30.txt, R31.txt, R34.txt, R35.txt,
// R32.txt and R33.txt in this order, each from its G file when that holds data.
void WriteLayerPropertyRecords(ConversionRun& run);

}  // namespace mobu
