// A batch converts each boring exactly as the window's Execute would, one
// after the other or several at once, goes on past a boring that fails, and
// stops starting borings when asked.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "common/messages.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "platform/shared_file_system.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"
#include "batch/small_archive.h"

namespace mobu::batch_run_test {
namespace {

using test::Archive;
using test::NoProgress;
using test::NamesByCode;
using test::Lines;

constexpr int kBorings = 8;
const StartupSettings kSettings{L"D:\\PATDAT\\"};


BatchOutcome RunOn(test::MemoryFileSystem& disk, std::size_t jobs, BatchProgress& progress,
                   const std::atomic<bool>& stop) {
  SharedFileSystem shared(disk);
  const auto borings = FindBorings(shared, L"D:\\ARCH", L"D:\\OUT");
  return RunBatch(shared, kSettings, borings, jobs, progress, stop);
}

BatchOutcome RunOn(test::MemoryFileSystem& disk, std::size_t jobs) {
  NoProgress progress;
  std::atomic<bool> stop{false};
  return RunOn(disk, jobs, progress, stop);
}

// Every file of the disk with its bytes.
std::map<std::wstring, std::string> Files(const test::MemoryFileSystem& disk) {
  std::map<std::wstring, std::string> files;
  for (const auto& path : disk.AllPaths()) {
    if (auto bytes = disk.Content(path)) files[path] = *bytes;
  }
  return files;
}

TEST(BatchRunTest, OneJobConvertsEachBoringAsTheWindowWouldOneAfterTheOther) {
  auto batch = Archive(kBorings);
  const BatchOutcome outcome = RunOn(*batch, 1);
  ASSERT_EQ(outcome.runs.size(), static_cast<std::size_t>(kBorings));
  EXPECT_TRUE(AllCompleted(outcome));

  // The same borings through the window's run, in the batch's order.
  auto alone = Archive(kBorings);
  for (const auto& boring : FindBorings(*alone, L"D:\\ARCH", L"D:\\OUT")) {
    test::RecordingPrompter prompter;
    prompter.source_text = boring.source;
    prompter.destination_text = boring.destination;
    prompter.answers = {Answer::kYes};
    ASSERT_EQ(RunConversion(*alone, kSettings, prompter.Request(), prompter).outcome, RunOutcome::kCompleted);
  }
  EXPECT_EQ(Files(*batch), Files(*alone));
  // Each run's report is its own: the question, and what that boring added.
  EXPECT_EQ(outcome.runs[0].messages, (std::vector<std::wstring>{L"ﾌｫﾙﾀﾞがありません。新規作成しますか？"}));
  EXPECT_EQ(outcome.runs[0].source, L"D:\\ARCH\\S0\\B0\\GANBAN\\");
  EXPECT_EQ(outcome.runs[1].source, L"D:\\ARCH\\S0\\B2\\GANBAN\\");
}

// However many borings go at once, new names get their codes in the order
// of the borings, as with one job: every table and every file the same, byte
// for byte, each boring's report naming what it added. Each count is tried a
// few times, since which boring reaches a table first varies from one try to
// the next.
TEST(BatchRunTest, AnyNumberOfJobsWritesByteForByteWhatOneJobWrites) {
  auto one = Archive(kBorings);
  const BatchOutcome one_outcome = RunOn(*one, 1);
  const auto one_files = Files(*one);
  const auto soil = NamesByCode(one_files.at(L"D:\\PATDAT\\KISHITU.TXT"), "KISHITU.TXT");
  const auto methods = NamesByCode(one_files.at(L"D:\\PATDAT\\L2.txt"), "L2.txt");
  // 砂 and one description all add, one each adds (the eight admixtures).
  EXPECT_EQ(soil.size(), 1u + 1 + kBorings);
  EXPECT_EQ(methods.size(), 1u + kBorings);

  for (const std::size_t jobs : {2, 4, 8}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      auto many = Archive(kBorings);
      const BatchOutcome outcome = RunOn(*many, jobs);
      ASSERT_TRUE(AllCompleted(outcome));
      EXPECT_EQ(Files(*many), one_files) << jobs << " jobs";
      for (std::size_t i = 0; i < outcome.runs.size(); ++i) {
        EXPECT_EQ(outcome.runs[i].added, one_outcome.runs[i].added) << jobs << " jobs, boring " << i;
      }
    }
  }
  for (const auto& boring : FindBorings(*one, L"D:\\ARCH", L"D:\\OUT")) {
    test::ExpectCodesOfTheTables(*one, boring.destination + L"\\");
  }
}

TEST(BatchRunTest, ABoringThatFailsIsReportedAndTheOthersAreConverted) {
  auto disk = Archive(3);
  // The second boring's first record is cut short.
  disk->PutFile(L"D:\\ARCH\\S0\\B2\\GANBAN\\D10A.TXT", Lines({L"1,1.00"}));
  const BatchOutcome outcome = RunOn(*disk, 2);
  ASSERT_EQ(outcome.runs.size(), 3u);
  EXPECT_EQ(outcome.runs[0].outcome, RunOutcome::kCompleted);
  EXPECT_EQ(outcome.runs[1].outcome, RunOutcome::kFailed);
  EXPECT_EQ(outcome.runs[2].outcome, RunOutcome::kCompleted);
  EXPECT_FALSE(AllCompleted(outcome));
  ASSERT_EQ(outcome.runs[1].messages.size(), 2u);
  EXPECT_NE(outcome.runs[1].messages[1].find(L"D10A.TXT"), std::wstring::npos)
      << ToUtf8(outcome.runs[1].messages[1]);
}

TEST(BatchRunTest, AStopStartsNoFurtherBoringAndTheOnesInHandFinish) {
  auto disk = Archive(kBorings);
  // Stopped as the second boring ends: with two jobs the third may be in
  // hand already, never a later one.
  class StopAfterTwo : public NoProgress {
   public:
    explicit StopAfterTwo(std::atomic<bool>& stop) : stop_(stop) {}
    void Finished(std::size_t index, const Boring& boring, const RunReport& report) override {
      NoProgress::Finished(index, boring, report);
      if (finished.size() == 2) stop_ = true;
    }
   private:
    std::atomic<bool>& stop_;
  };
  std::atomic<bool> stop{false};
  StopAfterTwo progress(stop);
  const BatchOutcome outcome = RunOn(*disk, 2, progress, stop);
  EXPECT_GE(outcome.runs.size(), 2u);
  EXPECT_LE(outcome.runs.size(), 3u);
  EXPECT_EQ(outcome.runs.size() + outcome.not_started.size(), static_cast<std::size_t>(kBorings));
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_FALSE(AllCompleted(outcome));
  // The borings not started are named as their reports would name them, in order.
  const auto borings = FindBorings(*disk, L"D:\\ARCH", L"D:\\OUT");
  ASSERT_FALSE(outcome.not_started.empty());
  EXPECT_EQ(outcome.not_started.back(), L"D:\\ARCH\\S1\\B7\\GANBAN\\");
  for (std::size_t i = 0; i < outcome.not_started.size(); ++i) {
    EXPECT_EQ(outcome.not_started[i], borings[outcome.runs.size() + i].source + L"\\");
  }
  for (const auto& run : outcome.runs) EXPECT_EQ(run.outcome, RunOutcome::kCompleted);
  EXPECT_FALSE(disk->Content(L"D:\\OUT\\S1\\B7\\X1.txt")) << "the last boring was converted";
}

TEST(BatchRunTest, BoringsOntoOneDestinationAreRefusedBothAndNothingIsWritten) {
  auto disk = Archive(1);
  std::vector<Boring> borings = {
      {L"D:\\ARCH\\S0\\B0\\GANBAN", L"D:\\OUT\\X", kSameDestinationMessage + L"D:\\OUT\\X"},
      {L"D:\\ARCH\\S0\\B0\\GANBAN", L"D:\\OUT\\x", kSameDestinationMessage + L"D:\\OUT\\x"}};
  NoProgress progress;
  std::atomic<bool> stop{false};
  SharedFileSystem shared(*disk);
  const BatchOutcome outcome = RunBatch(shared, kSettings, borings, 2, progress, stop);
  ASSERT_EQ(outcome.runs.size(), 2u);
  for (const auto& run : outcome.runs) {
    EXPECT_EQ(run.outcome, RunOutcome::kRefused);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].find(L"ほかのボーリングと同じフォルダ"), std::wstring::npos);
  }
  EXPECT_FALSE(disk->Attributes(L"D:\\OUT"));
}


