#pragma once
// G41.TXT merged with its companions G41A.txt and G41B.txt into R41.txt, and
// G72.TXT with its codes and a name from L18b.txt into R72.txt.
#include <string>

#include "common/name_table.h"

namespace mobu {

// The L18b.txt name of the code in field 5 of the current record (its
// numeric reading; 0 names nothing; the first matching record wins),
// followed by three blanks and cut to its first 3 bytes of Shift-JIS. The
// form without a table reads L18b.txt for this record alone.
std::wstring LookupL18bName(NameTable& l18b);
std::wstring LookupL18bName();

// The steps of the test-record run.
void WriteR41();
void WriteR72();

}  // namespace mobu
