// A boring's place in the order of a batch: given up however its run ends,
// and while the run waits for it, the run holds nothing that another run
// may need.
#include "tables/table_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/small_archive.h"
#include "common/messages.h"
#include "platform/file_error.h"
#include "platform/forwarding_file_system.h"
#include "platform/shared_file_system.h"

namespace mobu::batch_turn_test {
namespace {

// What a run holds, as it is let go and taken back.
struct LoggedHold : HeldAcrossTurn {
  std::vector<std::string> log;
  std::function<void()> on_let_go;
  void LetGo() override {
    log.push_back("let go");
    if (on_let_go) on_let_go();
  }
  void TakeBack() override { log.push_back("taken back"); }
};

TEST(TableTurnTest, ATurnEndsHoweverItsRunEndsAndTheWaitHoldsNothing) {
  BoringOrder order(3);
  try {
    const TableTurn first(order, 0);
    throw std::runtime_error("the run failed");
  } catch (const std::runtime_error&) {
  }
  std::optional<TableTurn> second;
  second.emplace(order, 1);
  const TableTurn third(order, 2);
  EXPECT_TRUE(second->Reached());
  EXPECT_FALSE(third.Reached());

  // A turn reached is not waited for: nothing is let go.
  LoggedHold held;
  second->Holding(&held);
  second->Await();
  EXPECT_TRUE(held.log.empty());

  // A turn waited for: what the run holds is let go first (here the boring
  // before it ends meanwhile), and taken back once the turn came.
  third.Holding(&held);
  held.on_let_go = [&] { second.reset(); };
  third.Await();
  EXPECT_EQ(held.log, (std::vector<std::string>{"let go", "taken back"}));
  EXPECT_TRUE(third.Reached());
  third.Holding(nullptr);
}

constexpr int kBorings = 2;
const StartupSettings kSettings{L"D:\\PATDAT\\"};

// The boring that the calling thread converts, as the batch's progress tells it.
thread_local std::optional<std::size_t> converting;

class Converting : public test::NoProgress {
 public:
  void Started(std::size_t index, const Boring&) override { converting = index; }
};

// The disk of a batch of two borings at once, arranged so that the first
// reaches the shared tables only once the second waits for its turn (it has
// let its folder go). Then another run takes that folder, as it may while
// nobody holds it (and writes a file into it, or not), and lets it go again;
// and the first boring fails, with what no file operation is meant to throw.
class WaitWatch : public ForwardingFileSystem {
 public:
  WaitWatch(FileSystem& target, std::wstring second_destination, bool writes)
      : ForwardingFileSystem(target),
        second_destination_(std::move(second_destination)),
        writes_(writes) {}

  std::unique_ptr<FileLock> TryLockFolder(const std::wstring& path) override {
    auto lock = target().TryLockFolder(path);
    if (!lock || converting != 1u || PathKey(path) != PathKey(second_destination_)) return lock;
    return std::make_unique<Watched>(*this, std::move(lock));
  }
  std::string ReadFile(const std::wstring& path) override {
    AtTable(path);
    return target().ReadFile(path);
  }
  std::unique_ptr<FileLock> TryLock(const std::wstring& path) override {
    AtTable(path);
    return target().TryLock(path);
  }

  bool taken_meanwhile = false;

 private:
  struct Watched : FileLock {
    Watched(WaitWatch& watch, std::unique_ptr<FileLock> lock) : watch_(watch), lock_(std::move(lock)) {}
    ~Watched() override {
      lock_.reset();
      {
        std::lock_guard<std::mutex> hold(watch_.mutex_);
        watch_.let_go_ = true;
      }
      watch_.changed_.notify_all();
    }
    WaitWatch& watch_;
    std::unique_ptr<FileLock> lock_;
  };

  void AtTable(const std::wstring& path) {
    if (converting != 0u || path.rfind(kSettings.patdat_folder, 0) != 0) return;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      changed_.wait(hold, [&] { return let_go_; });
    }
    if (auto lock = target().TryLockFolder(second_destination_)) {
      taken_meanwhile = true;
      if (writes_) target().OpenForWriting(second_destination_ + L"\\D10A.TXT")->Close();
    }
    throw std::logic_error("injected");
  }

  std::wstring second_destination_;
  bool writes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool let_go_ = false;
};

TEST(BatchTurnTest, ABoringWaitingForItsTurnLetsItsFolderGoAndGoesOnWhenTheBoringBeforeFails) {
  for (const bool writes : {false, true}) {
    const std::string what = writes ? "another run wrote into the folder" : "nobody wrote";
    auto disk = test::Archive(kBorings);
    SharedFileSystem shared(*disk);
    const auto borings = FindBorings(shared, L"D:\\ARCH", L"D:\\OUT");
    ASSERT_EQ(borings.size(), static_cast<std::size_t>(kBorings));
    WaitWatch watch(shared, borings[1].destination, writes);
    Converting progress;
    std::atomic<bool> stop{false};
    const BatchOutcome outcome = RunBatch(watch, kSettings, borings, 2, progress, stop);

    EXPECT_TRUE(watch.taken_meanwhile) << what << ": the waiting boring held its folder";
    ASSERT_EQ(outcome.runs.size(), 2u) << what;
    EXPECT_EQ(outcome.runs[0].outcome, RunOutcome::kFailed) << what;
    EXPECT_EQ(outcome.runs[0].messages.back(),
              kFailedMessage + L"\n" + borings[0].destination + L"\\\n" + kInternalErrorReason)
        << what;
    if (writes) {
      // Its copies are no longer its own: it fails, naming its folder.
      EXPECT_EQ(outcome.runs[1].outcome, RunOutcome::kFailed) << what;
      EXPECT_EQ(outcome.runs[1].messages.back(),
                kFailedMessage + L"\n" + borings[1].destination + L"\n" +
                    FileError(L"", FailureReason::kTableLocked).ReasonText())
          << what;
      continue;
    }
    EXPECT_EQ(outcome.runs[1].outcome, RunOutcome::kCompleted) << what;

    // The first boring failed before it added a name: the second is
    // converted as it is alone.
    auto alone = test::Archive(kBorings);
    SharedFileSystem alone_shared(*alone);
    test::NoProgress quiet;
    RunBatch(alone_shared, kSettings, {borings[1]}, 1, quiet, stop);
    for (const auto& path : alone->AllPaths()) {
      EXPECT_EQ(disk->Content(path), alone->Content(path)) << what << ": " << ToUtf8(path);
    }
    test::ExpectCodesOfTheTables(*disk, borings[1].destination + L"\\");
  }
}

}  // namespace
}  // namespace mobu::batch_turn_test
