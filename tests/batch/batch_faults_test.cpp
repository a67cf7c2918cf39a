// A batch of three borings, failed at each of its file operations in turn:
// the boring in hand when the operation failed is reported as failed with
// the file and the reason, the batch goes on and converts every other
// boring; the shared tables stay whole (whole records, no code or name
// twice, the two soil lists agreeing), each converted boring has the codes
// the tables give its names, and the batch run again without failures
// completes the tables as a batch without failures leaves them.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "batch/batch_run.h"
#include "batch/small_archive.h"
#include "faulty_file_system.h"
#include "platform/codec.h"

namespace mobu {
namespace {

using test::FaultyFileSystem;
using test::OperationKind;

constexpr int kBorings = 3;
const StartupSettings kSettings{L"D:\\PATDAT\\"};


struct BatchOnDisk {
  std::unique_ptr<test::MemoryFileSystem> disk = test::Archive(kBorings);
  std::vector<Boring> borings = FindBorings(*disk, L"D:\\ARCH", L"D:\\OUT");
  BatchOutcome outcome;

  void Run(FileSystem& through) {
    test::NoProgress quiet;
    std::atomic<bool> stop{false};
    outcome = RunBatch([&](std::size_t) -> FileSystem& { return through; }, kSettings, borings, 1,
                       quiet, stop);
  }

  // Every file below a folder with its bytes.
  std::map<std::wstring, std::string> Under(const std::wstring& folder) const {
    std::map<std::wstring, std::string> files;
    for (const auto& path : disk->AllPaths()) {
      if (path.rfind(folder, 0) != 0) continue;
      if (auto bytes = disk->Content(path)) files[path] = *bytes;
    }
    return files;
  }
};

// The file a failure is told of: a rewrite's work file (XKISHITU.TMP,
// N7_WK.TXT) is told as the file it rewrites.
std::wstring ToldName(const std::wstring& path) {
  std::wstring name = FileNamePart(path);
  if (name.size() > 4 && name.substr(name.size() - 4) == L".TMP") return name.substr(0, name.size() - 4) + L".TXT";
  if (auto at = name.find(L"_WK."); at != std::wstring::npos) name.erase(at, 3);
  return name;
}

// Whole records, no code or name twice, and every added soil name of the
// main list in the list of added names too.
void ExpectWholeTables(const test::MemoryFileSystem& fs, const std::string& what) {
  std::map<std::wstring, std::wstring> lists[2];
  const wchar_t* names[2] = {L"KISHITU.TXT", L"XKISHITU.TXT"};
  for (int i = 0; i < 2; ++i) {
    const std::string bytes = fs.Content(L"D:\\PATDAT\\" + std::wstring(names[i])).value_or("");
    EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << what;
    lists[i] = test::NamesByCode(bytes, what.c_str());
  }
  for (const auto& [code, name] : lists[0]) {
    if (code < L"1000" || code >= L"4000") continue;
    EXPECT_EQ(lists[1][code], name) << what << ": " << ToUtf8(code) << " not in both lists";
  }
  test::NamesByCode(fs.Content(L"D:\\PATDAT\\L2.txt").value_or(""), what.c_str());
}

TEST(BatchFaultsTest, EachFailureFailsOneBoringAndTheBatchGoesOnWithTheTablesWhole) {
  BatchOnDisk complete;
  FaultyFileSystem counting(*complete.disk);
  complete.Run(counting);
  ASSERT_TRUE(AllCompleted(complete.outcome));
  const auto tables = complete.Under(L"D:\\PATDAT\\");

  int cases = 0;
  for (OperationKind kind : test::kOperationKinds) {
    for (int k = 1; k <= counting.Count(kind); ++k) {
      BatchOnDisk batch;
      FaultyFileSystem faulty(*batch.disk, test::Fault{kind, k});
      batch.Run(faulty);
      const std::string what = std::string(test::KindName(kind)) + " " + std::to_string(k);
      ASSERT_TRUE(faulty.injected()) << what;
      ++cases;

      ASSERT_EQ(batch.outcome.runs.size(), static_cast<std::size_t>(kBorings)) << what;
      int failed = 0;
      for (std::size_t i = 0; i < batch.outcome.runs.size(); ++i) {
        const RunReport& run = batch.outcome.runs[i];
        if (run.outcome == RunOutcome::kCompleted) {
          test::ExpectCodesOfTheTables(*batch.disk, batch.borings[i].destination + L"\\");
          continue;
        }
        ++failed;
        EXPECT_EQ(run.outcome, RunOutcome::kFailed) << what;
        ASSERT_FALSE(run.messages.empty()) << what;
        EXPECT_NE(run.messages.back().find(ToldName(faulty.injected()->path())), std::wstring::npos)
            << what << ": " << ToUtf8(run.messages.back());
      }
      // Only the marker of an added name, and the size of a written file
      // that the report asks for once a boring is done (told as 0 bytes),
      // may fail without stopping a boring.
      const std::wstring& path = faulty.injected()->path();
      const bool marker = path.find(L"PATADD") != std::wstring::npos;
      bool measured = false;
      for (const auto& run : batch.outcome.runs) {
        if (PathKey(FolderPart(path)) != PathKey(run.destination)) continue;
        for (const auto& file : run.files()) {
          measured = measured || (kind == OperationKind::kQuery && file.name == FileNamePart(path) &&
                                  file.bytes == 0);
        }
      }
      EXPECT_LE(failed, 1) << what;
      if (failed == 0) {
        EXPECT_TRUE(marker || measured) << what << ": " << ToUtf8(path) << " failed unnoticed";
      }
      ExpectWholeTables(*batch.disk, what);

      // Run again, the batch completes what the failed boring left undone.
      batch.Run(*batch.disk);
      EXPECT_TRUE(AllCompleted(batch.outcome)) << what;
      ExpectWholeTables(*batch.disk, what + ", run again");
      for (const auto& name : {L"KISHITU.TXT", L"XKISHITU.TXT", L"L2.txt"}) {
        const std::wstring path = L"D:\\PATDAT\\" + std::wstring(name);
        EXPECT_EQ(test::NamesByCode(batch.disk->Content(path).value_or(""), "").size(),
                  test::NamesByCode(tables.at(path), "").size())
            << what << ", run again: " << ToUtf8(name);
      }
    }
  }
  EXPECT_GT(cases, 100);
}

}  // namespace
}  // namespace mobu
