// A boring exchange file of any bytes, read and converted as the Execute run
// converts it (RunImportedConversion, import/imported_run.*) on an in-memory
// file system.
//
// Invariants: no crash and no sanitizer report; reading the file either
// gives a boring or refuses it (ImportRefused), nothing else; every line of
// the source files built holds only what code page 932 holds, in its number
// of fields (D10A.TXT 20, N5.TXT 10, N12.TXT 3 with the third quoted and no
// quote inside); no exception escapes the run, which completes, is refused
// with one message, or fails with one; nothing is ever written beside the
// file, and a file refused writes nothing at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "import/boring_xml.h"
#include "import/import_refusal.h"
#include "import/imported_run.h"
#include "import/source_files.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "tables/soil_code_tables.h"

namespace mobu::fuzz {
namespace {

long Count(const std::wstring& line, wchar_t c) { return static_cast<long>(std::count(line.begin(), line.end(), c)); }

void CheckLines(const std::optional<std::vector<std::wstring>>& lines, long commas) {
  if (!lines) return;
  for (const auto& line : *lines) {
    FUZZ_CHECK(Cp932RoundTrips(line));
    if (commas >= 0) FUZZ_CHECK(Count(line, L',') == commas && Count(line, L'"') == 0);
  }
}

// The files built, when the bytes read as a boring.
bool CheckBuilt(std::string_view bytes) {
  std::optional<BoringFile> file;
  try {
    file.emplace(ReadBoringFile(bytes));
  } catch (const ImportRefused&) {
    return false;
  }
  const ImportedSource source = BuildSourceFiles(*file, BuiltInSoilCodeTables(), L"B.xml");
  const SourceFiles& files = source.files;
  CheckLines(files.d10a, 19);
  CheckLines(files.n5, 9);
  CheckLines(files.titl2, 0);
  CheckLines(files.g10a, 3);
  CheckLines(files.d10b, 0);
  if (files.n12) {
    for (const auto& line : *files.n12) {
      FUZZ_CHECK(Cp932RoundTrips(line));
      const std::size_t quote = line.find(L'"');
      FUZZ_CHECK(quote != std::wstring::npos && line.back() == L'"' && quote + 1 < line.size());
      FUZZ_CHECK(Count(line.substr(0, quote), L',') == 2 && Count(line, L'"') == 2);
    }
  }
  return true;
}

void CheckRun(std::string_view bytes, bool read) {
  test::MemoryFileSystem fs(L"CD");
  fs.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
  fs.PutFile(L"D:\\PATDAT\\KISHITU.TXT", "");
  fs.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
  fs.PutFile(L"D:\\XML\\B.xml", std::string(bytes));
  const auto before = fs.AllPaths();
  test::RecordingPrompter prompter;
  prompter.answers = {Answer::kYes};
  RunReport report;
  RunResult result;
  try {
    result = RunImportedConversion(fs, StartupSettings{L"D:\\PATDAT\\"}, {L"D:\\XML\\B.xml", L"D:\\OUT"},
                                   prompter, &report);
  } catch (...) {
    FUZZ_CHECK(!"an exception escaped the run");
  }
  FUZZ_CHECK(report.outcome == result.outcome);
  const auto boxes = prompter.messages.size();
  if (result.outcome == RunOutcome::kCompleted) FUZZ_CHECK(boxes == 1);  // the question
  if (result.outcome != RunOutcome::kCompleted) FUZZ_CHECK(boxes >= 1 && boxes <= 2);
  if (!read) FUZZ_CHECK(result.outcome == RunOutcome::kRefused && boxes == 1 && fs.AllPaths() == before);
  FUZZ_CHECK(fs.ReadFile(L"D:\\XML\\B.xml") == bytes);
  FUZZ_CHECK(fs.FindFiles(L"D:\\XML\\*.*").size() == 1);
}

}  // namespace
}  // namespace mobu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool read = mobu::fuzz::CheckBuilt(bytes);
  mobu::fuzz::CheckRun(bytes, read);
  return 0;
}
