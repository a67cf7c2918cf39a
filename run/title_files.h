#pragma once
// The title block: TITL1.TXT and TITL2.TXT of the destination folder, one
// value a line, rearranged into titl01.txt and titl02.txt, with three values
// exchanged between codes and names through the title code tables.

#include <optional>
#include <string>

#include "common/boring_position.h"
#include "common/conversion_run.h"
#include "platform/file_system.h"

namespace mobu {

// Reads the destination's title files (a missing one counts as all empty
// lines) and writes titl01.txt and titl02.txt there; may add names to
// L1.txt, L2.txt and L3.txt of the PATDAT folder.
void ConvertTitleFiles(ConversionRun& run);

// Where the boring lies, as the TITL2.TXT of a source folder (ending with
// "\") writes it: its lines 5 to 10 (a line the file does not have is
// empty), without a datum, which the file does not name. Nothing when the
// file is missing or empty. Nothing is ever written to the source.
std::optional<PositionTexts> ReadTitlePosition(FileSystem& fs, const std::wstring& folder);

}  // namespace mobu
