#pragma once
// The N4 rework: N4.TXT of the destination folder rewritten in place as
// comma-separated records of fixed widths.
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Rewrites N4.TXT of the destination folder; a missing one
// is left as an empty file by the presence test, and nothing more happens.
// The new file replaces the old one in one step. A record cut short, or a
// field 4 that is no number, throws FileError and leaves N4.TXT as it was.
void ReworkN4(ConversionRun& run);

}  // namespace mobu
