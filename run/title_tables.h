#pragma once
// The names of title codes and the codes of title names, from the title code
// tables L1.txt, L2.txt and L3.txt, which the run extends when it meets a name
// that has no code yet: what the run tells of them, and its turn among the
// runs of a batch.
#include <string>

#include "common/conversion_run.h"
#include "tables/title_code_tables.h"

namespace mobu {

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
