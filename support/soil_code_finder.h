#pragma once
// The four-digit code of a soil name, from the name lists KISHITU.TXT (the
// main list) and XKISHITU.TXT (the names added so far) of the PATDAT folder.
// A name in neither list gets a new code and is added to both, so later
// calls and later runs find it in the main list.
#include <string>

namespace mobu {

enum class KishituStatus {
  kFound = 0,        // blank name (code untouched), or exact match in KISHITU.TXT
  kNewEntry = 1,     // in neither list: a new entry made in both
  kFromAdded = 2,    // exact match in XKISHITU.TXT only: its record appended to KISHITU.TXT
};

// Sets code to the name's code, unless the name is blank. number becomes the
// last field of a new entry. Whenever KISHITU.TXT grows, the marker
// PATADD.txt is left in the program's folder (when it can be made). Throws
// FileError when a list is missing, a record is cut short, or a write fails.
KishituStatus FindKishituCode(const std::wstring& name, int number, std::wstring& code);

}  // namespace mobu
