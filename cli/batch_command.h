#pragma once
// mobu-convert --batch SOURCE_ROOT DEST_ROOT: every boring of an archive
// converted, several at once, with progress on standard error and one report.
#include "cli/options.h"

namespace mobu {

int RunBatchCommand(const Options& options);

}  // namespace mobu
