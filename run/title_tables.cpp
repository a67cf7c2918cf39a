#include "run/title_tables.h"

#include <optional>
#include <string>

#include "common/finding_texts.h"
#include "common/output_line.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "tables/table_turn.h"

namespace mobu {
namespace {

std::wstring TablePath(const ConversionRun& run, const TitleTable& table) {
  return run.patdat_folder() + table.codes.file_name;
}

std::wstring Blanks(const TitleTable& table) { return std::wstring(table.name_bytes, L' '); }

// A code that names nothing: the table's blanks (or, without a fixed width,
// the code itself), and the run is told unless the code was empty.
std::wstring Unnamed(ConversionRun& run, const TitleTable& table, const std::wstring& code,
                     bool table_absent) {
  const std::wstring result = table.name_bytes > 0 ? Blanks(table) : table_absent ? L"" : code;
  if (!TrimBlanks(code).empty()) {
    run.Found([&] {
      const bool kept = result == code;
      return Finding{kept ? Severity::kInfo : Severity::kWarning, kTitle02File, table.name_line,
                     std::nullopt,
                     TitleCodeUnnamedFinding(table.codes.file_name, TrimBlanks(code), table_absent, kept)};
    });
  }
  return result;
}

}  // namespace

std::wstring LookupTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& code) {
  const bool in_turn = InTurn(run.turn);
  // Before its turn a run changes no shared file: an empty table it finds
  // is deleted once it is in turn.
  const TitleName found = FindTitleName(run.fs, TablePath(run, table), code,
                                        in_turn ? EmptyTable::kDeleted : EmptyTable::kKept, run.tables);
  if (!found.name && !in_turn) {
    run.turn->Await();
    return LookupTitleName(run, table, code);
  }
  if (!found.table_present) return Unnamed(run, table, code, true);
  if (!found.name) return Unnamed(run, table, code, false);
  if (table.name_bytes == 0) return *found.name;
  // Trimmed, blank-filled and cut to the table's width in bytes.
  return OutputLine(run, kTitle02File, table.name_line)
      .LeftInBytes(std::nullopt, TrimBlanks(*found.name), table.name_bytes);
}

std::wstring RegisterTitleName(ConversionRun& run, const TitleTable& table, const std::wstring& name) {
  const std::wstring path = TablePath(run, table);
  const std::wstring wanted = TrimBlanks(name);
  // A missing table holds no name: only a name to add makes it. A blank
  // name is never added, only found, and so needs no turn.
  if (wanted.empty()) {
    if (!ExistingFileLength(run.fs, path)) return table.codes.no_code;
    return FindTitleCode(run.fs, path, table.codes, wanted, run.tables).value_or(table.codes.no_code);
  }
  if (!InTurn(run.turn)) {
    // Before its turn a run only finds names; one it would add waits for the
    // runs before it, which may add it first.
    if (auto found = FindTitleCode(run.fs, path, table.codes, wanted, run.tables)) return *found;
    run.turn->Await();
  }
  const TitleCode given = FindOrAddTitleCode(run.fs, path, table.codes, wanted, run.tables);
  if (given.how == TitleCode::How::kTableFull) {
    run.Found([&] {
      return Finding{Severity::kWarning, kTitle02File, table.code_line, std::nullopt,
                     TitleTableFullFinding(table.codes.file_name,
                                           WithoutLeadingBlank(DoubleText(kLastTitleCode)), wanted)};
    });
  }
  if (given.how == TitleCode::How::kAdded) run.Added(table.codes.file_name, given.code, wanted);
  return given.code;
}

}  // namespace mobu
