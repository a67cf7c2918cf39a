#include "run/title_tables.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/byte_cuts.h"
#include "common/output_line.h"
#include "common/presence.h"
#include "common/record_reader.h"
#include "common/strings.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "tables/table_lock.h"
#include "tables/table_turn.h"

namespace mobu {
namespace {

// Codes are numbered up to here; later names get no code.
constexpr double kLastCode = 99;
// The highest code before any record is read.
constexpr double kNoHighestCode = -999;

std::wstring TablePath(const ConversionRun& run, const TitleTable& table) {
  return run.patdat_folder() + table.file_name;
}

std::wstring Blanks(const TitleTable& table) { return std::wstring(table.name_bytes, L' '); }

// A code that names nothing: the table's blanks (or, without a fixed width,
// the code itself), and the run is told unless the code was empty.
std::wstring Unnamed(ConversionRun& run, const TitleTable& table, const std::wstring& code,
                     bool table_absent) {
  const std::wstring result = table.name_bytes > 0 ? Blanks(table) : table_absent ? L"" : code;
  if (!TrimBlanks(code).empty()) {
    run.Found([&] {
      const std::wstring why = table_absent ? std::wstring(table.file_name) + L" がない（または空の）ため"
                                            : L"コード「" + TrimBlanks(code) + L"」は " +
                                                  table.file_name + L" にないため";
      const bool kept = result == code;
      return Finding{kept ? Severity::kInfo : Severity::kWarning, kTitle02File, table.name_line,
                     std::nullopt,
                     why + (kept ? L"、名前の代わりにコードをそのまま書きました。"
                                 : L"、コード「" + TrimBlanks(code) + L"」の名前は空です。")};
    });
  }
  return result;
}

// The name the table gives a code, or nothing when no entry has that code.
std::optional<std::wstring> FindNameOfCode(RecordReader& table, double code) {
  while (RecordFields* record = table.Next(2)) {
    if (NumericValue((*record)[1]) == code) return (*record)[2];
  }
  return std::nullopt;
}

// The lock of a table, or nothing when the table is missing.
std::unique_ptr<FileLock> LockPresentTable(FileSystem& fs, const std::wstring& path) {
  try {
    return LockTable(fs, path);
  } catch (const FileError& error) {
    if (error.reason() == FailureReason::kMissing) return nullptr;
    throw;
  }
}

// The records of a table, read under its lock; nothing when it is missing or
// empty. An empty table is deleted here: under the lock, so that a record
// another run appends in that moment is never deleted with it.
std::optional<RecordReader> OpenTitleTable(FileSystem& fs, const std::wstring& path) {
  auto lock = LockPresentTable(fs, path);
  if (!lock) return std::nullopt;
  return RecordReader::Open(fs, path);
}

// What a title table holds for a name: its code when an entry has the name,
// and the highest code (codes below -999 never count).
struct TitleScan {
  std::optional<std::wstring> code;
  double highest = kNoHighestCode;
  bool any_record = false;
};

TitleScan ScanTitleTable(const std::wstring& path, const std::string& bytes, const TitleTable& table,
                         const std::wstring& wanted) {
  TitleScan scan;
  TextInput input(path, bytes);
  while (!input.AtEnd()) {
    input.BeginRecord();
    scan.any_record = true;
    Field code = input.ReadField();
    Field table_name = input.ReadField();
    scan.highest = std::max(scan.highest, NumericValue(code.text));
    if ((table.trim_table_names ? TrimBlanks(table_name.text) : table_name.text) == wanted) {
      // A matching entry without a code still counts as found: nothing is added.
      scan.code = code.text.empty() ? std::wstring(table.no_code) : code.text;
      return scan;
    }
  }
  return scan;
}

// The code of a name already in the table, read under its lock; nothing when
// the table is missing or lacks the name.
std::optional<std::wstring> FindTitleCode(FileSystem& fs, const std::wstring& path,
                                          const TitleTable& table, const std::wstring& wanted) {
  auto lock = LockPresentTable(fs, path);
  if (!lock) return std::nullopt;
  return ScanTitleTable(path, fs.ReadFile(path), table, wanted).code;
}

}  // namespace

std::wstring LookupTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& code) {
  const bool in_turn = InTurn(run.turn);
  std::optional<RecordReader> reader = OpenTitleTable(run.fs, TablePath(run, table));
  std::optional<std::wstring> name =
      reader ? FindNameOfCode(*reader, NumericValue(code)) : std::nullopt;
  if (!name && !in_turn) {
    run.turn->Await();
    return LookupTitleName(run, table, code);
  }
  if (!reader) return Unnamed(run, table, code, true);
  if (!name) return Unnamed(run, table, code, false);
  if (table.name_bytes == 0) return *name;
  // Trimmed, blank-filled and cut to the table's width in bytes.
  return OutputLine(run, kTitle02File, table.name_line)
      .LeftInBytes(std::nullopt, TrimBlanks(*name), table.name_bytes);
}

std::wstring RegisterTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& name) {
  const std::wstring path = TablePath(run, table);
  const std::wstring wanted = TrimBlanks(name);
  // A missing table holds no name: only a name to add makes it.
  if (wanted.empty() && !ExistingFileLength(run.fs, path)) return table.no_code;
  if (!wanted.empty() && !InTurn(run.turn)) {
    // Before its turn a run only finds names; one it would add waits for the
    // runs before it, which may add it first.
    if (auto found = FindTitleCode(run.fs, path, table, wanted)) return *found;
    run.turn->Await();
  }
  // Held from the read to the append, so that two runs never give one code
  // to two names or add one name twice. A missing table is made empty first:
  // the name is added to it.
  auto lock = LockTable(run.fs, path, MissingTable::kCreated);
  const std::string bytes = run.fs.ReadFile(path);
  const TitleScan scan = ScanTitleTable(path, bytes, table, wanted);
  if (scan.code) return *scan.code;

  // An empty table starts its numbering at 1.
  double last = scan.any_record ? scan.highest : 0;
  if (wanted.empty()) return table.no_code;
  if (last >= kLastCode) {
    run.Found([&] {
      return Finding{Severity::kWarning, kTitle02File, table.code_line, std::nullopt,
                     std::wstring(table.file_name) + L" のコードは " +
                         WithoutLeadingBlank(DoubleText(kLastCode)) + L" までのため、「" + wanted +
                         L"」は追加されず、そのコードは空白です。"};
    });
    return table.no_code;
  }
  // A record added after an end-of-file mark would never be read: the next
  // new name would get the same code.
  if (HoldsEndOfFileMark(bytes)) throw FileError(path, FailureReason::kAfterEndMark);
  std::wstring new_code = WithoutLeadingBlank(DoubleText(last + 1));
  std::wstring record = new_code + L"," + wanted;
  if (LacksLastLineEnd(bytes)) record = L"\r\n" + record;
  AppendLineToFile(run.fs, path, record);
  run.Added(table.file_name, new_code, wanted);
  return new_code;
}

}  // namespace mobu
