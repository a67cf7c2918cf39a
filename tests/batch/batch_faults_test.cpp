// A batch of three borings, failed at each of its file operations in turn:
// the boring in hand when the operation failed is reported as failed with
// the file and the reason, the batch goes on and converts every other
// boring; the shared tables stay whole (whole records, no code or name
// twice, the two soil lists agreeing), each converted boring has the codes
// the tables give its names, and the batch run again without failures
// completes the tables as a batch without failures leaves them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#include "batch/batch_run.h"
#include "batch/small_archive.h"
#include "faulty_file_system.h"
#include "common/messages.h"
#include "platform/codec.h"
#include "platform/shared_file_system.h"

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
    Run(through, 1, quiet);
  }
  void Run(FileSystem& through, std::size_t jobs, BatchProgress& progress) {
    std::atomic<bool> stop{false};
    outcome = RunBatch(through, kSettings, borings, jobs, progress, stop);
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

// The boring that the calling thread converts, as the batch's progress tells it.
thread_local std::optional<std::size_t> converting;

// Two borings at a time, ordered so that the faulty boring's operations are
// those it makes converted alone, whatever the threads do: the borings up to
// it start their file operations one after the other once those before them
// have finished, and the borings after it go on beside one another (and
// beside it, in their own folders) but touch the shared tables only once it
// has finished.
class FaultOrder : public BatchProgress {
 public:
  explicit FaultOrder(std::size_t faulty) : faulty_(faulty) {}

  void Started(std::size_t index, const Boring&) override { converting = index; }
  void Finished(std::size_t index, const Boring&, const RunReport&) override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      ++finished_[index];
    }
    changed_.notify_all();
  }

  // Whether an operation of the calling thread is the faulty boring's, once
  // it may go on.
  bool Counted(const std::wstring& path) {
    if (!converting) return false;
    const std::size_t index = *converting;
    if (index <= faulty_) {
      AwaitFinishedBefore(index);
    } else if (path.rfind(kSettings.patdat_folder, 0) == 0) {
      AwaitFinishedBefore(faulty_ + 1);
    }
    return index == faulty_;
  }

 private:
  void AwaitFinishedBefore(std::size_t index) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] {
      for (std::size_t i = 0; i < index; ++i) {
        if (!finished_.count(i)) return false;
      }
      return true;
    });
  }

  std::size_t faulty_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::size_t, int> finished_;
};

// The batch of three borings on two threads (or one), the faulty boring
// failing at the operation given.
struct FaultyBatch {
  BatchOnDisk batch;
  std::optional<FileError> injected;

  FaultyBatch(std::size_t faulty, std::optional<test::Fault> fault, std::size_t jobs) {
    // The folders the borings' destinations share are there before the
    // batch: otherwise whichever boring came first would make them, and the
    // faulty boring's operations would depend on how the threads ran.
    for (const wchar_t* folder : {L"D:\\OUT", L"D:\\OUT\\S0", L"D:\\OUT\\S1"}) {
      batch.disk->MakeFolder(folder);
    }
    SharedFileSystem shared(*batch.disk);
    FaultyFileSystem faulty_fs(shared, fault);
    FaultOrder order(faulty);
    faulty_fs.CountOnly([&](const std::wstring& path) { return order.Counted(path); });
    batch.Run(faulty_fs, jobs, order);
    injected = faulty_fs.injected();
    counts = {};
    for (OperationKind kind : test::kOperationKinds) {
      counts[static_cast<std::size_t>(kind)] = faulty_fs.Count(kind);
    }
  }
  std::array<int, test::kOperationKinds.size()> counts;
};

// The reason a failed run gives for what was thrown.
std::wstring ReasonFor(test::Thrown thrown, const FileError& injected) {
  switch (thrown) {
    case test::Thrown::kFileError: return injected.ReasonText();
    case test::Thrown::kOutOfMemory: return kOutOfMemoryReason;
    case test::Thrown::kInternalError: return kInternalErrorReason;
  }
  return L"";
}

