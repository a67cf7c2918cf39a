#pragma once
// mobu-convert SOURCE DEST: the window's start-up settings read, then exactly
// what the Execute button does with the two folder texts, the message boxes
// on standard error.
#include "cli/options.h"

namespace mobu {

int RunSingle(const Options& options);

}  // namespace mobu
