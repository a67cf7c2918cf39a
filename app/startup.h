#pragma once
// Program start: the window's load step and the message loop.
#include <windows.h>

#include "app/main_window.h"

namespace mobu {

// The load step, run before the window is shown: centres the window, reads
// the PATDAT folder, and points the source folder list at the current
// drive's data folder. False when the program has to end instead (no PATDAT
// folder is set; the user has been told).
bool LoadForm1(MainWindow& window);

// The whole program; its result is the process's exit code.
int RunProgram(HINSTANCE instance, int show_command);

}  // namespace mobu
