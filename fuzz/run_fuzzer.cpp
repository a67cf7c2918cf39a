// A whole Execute run (RunConversion, run/execute_run.*) over a small fixed
// boring on an in-memory file system, with one source file and one reference
// table replaced by fuzzed bytes.
//
// The boring: the sample of examples/ (GANBAN, PATDAT with LTABLE, SYSTEM32),
// which holds every source file and reference table the run reads. The input:
//
//   byte 0      which source file is replaced (kSourceFiles, modulo)
//   byte 1      which table is replaced (kTables, modulo)
//   bytes 2...  the source file's new bytes, then "@@TABLE@@" and the table's
//               new bytes; without the marker the table stays as it is.
//
// Empty bytes make the file missing (only a missing or empty file counts as
// missing), which the run must take as well.
//
// Invariants: no crash and no sanitizer report; no exception escapes the run;
// the run completes (with nothing shown but the question that makes the
// destination), or a step fails and the prompter shows the failure report
// (or the source holds no data at all and the run refuses, before touching
// anything); the pointer ends normal; the source folder and the system
// directory are unchanged (the source side is read-only); KISHITU.TXT and
// L1.txt-L3.txt only grow at their ends (records are only ever appended); no
// table lock is left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/folder_setting.h"
#include "fuzz_check.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "run/execute_run.h"

