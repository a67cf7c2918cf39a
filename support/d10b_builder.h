#pragma once
// D10B.TXT, the soil-layer records the test-record converters read: the
// records of D10A.TXT above the first G10.TXT record's depth, then every
// G10.TXT record spread out to the same 20-field shape.
#include "common/conversion_run.h"

namespace mobu {

// Rebuilds D10B.TXT in the run's destination folder, one line per field.
// The presence tests leave an empty D10A.TXT or G10.TXT there when none
// exists. A record cut short throws FileError.
void BuildD10B(ConversionRun& run);

}  // namespace mobu
