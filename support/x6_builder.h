#pragma once
// The layer table X6.txt: the layer records of D40.txt and G40.txt merged by
// depth, each with its name from L23.txt and up to 20 property columns shared
// by the whole table.
#include <vector>

#include "common/conversion_run.h"

namespace mobu {

// Merges D40.txt and G40.txt of the destination folder into X6.txt. Reads
// the folder of Patdat.ini afresh and keeps it in the run; returns
// without writing when neither file holds data or Patdat.ini names no folder.
void BuildX6(ConversionRun& run);

// Each distinct value once, ascending.
std::vector<float> SortedDistinct(std::vector<float> values);

}  // namespace mobu
