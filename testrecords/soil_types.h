#pragma once
// X4.txt: the soil type of every record of N4.TXT, its D12A.TXT name and the
// number KONNYU.TXT gives that name.
#include "common/conversion_run.h"

namespace mobu {

// Step 2 of the test-record run: X4.txt from N4.TXT, skipped when N4.TXT is
// missing or empty.
void ConvertSoilTypes(ConversionRun& run);

}  // namespace mobu
