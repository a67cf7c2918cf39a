#include "tables/kishitu_lists.h"

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/strings.h"
#include "platform/codec.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "tables/table_lock.h"
#include "tables/table_turn.h"

namespace mobu {
namespace {

// Codes from here up are kept for names entered by hand; added names are
// numbered below them, from 1000.
constexpr double kFirstReservedCode = 4000;
constexpr double kLowestAddedCode = 1000;

using SoilRecord = std::array<std::wstring, 6>;

// Four digits with leading zeros: the number text without its leading blank.
std::wstring FourDigits(double value) {
  return RightChars(L"0000" + WithoutLeadingBlank(DoubleText(value)), 4);
}

// Only a hint for other tools: a folder the user cannot write is no failure.
void MakeMarker(FileSystem& fs) {
  try {
    fs.OpenCreatingLength(fs.ProgramFolder() + L"PATADD.txt");
  } catch (const FileError&) {
  }
}

std::wstring JoinFields(const SoilRecord& record) {
  std::wstring line = record[0];
  for (std::size_t k = 1; k < record.size(); ++k) line += L"," + record[k];
  return line;
}

// Reads the records of a list's bytes from `from` on, handing each to visit.
// Returns where the reading stopped (nothing but blanks and line ends, or
// the end of the data, after it). A record cut short throws kShortRecord
// with its number in the whole list: records_before records precede `from`.
std::size_t ReadSoilRecords(const std::wstring& path, const std::string& bytes,
                            std::size_t from, long records_before,
                            const std::function<void(SoilRecord&&)>& visit) {
  TextInput input(path, bytes.substr(from));
  try {
    while (!input.AtEnd()) {
      input.BeginRecord();
      SoilRecord record;
      for (auto& field : record) field = input.ReadField().text;
      visit(std::move(record));
    }
  } catch (const FileError& error) {
    throw FileError(path, error.reason(), records_before + error.record());
  }
  return from + static_cast<std::size_t>(input.Position() - 1);
}

// A line that is exactly one record: no quotes, six fields that end with it.
// An added list of such lines reads as its lines, so a line inserted is a
// record inserted there and nothing else changes.
std::optional<SoilRecord> RecordOfLine(const std::wstring& line) {
  if (line.find(L'"') != std::wstring::npos) return std::nullopt;
  TextInput input(std::wstring(), EncodeCp932(line) + "\r\n");
  SoilRecord record;
  for (auto& field : record) {
    auto read = input.TryReadField();
    if (!read) return std::nullopt;
    field = std::move(read->text);
  }
  if (input.Position() - 1 != input.Length()) return std::nullopt;
  return record;
}

}  // namespace

// KISHITU.TXT: its bytes as on disk followed by what this holder appended,
// and the code of the first record of each name. An append is read on from
// where the last reading stopped when a fresh reading of the whole would
// reach that point in the same state; otherwise the whole is read again.
struct KishituLists::MainList {
  std::wstring path;
  std::string bytes;
  std::size_t saved = 0;  // bytes on disk
  std::size_t stop = 0;   // where the last reading stopped
  long records = 0;
  bool quoted = false;    // a quote anywhere: a field may run on over line ends
  std::unordered_map<std::wstring, std::wstring> codes;
  std::optional<FileError> cut_short;
  bool holds_end_mark = false;  // Ctrl-Z: reading stops there

  MainList(FileSystem& fs, std::wstring list_path)
      : path(std::move(list_path)), bytes(fs.ReadFile(path)), saved(bytes.size()) {
    quoted = bytes.find('"') != std::string::npos;
    holds_end_mark = HoldsEndOfFileMark(bytes);
    ReadOn();
  }

  void ReadOn() {
    try {
      stop = ReadSoilRecords(path, bytes, stop, records, [&](SoilRecord&& record) {
        ++records;
        codes.try_emplace(std::move(record[1]), std::move(record[0]));
      });
    } catch (const FileError& error) {
      // Every later lookup reads the whole list and so fails here too.
      cut_short = error;
    }
  }

  const std::wstring* CodeOf(const std::wstring& name) const {
    if (cut_short) throw *cut_short;
    auto found = codes.find(name);
    return found == codes.end() ? nullptr : &found->second;
  }

  // A record added after an end-of-file mark would never be read, here or by
  // the system that reads the list.
  void RefuseAfterEndMark() const {
    if (holds_end_mark) throw FileError(path, FailureReason::kAfterEndMark);
  }

  void AppendLine(const std::wstring& line) {
    RefuseAfterEndMark();
    std::string record = EncodeCp932(LacksLastLineEnd(bytes) ? L"\r\n" + line : line) + "\r\n";
    if (!ReadsOnInto(record)) {
      stop = 0;
      records = 0;
      codes.clear();
    }
    cut_short.reset();
    holds_end_mark = HoldsEndOfFileMark(record);
    bytes += record;
    quoted = quoted || record.find('"') != std::string::npos;
    ReadOn();
  }

