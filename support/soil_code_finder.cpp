#include "support/soil_code_finder.h"

#include <array>
#include <optional>

#include "common/shared_state.h"
#include "common/strings.h"
#include "common/table_lock.h"
#include "platform/codec.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

// Codes from here up are kept for names entered by hand; added names are
// numbered below them, from 1000.
constexpr double kFirstReservedCode = 4000;
constexpr double kLowestAddedCode = 1000;

using SoilRecord = std::array<std::wstring, 6>;

struct BestRecord {
  SoilRecord fields;
  bool exact = false;
};

std::wstring ListPath(const wchar_t* name) { return Shared().patdat_folder + name; }

// The best record of a list: the first one whose name is contained in the
// name and longer than every earlier such name. The whole list is read, so a
// record cut short anywhere stops the run.
std::optional<BestRecord> FindBestRecord(const std::wstring& list, const std::wstring& name) {
  TextInput input = TextInput::Open(list);
  std::optional<BestRecord> best;
  while (!input.AtEnd()) {
    input.BeginRecord();
    SoilRecord record;
    for (auto& field : record) field = input.ReadField().text;
    const std::wstring& listed = record[1];
    if (listed.empty() || name.find(listed) == std::wstring::npos) continue;
    if (best && listed.size() <= best->fields[1].size()) continue;
    best = BestRecord{record, listed.size() == name.size()};
  }
  return best;
}

// Four digits with leading zeros: the number text without its leading blank.
std::wstring FourDigits(double value) {
  std::wstring text = DoubleText(value);
  if (!text.empty() && text.front() == L' ') text.erase(0, 1);
  return RightChars(L"0000" + text, 4);
}

// Another tool may have left the list without a last line end; an appended
// record must not join its last line. Blanks alone after the last line end
// are no record: the reader skips them before the added code.
bool LacksLastLineEnd(const std::wstring& path) {
  auto length = Fs().FileLength(path);
  if (!length || *length == 0) return false;
  std::string bytes = Fs().ReadFile(path);
  std::size_t last_line_end = bytes.find_last_of("\r\n");
  std::size_t last_line = last_line_end == std::string::npos ? 0 : last_line_end + 1;
  return bytes.find_first_not_of(' ', last_line) != std::string::npos;
}

void AppendToMainList(const std::wstring& line) {
  const std::wstring path = ListPath(L"KISHITU.TXT");
  AppendLineToFile(path, LacksLastLineEnd(path) ? L"\r\n" + line : line);
}

// Only a hint for other tools: a folder the user cannot write is no failure.
void MakeMarker() {
  try {
    Fs().OpenCreatingLength(Fs().ProgramFolder() + L"PATADD.txt");
  } catch (const FileError&) {
  }
}

std::wstring JoinFields(const SoilRecord& record) {
  std::wstring line = record[0];
  for (std::size_t k = 1; k < record.size(); ++k) line += L"," + record[k];
  return line;
}

// Inserts the new entry into XKISHITU.TXT before the first line whose code is
// 4000 or more (at the end when there is none) and replaces the list in one
// step. Returns the entry line; its code follows the last code below 4000
// before it, and the first added name gets 1000.
std::wstring InsertNewEntry(const std::wstring& name, int number, std::wstring& code) {
  const std::wstring path = ListPath(L"XKISHITU.TXT");
  TextInput input = TextInput::Open(path);
  std::wstring rewritten;
  std::wstring entry;
  double remembered = 0;
  auto write_entry = [&] {
    double last = remembered < kLowestAddedCode ? kLowestAddedCode - 1 : remembered;
    code = FourDigits(last + 1);
    entry = code + L"," + name + L",    ,    ,    ," + FourDigits(number);
    rewritten += entry + L"\r\n";
  };
  while (!input.AtEnd()) {
    std::wstring line = input.ReadLine();
    double line_code = NumericValue(LeftChars(line, 4));
    if (entry.empty() && line_code >= kFirstReservedCode) write_entry();
    if (entry.empty()) remembered = line_code;
    rewritten += line + L"\r\n";
  }
  if (entry.empty()) write_entry();
  Fs().ReplaceFile(path, EncodeCp932(rewritten));
  return entry;
}

}  // namespace

KishituStatus FindKishituCode(const std::wstring& name, int number, std::wstring& code) {
  const std::wstring wanted = TrimBlanks(name);
  if (wanted.empty()) return KishituStatus::kFound;

  // The two lists are one unit: another run must not add between our read
  // and our write, or a name could be added twice or a code given twice.
  const std::wstring main_list = ListPath(L"KISHITU.TXT");
  auto lock = LockTable(main_list, LockFileOf(main_list));

  auto main_best = FindBestRecord(main_list, wanted);
  if (main_best && main_best->exact) {
    code = main_best->fields[0];
    return KishituStatus::kFound;
  }

  auto added_best = FindBestRecord(ListPath(L"XKISHITU.TXT"), wanted);
  if (added_best && added_best->exact) {
    code = added_best->fields[0];
    AppendToMainList(JoinFields(added_best->fields));
    MakeMarker();
    return KishituStatus::kFromAdded;
  }

  AppendToMainList(InsertNewEntry(wanted, number, code));
  MakeMarker();
  return KishituStatus::kNewEntry;
}

}  // namespace mobu
