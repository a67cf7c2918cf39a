#include "run/title_tables.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/byte_cuts.h"
#include "common/record_reader.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "common/table_lock.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

// Codes are numbered up to here; later names get no code.
constexpr double kLastCode = 99;
// The highest code before any record is read.
constexpr double kNoHighestCode = -999;

std::wstring TablePath(const TitleTable& table) {
  return Shared().patdat_folder + table.file_name;
}

// The name in the table's width: trimmed, padded with blanks, cut by bytes.
std::wstring FittedName(const TitleTable& table, const std::wstring& name) {
  return LeftBytes(TrimBlanks(name) + std::wstring(table.name_bytes, L' '), table.name_bytes);
}

std::wstring Blanks(const TitleTable& table) { return std::wstring(table.name_bytes, L' '); }

// The name the table gives a code, or nothing when no entry has that code.
std::optional<std::wstring> FindNameOfCode(double code) {
  auto& shared = Shared();
  for (;;) {
    ReadRecordFields(2, 0);
    if (shared.record_marks[0] == -999) return std::nullopt;
    if (NumericValue(shared.record_fields[1]) == code) return shared.record_fields[2];
  }
}

// The bytes of a table, or nothing when the file does not exist: a missing
// table is an empty one, which the first added name creates.
std::optional<std::string> TableBytes(const std::wstring& path) {
  if (!Fs().FileLength(path)) return std::nullopt;
  return Fs().ReadFile(path);
}

// A table that another tool wrote may lack its last line end; a record added
// to it must not be joined to its last one. Blanks alone after the last line
// end are no record: the reader skips them before the added code.
bool LacksLastLineEnd(const std::optional<std::string>& bytes) {
  if (!bytes) return false;
  std::size_t last_line_end = bytes->find_last_of("\r\n");
  std::size_t last_line = last_line_end == std::string::npos ? 0 : last_line_end + 1;
  return bytes->find_first_not_of(' ', last_line) != std::string::npos;
}

// The number text of a code, as the table holds it: no leading blank.
std::wstring CodeText(double code) {
  std::wstring text = DoubleText(code);
  return text.front() == L' ' ? text.substr(1) : text;
}

}  // namespace

void LookupTitleName(const TitleTable& table, std::wstring& value) {
  // An empty table is deleted here: under the lock, so that a record another
  // run appends in that moment is never deleted with it.
  const std::wstring path = TablePath(table);
  auto lock = LockTable(path, LockFileOf(path));
  int missing = 0;
  OpenSourceRecords(path, missing);
  if (missing) {
    value = Blanks(table);
    return;
  }
  std::optional<std::wstring> name = FindNameOfCode(NumericValue(value));
  CloseSourceRecords();
  if (name) {
    value = table.name_bytes > 0 ? FittedName(table, *name) : *name;
  } else if (table.name_bytes > 0) {
    value = Blanks(table);
  }
}

std::wstring RegisterTitleName(const TitleTable& table, const std::wstring& name) {
  const std::wstring path = TablePath(table);
  const std::wstring wanted = TrimBlanks(name);
  // Held from the read to the append, so that two runs never give one code
  // to two names or add one name twice.
  auto lock = LockTable(path, LockFileOf(path));
  const std::optional<std::string> bytes = TableBytes(path);
  TextInput input(path, bytes.value_or(std::string()));

  // A name found returns at once; a new code follows the highest of the
  // whole table (codes below -999 never count).
  double highest = kNoHighestCode;
  bool any_record = false;
  while (!input.AtEnd()) {
    input.BeginRecord();
    any_record = true;
    Field code = input.ReadField();
    Field table_name = input.ReadField();
    highest = std::max(highest, NumericValue(code.text));
    if ((table.trim_table_names ? TrimBlanks(table_name.text) : table_name.text) == wanted) {
      // A matching entry without a code still counts as found: nothing is added.
      return code.text.empty() ? std::wstring(table.no_code) : code.text;
    }
  }

  // An empty table starts its numbering at 1.
  double last = any_record ? highest : 0;
  if (last >= kLastCode || wanted.empty()) return table.no_code;
  // A record added after an end-of-file mark would never be read: the next
  // new name would get the same code.
  if (bytes && HoldsEndOfFileMark(*bytes)) throw FileError(path, FailureReason::kAfterEndMark);
  std::wstring new_code = CodeText(last + 1);
  std::wstring record = new_code + L"," + wanted;
  if (LacksLastLineEnd(bytes)) record = L"\r\n" + record;
  AppendLineToFile(path, record);
  return new_code;
}

}  // namespace mobu
