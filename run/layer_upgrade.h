#pragma once
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Rewrites each of G31.TXT to G35.TXT in the destination folder that is in
// the older layout (its first line holds exactly two commas: number, depth,
// one code) in the current one (number, depth, two codes), in one step per
// file. Files in the current layout stay byte for byte; the presence test
// leaves an empty file for a missing one. A last record cut short is written
// with its missing fields empty.
void UpgradeLayerPropertyFiles(ConversionRun& run);

}  // namespace mobu