namespace mobu::fuzz {
namespace {

const std::wstring kSource = L"D:\\GANBAN\\";
const std::wstring kPatdat = L"D:\\PATDAT\\";
const std::wstring kSystem = L"C:\\WINDOWS\\SYSTEM32\\";
const std::string_view kTableMarker = "@@TABLE@@";

// Every file of the source folder that the run reads, and a few it only
// copies or renames.
const wchar_t* const kSourceFiles[] = {
    L"CNT.TXT",   L"TITL1.TXT", L"TITL2.TXT", L"D10A.TXT",  L"D10B.TXT",  L"G10.TXT",
    L"G10A.TXT",  L"D12.TXT",   L"D12A.TXT",  L"D11.TXT",   L"D20.TXT",   L"D30.TXT",
    L"G50.TXT",   L"D70.TXT",   L"D80.TXT",   L"G90.TXT",   L"D60.TXT",   L"G30.TXT",
    L"G31.TXT",   L"G32.TXT",   L"G33.TXT",   L"G34.TXT",   L"G35.TXT",   L"G41.TXT",
    L"G41A.txt",  L"G41B.txt",  L"G72.TXT",   L"N3_1.txt",  L"N5.hed",    L"N5.hd2",
    L"D40.txt",   L"G40.txt",   L"N3.TXT",    L"N5.TXT",    L"N11.TXT",   L"N12.TXT",
    L"N13.TXT",   L"N7.TXT",    L"N4.TXT",
};

// The reference tables of the PATDAT folder, those of the Patdat.ini folder
// (D:\PATDAT\LTABLE\) and Patdat.ini itself.
const wchar_t* const kTables[] = {
    L"D:\\PATDAT\\KONNYU.TXT",       L"D:\\PATDAT\\KISHITU.TXT", L"D:\\PATDAT\\XKISHITU.TXT",
    L"D:\\PATDAT\\L1.txt",           L"D:\\PATDAT\\L2.txt",      L"D:\\PATDAT\\L3.txt",
    L"D:\\PATDAT\\L4.txt",           L"D:\\PATDAT\\l10.txt",     L"D:\\PATDAT\\L13.txt",
    L"D:\\PATDAT\\L14.txt",          L"D:\\PATDAT\\L15.txt",     L"D:\\PATDAT\\L16.txt",
    L"D:\\PATDAT\\L17.txt",          L"D:\\PATDAT\\L18b.txt",    L"D:\\PATDAT\\L19.txt",
    L"D:\\PATDAT\\L23.txt",          L"D:\\PATDAT\\L100.txt",    L"D:\\PATDAT\\LTABLE\\L8.txt",
    L"D:\\PATDAT\\LTABLE\\L9.txt",   L"D:\\PATDAT\\LTABLE\\L22.txt",
    L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini",
};

// The tables that only ever grow by whole records at their end.
const wchar_t* const kAppendOnly[] = {L"D:\\PATDAT\\KISHITU.TXT", L"D:\\PATDAT\\L1.txt",
                                      L"D:\\PATDAT\\L2.txt", L"D:\\PATDAT\\L3.txt"};

const std::wstring kCreate = L"ﾌｫﾙﾀﾞがありません。新規作成しますか？";
const std::wstring kFailed = L"変換中にエラーが発生しました。\n";
const std::wstring kNoData = L"データがありません。";

// The boring's files: Windows path -> bytes.
using Files = std::map<std::wstring, std::string>;

std::filesystem::path RepositoryFolder() {
  if (const char* dir = std::getenv("MOBU_SOURCE_DIR")) return dir;
  return MOBU_SOURCE_DIR_DEFAULT;
}

// Every file below a host folder, as Windows paths below `under`.
void AddHostFolder(Files& files, const std::filesystem::path& host, const std::wstring& under) {
  if (!std::filesystem::is_directory(host)) {
    std::fprintf(stderr, "run_fuzzer: no folder %s (set MOBU_SOURCE_DIR to the repository)\n",
                 host.c_str());
    std::abort();
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(host)) {
    if (!entry.is_regular_file()) continue;
    std::wstring path = under;
    for (const auto& part : std::filesystem::relative(entry.path(), host)) {
      if (path.back() != L'\\') path += L'\\';
      path += FromUtf8(part.string());
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[path] = std::string(std::istreambuf_iterator<char>(in), {});
  }
}

const Files& Boring() {
  static const Files files = [] {
    Files f;
    auto repo = RepositoryFolder();
    AddHostFolder(f, repo / "examples" / "GANBAN", kSource);
    AddHostFolder(f, repo / "examples" / "PATDAT", kPatdat);
    AddHostFolder(f, repo / "examples" / "SYSTEM32", kSystem);
    return f;
  }();
  return files;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A path as the file system matches it: ASCII letters in upper case, doubled
// separators as one.
std::wstring Matched(const std::wstring& path) {
  std::wstring out;
  for (wchar_t c : path) {
    if (c == L'\\' && !out.empty() && out.back() == L'\\') continue;
    out += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
  }
  return out;
}

// The files below a folder, however spelled, with their bytes.
Files FilesUnder(const test::MemoryFileSystem& fs, const std::wstring& folder) {
  Files files;
  for (const auto& path : fs.AllPaths()) {
    if (!StartsWith(Matched(path), Matched(folder)) || path.back() == L'\\') continue;
    files[Matched(path)] = fs.Content(path).value_or("");
  }
  return files;
}

void Run(std::string_view input) {
  std::size_t source_index = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  std::size_t table_index = input.size() < 2 ? 0 : static_cast<unsigned char>(input[1]);
  input.remove_prefix(input.size() < 2 ? input.size() : 2);
  std::wstring source_file = kSource + kSourceFiles[source_index % std::size(kSourceFiles)];
  std::wstring table_file = kTables[table_index % std::size(kTables)];
  std::string_view source_bytes = input;
  std::optional<std::string_view> table_bytes;
  if (auto marker = input.find(kTableMarker); marker != std::string_view::npos) {
    source_bytes = input.substr(0, marker);
    table_bytes = input.substr(marker + kTableMarker.size());
  }

  test::MemoryFileSystem fs(L"CD");
  for (const auto& [path, bytes] : Boring()) fs.PutFile(path, bytes);
  fs.PutFolder(L"C:\\MOBU");
  fs.PutFolder(L"D:\\DATA");
  auto put = [&fs](const std::wstring& path, std::string_view bytes) {
    if (bytes.empty()) {
      if (fs.Content(path)) fs.DeleteFile(path);
    } else {
      fs.PutFile(path, std::string(bytes));
    }
  };
  put(source_file, source_bytes);
  if (table_bytes) put(table_file, *table_bytes);

  // The start-up of the window (the settings file is not fuzzed), then the run.
  const StartupSettings settings{ReadFolderSetting(fs, L"Patdat32.ini")};
  FUZZ_CHECK(settings.patdat_folder == kPatdat);

  const Files source_before = FilesUnder(fs, kSource);
  const Files system_before = FilesUnder(fs, kSystem);
  Files tables_before;
  for (const wchar_t* table : kAppendOnly) tables_before[table] = fs.Content(table).value_or("");

  test::RecordingPrompter prompter;
  prompter.source_text = L"D:\\GANBAN";
  prompter.destination_text = L"D:\\DATA\\B-1";
  prompter.answers = {Answer::kYes};
  RunOutcome outcome = RunOutcome::kFailed;
  try {
    outcome = RunConversion(fs, settings, prompter.Request(), prompter).outcome;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "an exception escaped the run: %s\n", error.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "an exception escaped the run\n");
    std::abort();
  }

  // MOBU_FUZZ_REPORT=1 shows what each input did (for replaying the corpus).
  static const bool report = std::getenv("MOBU_FUZZ_REPORT") != nullptr;
  if (report) {
    const char* names[] = {"completed", "refused", "failed"};
    std::string shown;
    for (const auto& message : prompter.messages) {
      std::string text = ToUtf8(message.text);
      for (char& c : text) c = c == '\n' ? '|' : c;
      shown += " [" + text + "]";
    }
    std::fprintf(stderr, "%s + %s: %s%s\n", ToUtf8(source_file).c_str(), ToUtf8(table_file).c_str(),
                 names[static_cast<int>(outcome)], shown.c_str());
  }

  switch (outcome) {
    case RunOutcome::kCompleted:
      FUZZ_CHECK(prompter.steps_begun == 1 && prompter.steps_failed == 0);
      FUZZ_CHECK(prompter.messages.size() == 1 && prompter.messages[0].text == kCreate);
      break;
    case RunOutcome::kFailed: {
      // The failure report: the heading line, the file, what went wrong.
      FUZZ_CHECK(prompter.steps_failed == 1);
      FUZZ_CHECK(!prompter.messages.empty());
      const RunMessage& report = prompter.messages.back();
      FUZZ_CHECK(StartsWith(report.text, kFailed));
      FUZZ_CHECK(report.text.find(L'\n', kFailed.size()) != std::wstring::npos);
      FUZZ_CHECK(report.title == kApplicationTitle);
      FUZZ_CHECK(report.buttons == MessageButtons::kOk);
      FUZZ_CHECK(report.icon == MessageIcon::kExclamation);
      break;
    }
    case RunOutcome::kRefused:
      // Only a source without data is refused here: the paths are good.
      FUZZ_CHECK(prompter.messages.size() == 1 && prompter.messages[0].text == kNoData);
      FUZZ_CHECK(!fs.Attributes(L"D:\\DATA\\B-1"));
      break;
  }

  FUZZ_CHECK(FilesUnder(fs, kSource) == source_before);
  FUZZ_CHECK(FilesUnder(fs, kSystem) == system_before);
  for (const auto& [table, before] : tables_before) {
    std::string after = fs.Content(table).value_or("");
    FUZZ_CHECK(before.empty() || after.compare(0, before.size(), before) == 0);
  }
  for (const auto& path : fs.AllPaths()) {
    std::wstring name = Matched(path);
    FUZZ_CHECK(!(name.size() > 4 && name.compare(name.size() - 4, 4, L".LCK") == 0));
  }
}

}  // namespace
}  // namespace mobu::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mobu::fuzz::Boring();  // read once, before the first input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mobu::fuzz::Run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
