#pragma once
// The names of title codes and the codes of title names, from the title code
// tables L1.txt, L2.txt and L3.txt, which the run extends when it meets a name
// that has no code yet: what the run tells of them, and its turn among the
// runs of a batch.
#include <string>

#include "common/conversion_run.h"
#include "tables/title_code_tables.h"

namespace mobu {

struct TitleTable {
  TitleCodeTable codes;
  // Width in bytes of the name the forward lookup gives (trimmed, blank-filled,
  // cut). 0: the name as read, a code without an entry stays as it is, and an
  // absent table gives an empty text.
  int name_bytes;
  // The lines of titl02.txt that show the name and its code, where what the
  // lookups cut or leave out is told.
  long name_line;
  long code_line;
};

inline constexpr TitleTable kL1Table{{L"L1.txt", true, L"  "}, 8, 18, 17};
inline constexpr TitleTable kL2Table{{L"L2.txt", false, L" "}, 0, 32, 31};
inline constexpr TitleTable kL3Table{{L"L3.txt", false, L" "}, 4, 22, 21};

// The title file whose lines show the three names and their codes.
inline const std::wstring kTitle02File = L"titl02.txt";

// The name the table gives a code. A code without an entry gives blanks of
// the name's width, or the code itself when the table has no fixed width; a
// missing or empty table gives blanks of the width.
std::wstring LookupTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& code);

// The code of a name; a name the table lacks gets the next code and is added
// to the table file, unless the table's codes have reached 99 or the name is
// blank. Never empty: a name without a code gives the table's no_code text.
std::wstring RegisterTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& name);

}  // namespace mobu