TEST(BatchRunTest, JobsAreAtLeastOneAndAtMostTheBoringsAndSixtyFour) {
  const struct {
    std::size_t asked, borings, jobs;
  } cases[] = {{0, 5, 1},     {3, 5, 3},      {10, 5, 5},  {2, 0, 1},
               {100, 1000, 64}, {SIZE_MAX, 1000, 64}, {64, 64, 64}};
  for (const auto& c : cases) EXPECT_EQ(JobsFor(c.asked, c.borings), c.jobs) << c.asked << " " << c.borings;
  EXPECT_GE(DefaultJobs(), 1u);
  EXPECT_LE(DefaultJobs(), kMaxJobs);
}

TEST(BatchRunTest, KeepingOutcomesOnlyDropsWhatOnlyAReportFileNeeds) {
  auto disk = test::Archive(2);
  SharedFileSystem shared(*disk);
  const auto borings = FindBorings(shared, L"D:\\ARCH", L"D:\\OUT");
  NoProgress progress;
  std::atomic<bool> stop{false};
  const BatchOutcome outcome =
      RunBatch(shared, kSettings, borings, 1, progress, stop, BatchKeeps::kOutcomes);
  ASSERT_EQ(outcome.runs.size(), 2u);
  for (const auto& run : outcome.runs) {
    EXPECT_EQ(run.outcome, RunOutcome::kCompleted);
    EXPECT_EQ(run.messages.size(), 1u);
    EXPECT_FALSE(run.source.empty());
    EXPECT_TRUE(run.files().empty());
    EXPECT_TRUE(run.added.empty());
    EXPECT_TRUE(run.findings.empty());
  }
}

