#include "tables/title_code_tables.h"

#include <algorithm>
#include <memory>

#include "common/record_reader.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "tables/table_cache.h"
#include "tables/table_lock.h"

namespace mobu {
namespace {

// The highest code before any record is read.
constexpr double kNoHighestCode = -999;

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
// empty. An empty table is deleted here, unless kept: under the lock, so
// that a record another run appends in that moment is never deleted with it.
std::optional<RecordReader> OpenTitleTable(FileSystem& fs, const std::wstring& path,
                                           EmptyTable empty) {
  auto lock = LockPresentTable(fs, path);
  if (!lock) return std::nullopt;
  if (empty == EmptyTable::kKept && fs.FileLength(path).value_or(0) == 0) return std::nullopt;
  return RecordReader::Open(fs, path);
}

// The bytes of a table that holds any, as read under its lock, shared
// through the cache while the table keeps its stamp; nothing without a
// cache, or for a missing or empty table, which the locked reading handles
// (an empty one may be deleted).
std::shared_ptr<const std::string> KeptTable(TableCache* cache, FileSystem& fs, const std::wstring& path) {
  if (!cache) return nullptr;
  auto bytes = cache->Shared(fs, TableKey<std::string>{path, L"title codes"}, [&] {
    auto lock = LockPresentTable(fs, path);
    return lock ? fs.ReadFile(path) : std::string();
  });
  return bytes->empty() ? nullptr : bytes;
}

// The name the table gives a code, or nothing when no entry has that code.
std::optional<std::wstring> FindNameOfCode(RecordReader& table, double code) {
  while (RecordFields* record = table.Next(2)) {
    if (NumericValue((*record)[1]) == code) return (*record)[2];
  }
  return std::nullopt;
}

// What a title table holds for a name: its code when an entry has the name,
// and the highest code (codes below -999 never count).
struct TitleScan {
  std::optional<std::wstring> code;
  double highest = kNoHighestCode;
  bool any_record = false;
};

TitleScan ScanTitleTable(const std::wstring& path, const std::string& bytes, const TitleCodeTable& table,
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

}  // namespace

TitleName FindTitleName(FileSystem& fs, const std::wstring& path, const std::wstring& code,
                        EmptyTable empty, TableCache* cache) {
  if (auto kept = KeptTable(cache, fs, path)) {
    RecordReader reader(TextInput(path, *kept));
    return {true, FindNameOfCode(reader, NumericValue(code))};
  }
  std::optional<RecordReader> reader = OpenTitleTable(fs, path, empty);
  if (!reader) return {};
  return {true, FindNameOfCode(*reader, NumericValue(code))};
}

std::optional<std::wstring> FindTitleCode(FileSystem& fs, const std::wstring& path,
                                          const TitleCodeTable& table, const std::wstring& wanted,
                                          TableCache* cache) {
  if (auto kept = KeptTable(cache, fs, path)) return ScanTitleTable(path, *kept, table, wanted).code;
  auto lock = LockPresentTable(fs, path);
  if (!lock) return std::nullopt;
  return ScanTitleTable(path, fs.ReadFile(path), table, wanted).code;
}

TitleCode FindOrAddTitleCode(FileSystem& fs, const std::wstring& path, const TitleCodeTable& table,
                             const std::wstring& wanted, TableCache* cache) {
  // A name the kept table has needs no lock: only an addition does.
  if (auto kept = KeptTable(cache, fs, path)) {
    if (auto code = ScanTitleTable(path, *kept, table, wanted).code) return {TitleCode::How::kInTable, *code};
  }
  // Held from the read to the append. A missing table is made empty first:
  // the name is added to it.
  auto lock = LockTable(fs, path, MissingTable::kCreated);
  const std::string bytes = fs.ReadFile(path);
  const TitleScan scan = ScanTitleTable(path, bytes, table, wanted);
  if (scan.code) return {TitleCode::How::kInTable, *scan.code};

  // An empty table starts its numbering at 1.
  double last = scan.any_record ? scan.highest : 0;
  if (wanted.empty()) return {TitleCode::How::kBlank, table.no_code};
  if (last >= kLastTitleCode) return {TitleCode::How::kTableFull, table.no_code};
  // A record added after an end-of-file mark would never be read: the next
  // new name would get the same code.
  if (HoldsEndOfFileMark(bytes)) throw FileError(path, FailureReason::kAfterEndMark);
  std::wstring new_code = WithoutLeadingBlank(DoubleText(last + 1));
  std::wstring record = new_code + L"," + wanted;
  if (LacksLastLineEnd(bytes)) record = L"\r\n" + record;
  AppendLineToFile(fs, path, record);
  return {TitleCode::How::kAdded, new_code};
}

}  // namespace mobu
