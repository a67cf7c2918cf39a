#pragma once
// The count file CNT.TXT of the destination folder: two values of the copied
// file are kept, and the path lines describe where the converted data lives.
#include "common/conversion_run.h"

namespace mobu {

// Reads fields 5 and 6 of the destination's CNT.TXT into the run's count
// values (both empty when the file is missing or empty; a field the file does
// not have stays empty). A field 5 above 20 becomes "2".
void ReadCountFile(ConversionRun& run);

// Writes the destination's CNT.TXT anew: ten lines from the destination path
// components and the count values.
void WriteCountFile(ConversionRun& run);

}  // namespace mobu
