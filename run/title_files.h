#pragma once
// The title block: TITL1.TXT and TITL2.TXT of the destination folder, one
// value a line, rearranged into titl01.txt and titl02.txt, with three values
// exchanged between codes and names through the title code tables.

#include "common/conversion_run.h"

namespace mobu {

// Reads the destination's title files (a missing one counts as all empty
// lines) and writes titl01.txt and titl02.txt there; may add names to
// L1.txt, L2.txt and L3.txt of the PATDAT folder.
void ConvertTitleFiles(ConversionRun& run);

}  // namespace mobu
