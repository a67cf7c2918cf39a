#pragma once
// Ctrl-C asks a long piece of work to stop instead of ending the program: the
// flag is set, and the work stops at its next good place. A second Ctrl-C
// ends the program as usual.
#include <atomic>

namespace mobu {

// The flag must outlive the program's work (a static or main's own).
void StopOnInterrupt(std::atomic<bool>& stop);

}  // namespace mobu
