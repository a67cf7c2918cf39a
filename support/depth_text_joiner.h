#pragma once
// Depth-tagged remarks joined into a numbered list, one line per remark.
#include <string>

#include "common/conversion_run.h"

namespace mobu {

// Reads <base>.txt of the destination folder (records of 3 fields: unused,
// depth, text) and writes <base>.tmp beside it: per remark its number (3
// characters), its depth with two decimals cut, not rounded (7 characters),
// and its text in double quotes. A record whose depth is empty or blank
// continues the remark before it. Writes nothing and returns false when the
// input is missing or holds no data. A last record cut short throws
// kShortRecord.
bool JoinDepthTexts(ConversionRun& run, const std::wstring& base_name);

// The step of the test-record run: when N12.TXT holds data, joins it into
// N12.tmp and copies that to X12.TXT (N12.tmp stays).
void WriteX12(ConversionRun& run);

}  // namespace mobu
