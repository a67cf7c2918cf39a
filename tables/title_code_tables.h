#pragma once
// The title code tables L1.txt, L2.txt and L3.txt of the PATDAT folder: code
// and name pairs shared with other tools, read and extended under the lock of
// each table, so that two runs never give one code to two names or add one
// name twice. With a cache, what a run read of a table under its lock serves
// the lookups after it, of this run and of the runs after it, for as long
// as the table keeps its stamp: a lookup that finds its name there takes no
// lock and reads nothing.
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace mobu {

class TableCache;

// A table as its lookups and additions read it.
struct TitleCodeTable {
  const wchar_t* file_name;
  // Whether the reverse lookup trims the table's names before comparing
  // (the name asked for is always trimmed).
  bool trim_table_names;
  // The code text of a name that has none.
  const wchar_t* no_code;
};

// Codes are numbered up to here; later names get no code.
inline constexpr double kLastTitleCode = 99;

// What a table holds for a code.
struct TitleName {
  bool table_present = false;        // false: missing or empty (an empty one is deleted)
  std::optional<std::wstring> name;  // of the first record with the code
};

// What a lookup does with an empty table: deletes it, as the run does, or
// leaves it alone, as a run of a batch does before its turn, when it may
// change no shared file.
enum class EmptyTable { kDeleted, kKept };

// The name of a code, read under the table's lock. A record cut short before
// the match throws FileError.
TitleName FindTitleName(FileSystem& fs, const std::wstring& path, const std::wstring& code,
                        EmptyTable empty = EmptyTable::kDeleted, TableCache* cache = nullptr);

// The code of a trimmed name already in the table, read under its lock;
// nothing when the table is missing or lacks the name.
std::optional<std::wstring> FindTitleCode(FileSystem& fs, const std::wstring& path,
                                          const TitleCodeTable& table, const std::wstring& wanted,
                                          TableCache* cache = nullptr);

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
TitleCode FindOrAddTitleCode(FileSystem& fs, const std::wstring& path, const TitleCodeTable& table,
                             const std::wstring& wanted, TableCache* cache = nullptr);

}  // namespace mobu
