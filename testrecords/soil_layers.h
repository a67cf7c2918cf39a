#pragma once
// X1.txt: the soil description of every soil-layer record of D10B.TXT,
// composed from its codes, with the description's four-digit soil code.
#include <string>

#include "common/code_tables.h"
#include "common/conversion_run.h"
#include "common/record_reader.h"

namespace mobu {

// The position (from 1) of the first entry of the kind's table whose code
// equals the given one, compared unrounded; 0 for a negative code or none.
int FindCodeIndex(const SoilCodeTables& tables, double code, CodeTableKind kind);
// The name of that entry, or nothing when there is none.
std::wstring NameOf(const SoilCodeTables& tables, double code, CodeTableKind kind);

// The description of a D10B.TXT record (fields 9 to 14): admixture, quality
// and main soil names of the first soil, and "<first>と<second>の互層" when the
// record has a second soil.
std::wstring ComposeSoilName(const SoilCodeTables& tables, const RecordFields& fields);

// Step 1 of the test-record run: X1.txt from D10B.TXT, written also (empty)
// when D10B.TXT is missing or empty. Unknown descriptions are added to the
// soil name lists of the PATDAT folder.
void ConvertSoilLayers(ConversionRun& run);

}  // namespace mobu
