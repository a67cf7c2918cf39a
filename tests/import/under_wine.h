#pragma once
// Whether the tests run under Wine, whose MSXML SAX reader does not take in
// the entities a document declares: it stops at the first use of one, as at
// an undeclared entity (Windows' own reader expands them).
#ifdef _WIN32
#include <windows.h>
#endif

namespace mobu::test {

inline bool UnderWine() {
#ifdef _WIN32
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

}  // namespace mobu::test