  // Whether reading on from the last stop reads the record exactly as a
  // fresh reading of the whole list would: the last reading used up every
  // byte, and its last field ended at a comma or a line end that the record
  // cannot extend (a CR followed by LF would be one line end; a quoted field
  // left open runs on over whatever follows).
  bool ReadsOnInto(const std::string& record) const {
    if (cut_short || quoted || stop != bytes.size()) return false;
    if (bytes.empty()) return true;
    char last = bytes.back();
    return last == '\n' || last == ',' || (last == '\r' && record.front() != '\n');
  }

  // Brings the list up to the file as another program left it. Its bytes
  // are read, and when those this list holds are still the file's first
  // part, byte for byte, and the reading stopped at the end of a record
  // that what follows cannot extend, only the bytes after them are read on,
  // from where the reading stopped. False when the list must be read anew
  // (the file was rewritten, shortened, or its last record runs on).
  bool CatchUp(FileSystem& fs) {
    std::string now = fs.ReadFile(path);
    if (saved != bytes.size() || now.size() < bytes.size() ||
        now.compare(0, bytes.size(), bytes) != 0) {
      return false;
    }
    if (now.size() == bytes.size()) return true;
    std::string added = now.substr(bytes.size());
    if (holds_end_mark || !ReadsOnInto(added)) return false;
    holds_end_mark = HoldsEndOfFileMark(added);
    quoted = quoted || added.find('"') != std::string::npos;
    bytes = std::move(now);
    saved = bytes.size();
    ReadOn();
    return true;
  }

  void Save(FileSystem& fs) {
    if (saved == bytes.size()) return;
    std::unique_ptr<WritableFile> file = fs.OpenForAppend(path);
    file->Append(std::string_view(bytes).substr(saved));
    file->Sync();
    file->Close();
    saved = bytes.size();
    MakeMarker(fs);
  }
};

// XKISHITU.TXT: its lines as a rewrite keeps them, the first record of each
// name, and where the next new entry goes: before the first line whose code
// is 4000 or more, its code following the code of the line before it.
struct KishituLists::AddedList {
  std::wstring path;
  std::vector<std::wstring> lines;
  std::unordered_map<std::wstring, SoilRecord> records;
  std::optional<FileError> cut_short;
  bool lines_are_records = true;
  std::size_t insert_at = 0;
  double remembered = 0;
  bool changed = false;

  AddedList(FileSystem& fs, std::wstring list_path) : path(std::move(list_path)) {
    std::string bytes = fs.ReadFile(path);
    TextInput input(path, bytes);
    while (!input.AtEnd()) lines.push_back(input.ReadLine());
    Index(bytes);
    for (insert_at = 0; insert_at < lines.size(); ++insert_at) {
      double line_code = CodeOfLine(lines[insert_at]);
      if (line_code >= kFirstReservedCode) break;
      remembered = line_code;
    }
  }

  // Rewritten in place by every run that adds to it: read anew once changed.
  bool CatchUp(FileSystem&) { return false; }

  static double CodeOfLine(const std::wstring& line) { return NumericValue(LeftChars(line, 4)); }

  void Index(const std::string& bytes) {
    records.clear();
    cut_short.reset();
    std::vector<SoilRecord> in_order;
    try {
      ReadSoilRecords(path, bytes, 0, 0, [&](SoilRecord&& record) { in_order.push_back(record); });
    } catch (const FileError& error) {
      cut_short = error;
    }
    for (auto& record : in_order) records.try_emplace(record[1], record);
    lines_are_records = !cut_short && in_order.size() == lines.size();
    for (std::size_t i = 0; lines_are_records && i < lines.size(); ++i) {
      lines_are_records = RecordOfLine(lines[i]) == in_order[i];
    }
  }

  const SoilRecord* RecordOf(const std::wstring& name) const {
    if (cut_short) throw *cut_short;
    auto found = records.find(name);
    return found == records.end() ? nullptr : &found->second;
  }

  std::wstring Rewritten() const {
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    return text;
  }

  struct Entry {
    std::wstring line;
    std::wstring code;
  };

