// Conversions on threads of one process, each on a file system of its own,
// into destinations of their own, against one PATDAT folder that they all
// extend: each destination is what the same conversion writes alone, and
// every name they add is in its tables once, under a code of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "platform/file_system.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"

namespace mobu {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 8;

// The scratch folder as a drive: D: on a POSIX host (through MOBU_ROOT), the
// folder's own Windows path on Windows.
class Drive {
 public:
  Drive() {
#ifdef _WIN32
    host_ = scratch_.path();
    base_ = host_.wstring() + L"\\";
#else
    host_ = scratch_.path() / "d";
    fs::create_directory(host_);
    base_ = L"D:\\";
#endif
  }

  // A backend of this build that sees the drive.
  std::unique_ptr<FileSystem> MakeFileSystem() const {
#ifdef _WIN32
    return MakeNativeFileSystem();
#else
    const char* old_root = std::getenv("MOBU_ROOT");
    std::string saved = old_root ? old_root : "";
    ::setenv("MOBU_ROOT", scratch_.path().c_str(), 1);
    auto backend = MakeNativeFileSystem();
    if (old_root) {
      ::setenv("MOBU_ROOT", saved.c_str(), 1);
    } else {
      ::unsetenv("MOBU_ROOT");
    }
    return backend;
#endif
  }

  std::wstring Path(const std::wstring& relative) const { return base_ + relative; }
  fs::path Host(const std::wstring& relative) const {
    std::wstring slashed = relative;
#ifndef _WIN32
    for (auto& c : slashed) {
      if (c == L'\\') c = L'/';
    }
    return host_ / ToUtf8(slashed);
#else
    return host_ / slashed;
#endif
  }
  void Put(const std::wstring& relative, const std::vector<std::wstring>& lines) const {
    test::WriteHostFile(Host(relative), test::Lines(lines));
  }

  // Every file below a folder, by name, with its bytes.
  std::map<std::string, std::string> Files(const std::wstring& relative) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(Host(relative))) {
      files[entry.path().filename().string()] = test::ReadHostFile(entry.path());
    }
    return files;
  }

 private:
  test::ScratchFolder scratch_;
  fs::path host_;
  std::wstring base_;
};

// Boring i: a layer known to the soil list, a layer whose description every
// boring adds, one whose description only this boring adds (admixture i + 1
// of the built-in vocabulary), and a title whose boring method only it adds.
void LayOutBoring(const Drive& drive, int i) {
  const std::wstring folder = L"B" + std::to_wstring(i) + L"\\GANBAN\\";
  drive.Put(folder + L"D10A.TXT", {L"1,1.00,,,,,,,0,0,300,,,,,,,,,",
                                   L"2,2.00,,,,,,,2,10,600,,,,,,,,,",
                                   L"3,3.00,,,,,,," + std::to_wstring(i + 1) + L",20,500,,,,,,,,,"});
  drive.Put(folder + L"G10.TXT", {L"1,90.00,300,"});
  std::vector<std::wstring> title(26);
  title[25] = std::to_wstring(50 + i);  // line 26: the boring method's code, which L2.txt lacks
  drive.Put(folder + L"TITL1.TXT", title);
}

void LayOutTables(const Drive& drive) {
  drive.Put(L"PATDAT\\KONNYU.TXT", {L"3,崖錐堆積物,,,0,0"});
  drive.Put(L"PATDAT\\KISHITU.TXT", {L"0300,砂,    ,    ,    ,0000"});
  drive.Put(L"PATDAT\\XKISHITU.TXT", {L"4001,盛土,    ,    ,    ,0000"});
  drive.Put(L"PATDAT\\L1.txt", {L"1,北海道"});
  drive.Put(L"PATDAT\\L2.txt", {L"1,ロータリー式"});
  drive.Put(L"PATDAT\\L3.txt", {L"1,砂"});
}

