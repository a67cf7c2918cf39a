#pragma once
// The title code tables L1.txt, L2.txt and L3.txt of the PATDAT folder: code
// and name pairs shared with other tools, read and extended under the lock of
// each table, so that two runs never give one code to two names or add one
// name twice.
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace mobu {

struct TitleTable {
  const wchar_t* file_name;
  // Width in bytes of the name the forward lookup gives (trimmed, blank-filled,
  // cut). 0: the name as read, a code without an entry stays as it is, and an
  // absent table gives an empty text.
  int name_bytes;
  // Whether the reverse lookup trims the table's names before comparing
  // (the name asked for is always trimmed).
  bool trim_table_names;
  // The code text of a name that has none.
  const wchar_t* no_code;
  // The lines of titl02.txt that show the name and its code, where what the
  // lookups cut or leave out is told.
  long name_line;
  long code_line;
};

inline constexpr TitleTable kL1Table{L"L1.txt", 8, true, L"  ", 18, 17};
inline constexpr TitleTable kL2Table{L"L2.txt", 0, false, L" ", 32, 31};
inline constexpr TitleTable kL3Table{L"L3.txt", 4, false, L" ", 22, 21};

// Codes are numbered up to here; later names get no code.
inline constexpr double kLastTitleCode = 99;

// What a table holds for a code.
struct TitleName {
  bool table_present = false;        // false: missing or empty (an empty one is deleted)
  std::optional<std::wstring> name;  // of the first record with the code
};

// The name of a code, read under the table's lock. A record cut short before
// the match throws FileError.
TitleName FindTitleName(FileSystem& fs, const std::wstring& path, const std::wstring& code);

// The code of a trimmed name already in the table, read under its lock;
// nothing when the table is missing or lacks the name.
std::optional<std::wstring> FindTitleCode(FileSystem& fs, const std::wstring& path,
                                          const TitleTable& table, const std::wstring& wanted);

// What became of a name given a code.
struct TitleCode {
  enum class How {
    kInTable,     // an entry has the name (with its code, or no_code when it has none)
    kBlank,       // a blank name the table lacks: no_code, nothing added
    kTableFull,   // the codes have reached kLastTitleCode: no_code, nothing added
    kAdded,       // the next code, appended with the name
  };
  How how;
  std::wstring code;
};

// The code of a trimmed name, found or added in one hold of the table's lock;
// a missing table is made for it. Throws FileError when the table cannot be
// read or written, or when a record added would follow an end-of-file mark.
TitleCode FindOrAddTitleCode(FileSystem& fs, const std::wstring& path, const TitleTable& table,
                             const std::wstring& wanted);

}  // namespace mobu
