#pragma once
// A code and name table of the reference folders, read once and kept in
// memory for the many lookups of one step. The table is opened at the first
// lookup, not before: a step that looks nothing up never touches it, so a
// missing or damaged table fails exactly where a reading of the file for each
// lookup would fail.
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "tables/table_cache.h"

namespace mobu {

class NameTable {
 public:
  // Records of `fields` fields: the first is the key (its numeric reading),
  // field `name_field` (from 1) the name. With a cache, what an earlier run
  // read of the unchanged file serves again.
  NameTable(FileSystem& fs, std::wstring path, int fields, int name_field,
            TableCache* cache = nullptr);

  // The name of the first record with the key (null when none has it), as a
  // reading that stops at its first match finds it: a record cut short after
  // that match is never reached; one before it (or no match) throws
  // kShortRecord. The name stays valid as long as the table.
  const std::wstring* FirstNameOf(double key);

  // The name of the last record with the key (null when none has it). The
  // whole table is read, so a record cut short anywhere throws kShortRecord.
  const std::wstring* LastNameOf(double key);

  // Reads the whole table without taking anything: a lookup that can match
  // nothing still fails on a damaged table.
  void ReadWhole();

  // The table's file name, for findings.
  std::wstring FileName() const;

 private:
  // Keys of the records before the first record cut short (all records when
  // none is), with the name of their first and their last record.
  struct Entries {
    std::unordered_map<double, std::wstring> first;
    std::unordered_map<double, std::wstring> last;
    std::optional<FileError> cut_short;
  };

  const Entries& Load();
  Entries Read() const;

  FileSystem* fs_;
  std::wstring path_;
  int fields_;
  int name_field_;
  TableCache* cache_;
  std::shared_ptr<const Entries> entries_;
};

}  // namespace mobu