RunOutcome Convert(const Drive& drive, FileSystem& fs, int i, const std::wstring& destination) {
  test::RecordingPrompter prompter;
  prompter.source_text = drive.Path(L"B" + std::to_wstring(i) + L"\\GANBAN");
  prompter.destination_text = drive.Path(destination);
  prompter.answers = {Answer::kYes};
  RunOutcome outcome = RunConversion(fs, StartupSettings{drive.Path(L"PATDAT\\")}, prompter.Request(), prompter).outcome;
  if (outcome != RunOutcome::kCompleted && !prompter.messages.empty()) {
    ADD_FAILURE() << "boring " << i << ": " << ToUtf8(prompter.messages.back().text);
  }
  return outcome;
}

// The destination of boring i: the count file names the path's third to
// fifth components, which the two sets of destinations share.
std::wstring Destination(const std::wstring& set, int i) {
  return set + L"\\DATA\\B" + std::to_wstring(i);
}

// The first two fields of each line of a table.
std::vector<std::pair<std::wstring, std::wstring>> CodesAndNames(const std::string& bytes) {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  std::wstring text = DecodeCp932(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L"\r\n", start);
    std::wstring line = text.substr(start, end - start);
    std::size_t comma = line.find(L',');
    std::size_t next = line.find(L',', comma + 1);
    entries.emplace_back(line.substr(0, comma), line.substr(comma + 1, next - comma - 1));
    start = end + 2;
  }
  return entries;
}

void ExpectEachNameOnceUnderACodeOfItsOwn(const std::string& bytes, std::size_t entries,
                                          const char* table) {
  auto lines = CodesAndNames(bytes);
  EXPECT_EQ(lines.size(), entries) << table;
  std::set<std::wstring> codes, names;
  for (const auto& [code, name] : lines) {
    EXPECT_TRUE(codes.insert(code).second) << table << ": code " << ToUtf8(code) << " twice";
    EXPECT_TRUE(names.insert(name).second) << table << ": name " << ToUtf8(name) << " twice";
  }
}

TEST(ParallelRunsTest, RunsOnThreadsWriteWhatEachWritesAloneAndShareTheTablesWhole) {
  Drive drive;
  LayOutTables(drive);
  for (int i = 0; i < kRuns; ++i) LayOutBoring(drive, i);

  // One backend for every thread, as a batch on disk shares the process's.
  const std::unique_ptr<FileSystem> shared = drive.MakeFileSystem();
  std::vector<RunOutcome> outcomes(kRuns, RunOutcome::kFailed);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRuns; ++i) {
    threads.emplace_back([&, i] { outcomes[i] = Convert(drive, *shared, i, Destination(L"THREADS", i)); });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kRuns; ++i) ASSERT_EQ(outcomes[i], RunOutcome::kCompleted) << "boring " << i;

  // One description added by all, one by each: in both soil lists once.
  auto tables = drive.Files(L"PATDAT");
  ExpectEachNameOnceUnderACodeOfItsOwn(tables["KISHITU.TXT"], 1 + 1 + kRuns, "KISHITU.TXT");
  ExpectEachNameOnceUnderACodeOfItsOwn(tables["XKISHITU.TXT"], 1 + 1 + kRuns, "XKISHITU.TXT");
  std::set<std::wstring> added_codes;
  for (const auto& [code, name] : CodesAndNames(tables["XKISHITU.TXT"])) {
    if (code != L"4001") added_codes.insert(code);
  }
  std::set<std::wstring> expected_codes;
  for (int code = 1000; code <= 1000 + kRuns; ++code) expected_codes.insert(std::to_wstring(code));
  EXPECT_EQ(added_codes, expected_codes);
  // Each boring's method: in L2.txt once, the codes 2 to 9.
  ExpectEachNameOnceUnderACodeOfItsOwn(tables["L2.txt"], 1 + kRuns, "L2.txt");

  // Alone, against the tables the threads left, each conversion writes what
  // it wrote on its thread, and adds nothing more.
  for (int i = 0; i < kRuns; ++i) {
    const std::wstring alone = Destination(L"ALONE", i);
    ASSERT_EQ(Convert(drive, *shared, i, alone), RunOutcome::kCompleted);
    EXPECT_EQ(drive.Files(Destination(L"THREADS", i)), drive.Files(alone)) << "boring " << i;
  }
  EXPECT_EQ(drive.Files(L"PATDAT"), tables);
}

}  // namespace
}  // namespace mobu