  // Inserts the entry of a new name and returns it; the first added name
  // gets the code 1000.
  Entry Insert(const std::wstring& name, int number) {
    double last = remembered < kLowestAddedCode ? kLowestAddedCode - 1 : remembered;
    std::wstring code = FourDigits(last + 1);
    std::wstring entry = code + L"," + name + L",    ,    ,    ," + FourDigits(number);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), entry);
    double entry_code = CodeOfLine(entry);
    if (entry_code < kFirstReservedCode) {
      ++insert_at;
      remembered = entry_code;
    }
    changed = true;
    std::optional<SoilRecord> record = RecordOfLine(entry);
    if (lines_are_records && record && !records.count((*record)[1])) {
      records.emplace((*record)[1], *record);
    } else {
      // The lines do not read as one record each: read the list as it will be.
      Index(EncodeCp932(Rewritten()));
    }
    return {entry, code};
  }

  void Save(FileSystem& fs) {
    if (!changed) return;
    // In place on the disk before records with its codes are appended to
    // KISHITU.TXT: a crash must not bring back the list without them.
    FileRewrite rewrite(fs, path, WithExtension(path, L"TMP"), Replacement::kReachesDisk);
    for (const auto& line : lines) rewrite.WriteLine(line);
    rewrite.Commit();
    changed = false;
  }
};

namespace {
// How the cache of the reference tables knows the lists: each by its type.
const std::wstring kListReading = L"soil list";
}  // namespace

KishituLists::KishituLists(FileSystem& fs, std::wstring patdat_folder, RunReport* report,
                           TableCache* tables, const TableTurn* turn)
    : fs_(fs),
      patdat_folder_(std::move(patdat_folder)),
      report_(report),
      tables_(tables),
      turn_(turn) {}

// The list as an earlier run left it in the cache, when the file is still as
// that run wrote it; otherwise read now. Only ever under the lists' lock.
// A list that another program changed since is brought up to the file when
// it can be (what it appended read on), else read anew.
template <typename List>
std::unique_ptr<List> KishituLists::Open(const std::wstring& path) {
  if (tables_) {
    auto kept = tables_->TakeKept(TableKey<List>{path, kListReading}, fs_.Stamp(path));
    if (kept.data && (kept.unchanged || kept.data->CatchUp(fs_))) return std::move(kept.data);
  }
  return std::make_unique<List>(fs_, path);
}

template <typename List>
void KishituLists::Keep(std::unique_ptr<List> list) {
  if (tables_ && list) {
    const std::wstring path = list->path;
    tables_->Put(TableKey<List>{path, kListReading}, fs_.Stamp(path), std::move(list));
  }
}
KishituLists::~KishituLists() = default;

KishituCode KishituLists::FindCode(const std::wstring& name, int number) {
  const std::wstring wanted = TrimBlanks(name);
  if (wanted.empty()) return {};
  const bool in_turn = InTurn(turn_);

  // The two lists are one unit: another run must not add between our read
  // and our write, or a name could be added twice or a code given twice.
  // The lock is held until Save, as long as the lists are relied on here.
  const std::wstring main_path = patdat_folder_ + L"KISHITU.TXT";
  if (!lock_) lock_ = LockTable(fs_, main_path);
  if (!main_) main_ = Open<MainList>(main_path);

  // A name found only as part of a longer one is no match: only a record
  // that holds the whole name counts, and the first such record wins.
  if (const std::wstring* found = main_->CodeOf(wanted)) return {KishituStatus::kFound, *found};
  if (!in_turn) {
    // Before its turn a run only finds names (so it has added none yet); one
    // it would add waits, without the lists, for the runs before it.
    LetGo();
    turn_->Await();
    return FindCode(name, number);
  }

  if (!added_) added_ = Open<AddedList>(patdat_folder_ + L"XKISHITU.TXT");
  if (const SoilRecord* found = added_->RecordOf(wanted)) {
    main_->AppendLine(JoinFields(*found));
    added_to_main_.push_back({L"KISHITU.TXT", (*found)[0], wanted});
    return {KishituStatus::kFromAdded, (*found)[0]};
  }

  // Refused before the added list takes the name, so that a failed lookup
  // leaves the lists as they were.
  main_->RefuseAfterEndMark();
  AddedList::Entry entry = added_->Insert(wanted, number);
  main_->AppendLine(entry.line);
  added_to_added_.push_back({L"XKISHITU.TXT", entry.code, wanted});
  added_to_main_.push_back({L"KISHITU.TXT", entry.code, wanted});
  return {KishituStatus::kNewEntry, entry.code};
}

void KishituLists::Tell(std::vector<AddedRecord>& saved) {
  if (report_) report_->added.insert(report_->added.end(), saved.begin(), saved.end());
  saved.clear();
}

void KishituLists::Save() {
  // The added list first: should the append to the main list then fail, the
  // new names are still in the added list, where the next lookup finds them
  // and copies them to the main list.
  if (added_) added_->Save(fs_);
  Tell(added_to_added_);
  if (main_) main_->Save(fs_);
  Tell(added_to_main_);
  LetGo();
}

// Both lists as on disk: kept for the next run, still under the lock, which
// then goes.
void KishituLists::LetGo() {
  Keep(std::move(added_));
  Keep(std::move(main_));
  lock_.reset();
}

}  // namespace mobu
