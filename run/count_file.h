#pragma once
// The count file CNT.TXT of the destination folder: two values of the copied
// file are kept, and the path lines describe where the converted data lives.
#include "common/conversion_run.h"

namespace mobu {

// Fields 5 and 6 of the count file, kept from the old file into the new.
struct CountValues {
  std::wstring value5;
  std::wstring value6;
};

// Fields 5 and 6 of the destination's CNT.TXT (both empty when the file is
// missing or empty; a field the file does not have is empty). A field 5
// above 20 becomes "2".
CountValues ReadCountFile(ConversionRun& run);

// Writes the destination's CNT.TXT anew: ten lines, from components 3, 4 and
// 5 of the destination path (the drive is the first) and the count values.
void WriteCountFile(ConversionRun& run, const CountValues& values);

}  // namespace mobu
