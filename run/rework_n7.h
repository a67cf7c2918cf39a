#pragma once
// The N7 rework: N7.TXT of the destination folder rewritten as records of
// fixed byte widths, its class code translated to the target's numbering.
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Rewrites N7.TXT (when it holds data) through N7_WK.TXT, which then takes
// its place in one step.
void ReworkN7(ConversionRun& run);

// Output field 3: the class code of input field 3 in the target's numbering.
std::wstring TranslateN7Code(const std::wstring& field);

}  // namespace mobu
