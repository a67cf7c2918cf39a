#pragma once
// The standard penetration test records: N5.TXT into the fixed 3-character
// columns of X5.txt with the N-value converted to a penetration of 30 cm,
// and the two header files copied along.
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// The N-value converted to 30 cm: with a penetration of 0 (not given) the
// blow count itself, fraction kept; otherwise the integer part (toward zero)
// of 30 x blows / penetration, computed exactly on the decimal numbers the
// texts begin with, so that 11 blows over 11 cm give 30 and 3 over 0.1 give
// 900.
double ConvertedNValue(const std::wstring& blows, const std::wstring& penetration);

// The step of the test-record run: X5.txt from N5.TXT, then X5.hed and
// X5.hd2 from N5.hed and N5.hd2 when those hold data. Nothing at all when
// N5.TXT is missing or empty.
void WriteX5(ConversionRun& run);

}  // namespace mobu
