#include "platform/interrupt.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace mobu {
namespace {

// A signal handler can reach nothing else.
std::atomic<bool>* stop_flag = nullptr;

#ifdef _WIN32
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The second press ends the program.
  if (stop_flag->exchange(true)) return FALSE;
  return TRUE;
}
#else
extern "C" void OnInterrupt(int) { stop_flag->store(true); }
#endif

}  // namespace

void StopOnInterrupt(std::atomic<bool>& stop) {
  stop_flag = &stop;
#ifdef _WIN32
  SetConsoleCtrlHandler(OnControl, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // The handler is taken once: the second press ends the program.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
#endif
}

}  // namespace mobu