TEST(BatchFaultsTest, AnythingThrownFailsItsBoringAloneWhileTheOthersGoOnBesideIt) {
  BatchOnDisk clean;
  clean.Run(*clean.disk);
  ASSERT_TRUE(AllCompleted(clean.outcome));

  int cases = 0;
  for (std::size_t faulty = 0; faulty < static_cast<std::size_t>(kBorings); ++faulty) {
    const FaultyBatch counting(faulty, std::nullopt, 2);
    ASSERT_TRUE(AllCompleted(counting.batch.outcome));
    for (OperationKind kind : test::kOperationKinds) {
      for (int k = 1; k <= counting.counts[static_cast<std::size_t>(kind)]; ++k) {
        for (test::Thrown thrown : test::kThrownKinds) {
          const test::Fault fault{kind, k, thrown};
          const std::string what = "boring " + std::to_string(faulty) + ", " + test::KindName(kind) +
                                   " " + std::to_string(k) + ", " + test::ThrownName(thrown);
          const FaultyBatch two(faulty, fault, 2);
          ASSERT_TRUE(two.injected) << what;
          ++cases;
          const auto& runs = two.batch.outcome.runs;
          ASSERT_EQ(runs.size(), static_cast<std::size_t>(kBorings)) << what;
          EXPECT_FALSE(two.batch.outcome.interrupted) << what;

          for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::wstring destination = two.batch.borings[i].destination + L"\\";
            if (i < faulty) {  // converted before the fault: as in a batch without one
              EXPECT_EQ(runs[i].outcome, RunOutcome::kCompleted) << what;
              EXPECT_EQ(two.batch.Under(destination), clean.Under(destination)) << what;
            } else if (i > faulty) {
              EXPECT_EQ(runs[i].outcome, RunOutcome::kCompleted) << what << ": boring " << i;
            }
            if (runs[i].outcome == RunOutcome::kCompleted) {
              test::ExpectCodesOfTheTables(*two.batch.disk, destination);
            }
          }
          // The faulty boring fails with the message of a failed run: the
          // file and the reason, or its folder and what went wrong. Only the
          // marker of an added name and the size the report asks for once
          // the boring is done may fail without failing it.
          const RunReport& run = runs[faulty];
          const std::wstring& path = two.injected->path();
          if (run.outcome != RunOutcome::kFailed) {
            EXPECT_EQ(run.outcome, RunOutcome::kCompleted) << what;
            const bool marker = path.find(L"PATADD") != std::wstring::npos;
            bool measured = false;
            for (const auto& file : run.files()) {
              measured = measured || (kind == OperationKind::kQuery &&
                                      PathKey(FolderPart(path)) == PathKey(run.destination) &&
                                      file.name == FileNamePart(path) && file.bytes == 0);
            }
            EXPECT_TRUE(marker || measured) << what << ": " << ToUtf8(path) << " failed unnoticed";
          } else {
            ASSERT_FALSE(run.messages.empty()) << what;
            const std::wstring& message = run.messages.back();
            EXPECT_EQ(message.rfind(kFailedMessage + L"\n", 0), 0u) << what << ": " << ToUtf8(message);
            const std::wstring reason = ReasonFor(thrown, *two.injected);
            EXPECT_EQ(message.substr(message.size() - reason.size()), reason) << what << ": " << ToUtf8(message);
            const std::wstring named =
                thrown == test::Thrown::kFileError ? ToldName(path) : two.batch.borings[faulty].destination;
            EXPECT_NE(message.find(named), std::wstring::npos) << what << ": " << ToUtf8(message);
          }
          ExpectWholeTables(*two.batch.disk, what);

          // One boring at a time with the same fault leaves the same files,
          // the tables among them, and the same outcomes and messages.
          const FaultyBatch one(faulty, fault, 1);
          ASSERT_TRUE(one.injected) << what;
          EXPECT_EQ(one.injected->path(), two.injected->path()) << what;
          EXPECT_EQ(one.batch.Under(L"D:\\"), two.batch.Under(L"D:\\")) << what;
          for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(one.batch.outcome.runs[i].outcome, runs[i].outcome) << what << ": boring " << i;
            EXPECT_EQ(one.batch.outcome.runs[i].messages, runs[i].messages) << what << ": boring " << i;
          }
        }
      }
    }
  }
  EXPECT_GT(cases, 300);
}

}  // namespace
}  // namespace mobu