// A shared table that another program changes between two borings of a
// batch is seen as it now is: a name it appended is found (with its code,
// not added again), and a table rewritten in its first part is read anew.
TEST(BatchRunTest, ATableAnotherProgramChangedBetweenTwoBoringsIsSeenAsItNowIs) {
  constexpr wchar_t kKishitu[] = L"D:\\PATDAT\\KISHITU.TXT";
  // What the second boring adds to KISHITU.TXT when no one else writes.
  auto alone = Archive(2);
  const BatchOutcome alone_outcome = RunOn(*alone, 1);
  ASSERT_TRUE(AllCompleted(alone_outcome));
  std::set<std::wstring> first_adds;
  for (const auto& added : alone_outcome.runs[0].added) first_adds.insert(added.name);
  std::optional<std::wstring> own_name;
  for (const auto& added : alone_outcome.runs[1].added) {
    if (added.table == L"KISHITU.TXT" && !first_adds.count(added.name)) own_name = added.name;
  }
  ASSERT_TRUE(own_name);

  // The other program's change, made once the first boring has ended.
  class ChangeAfterFirst : public NoProgress {
   public:
    ChangeAfterFirst(test::MemoryFileSystem& disk, std::function<void(test::MemoryFileSystem&)> change)
        : disk_(disk), change_(std::move(change)) {}
    void Finished(std::size_t index, const Boring& boring, const RunReport& report) override {
      NoProgress::Finished(index, boring, report);
      if (index == 0) change_(disk_);
    }

   private:
    test::MemoryFileSystem& disk_;
    std::function<void(test::MemoryFileSystem&)> change_;
  };
  const std::string appended = EncodeCp932(L"1500," + *own_name + L",    ,    ,    ,0000\r\n");

  {
    SCOPED_TRACE("a record appended");
    auto disk = Archive(2);
    ChangeAfterFirst progress(*disk, [&](test::MemoryFileSystem& fs) {
      fs.PutFile(kKishitu, fs.Content(kKishitu).value() + appended);
    });
    std::atomic<bool> stop{false};
    const BatchOutcome outcome = RunOn(*disk, 1, progress, stop);
    ASSERT_TRUE(AllCompleted(outcome));
    // Found with the code the other program gave it, and not added again.
    for (const auto& added : outcome.runs[1].added) EXPECT_NE(added.name, *own_name) << ToUtf8(added.table);
    const auto soil = NamesByCode(disk->Content(kKishitu).value(), "KISHITU.TXT");
    EXPECT_EQ(soil.at(L"1500"), *own_name);
    EXPECT_EQ(soil.size(), NamesByCode(alone->Content(kKishitu).value(), "KISHITU.TXT").size());
    test::ExpectCodesOfTheTables(*disk, outcome.runs[1].destination);
  }
  {
    SCOPED_TRACE("the first record rewritten, a record appended");
    auto disk = Archive(2);
    ChangeAfterFirst progress(*disk, [&](test::MemoryFileSystem& fs) {
      std::string bytes = fs.Content(kKishitu).value();
      const std::string sand = EncodeCp932(L"0300,砂,");
      ASSERT_EQ(bytes.rfind(sand, 0), 0u);
      bytes.replace(0, sand.size(), EncodeCp932(L"0300,泥,"));
      fs.PutFile(kKishitu, bytes + appended);
    });
    std::atomic<bool> stop{false};
    const BatchOutcome outcome = RunOn(*disk, 1, progress, stop);
    ASSERT_TRUE(AllCompleted(outcome));
    // 砂 is no longer in the list: the second boring adds it under a new code.
    bool sand_added = false;
    for (const auto& added : outcome.runs[1].added) {
      sand_added = sand_added || (added.table == L"KISHITU.TXT" && added.name == L"砂");
      EXPECT_NE(added.name, *own_name) << ToUtf8(added.table);
    }
    EXPECT_TRUE(sand_added);
    const auto soil = NamesByCode(disk->Content(kKishitu).value(), "KISHITU.TXT");
    EXPECT_EQ(soil.at(L"0300"), L"泥");
    test::ExpectCodesOfTheTables(*disk, outcome.runs[1].destination);
  }
}

}  // namespace
}  // namespace mobu::batch_run_test
