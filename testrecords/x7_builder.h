#pragma once
// The class table X7.txt: one line per interval record of N7.txt, with a
// column pair for each known class that occurs (at most 10, by code).
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Writes X7.txt from N7.txt of the destination folder and L8.txt of the
// folder named in Patdat.ini (read afresh and kept in the run).
// A missing or empty N7.txt is deleted and nothing is written; so is nothing
// when Patdat.ini names no folder.
void BuildX7(ConversionRun& run);

// The thickness of an interval in whole centimetres, (bottom - top) x 100
// with the fraction dropped toward zero, computed exactly on the decimal
// numbers the two texts begin with; plain digits, a minus sign when negative.
std::wstring ThicknessText(const std::wstring& top, const std::wstring& bottom);

}  // namespace mobu
