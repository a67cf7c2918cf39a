#include "batch/batch_run.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/messages.h"
#include "import/imported_run.h"
#include "tables/table_cache.h"
#include "tables/table_turn.h"

namespace mobu {
namespace {

// A batch answers Yes to the question; what the runs show goes into the
// boring's report only.
class AnswersYes : public Prompter {
 public:
  Answer Ask(const RunMessage& message) override {
    return message.buttons == MessageButtons::kOk ? Answer::kOk : Answer::kYes;
  }
};

// A folder as a run's report names it once checked: ending with "\".
std::wstring AsChecked(const std::wstring& folder) {
  return !folder.empty() && folder.back() == L'\\' ? folder : folder + L"\\";
}

// A boring's source as its run's report names it: an exchange file as it is.
std::wstring AsCheckedSource(const Boring& boring) {
  return boring.exchange_file ? boring.source : AsChecked(boring.source);
}

RunReport Convert(FileSystem& fs, const StartupSettings& settings, const Boring& boring,
                  BatchShare share) {
  if (!boring.refusal.empty()) return RefusedReport(boring, boring.refusal);
  RunReport report;
  AnswersYes prompter;
  const RunRequest request{boring.source, boring.destination};
  if (boring.exchange_file) {
    RunImportedConversion(fs, settings, request, prompter, &report, share);
  } else {
    RunConversion(fs, settings, request, prompter, &report, share);
  }
  return report;
}

}  // namespace

BatchOutcome RunBatch(const WorkerFileSystem& file_systems, const StartupSettings& settings,
                      const std::vector<Boring>& borings, std::size_t jobs, BatchProgress& progress,
                      const std::atomic<bool>& stop, BatchKeeps keeps) {
  std::vector<std::optional<RunReport>> reports(borings.size());
  std::mutex mutex;  // the next boring, and the progress
  std::size_t next = 0;
  TableCache tables;
  BoringOrder order(borings.size());
  auto work = [&](std::size_t worker) {
    FileSystem& fs = file_systems(worker);
    for (;;) {
      std::size_t index;
      {
        std::lock_guard<std::mutex> hold(mutex);
        if (next == borings.size() || stop) return;
        index = next++;
        progress.Started(index, borings[index]);
      }
      const TableTurn turn(order, index);
      RunReport report = Convert(fs, settings, borings[index], {&tables, &turn});
      order.End(index);
      std::lock_guard<std::mutex> hold(mutex);
      progress.Finished(index, borings[index], report);
      if (keeps == BatchKeeps::kOutcomes) {
        RunReport kept;
        kept.source = std::move(report.source);
        kept.destination = std::move(report.destination);
        kept.outcome = report.outcome;
        kept.messages = std::move(report.messages);
        report = std::move(kept);
      }
      reports[index] = std::move(report);
    }
  };
  jobs = JobsFor(jobs, borings.size());
  std::vector<std::thread> threads;
  for (std::size_t worker = 1; worker < jobs; ++worker) threads.emplace_back(work, worker);
  work(0);
  for (auto& thread : threads) thread.join();

  BatchOutcome outcome;
  outcome.interrupted = stop;
  for (std::size_t i = 0; i < borings.size(); ++i) {
    if (reports[i]) {
      outcome.runs.push_back(std::move(*reports[i]));
    } else {
      outcome.not_started.push_back(AsCheckedSource(borings[i]));
    }
  }
  return outcome;
}

std::size_t DefaultJobs() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxJobs);
}

std::size_t JobsFor(std::size_t jobs, std::size_t borings) {
  return std::clamp<std::size_t>(jobs, 1, std::clamp<std::size_t>(borings, 1, kMaxJobs));
}

BatchOutcome RunBatchOnDisk(const StartupSettings& settings, const std::vector<Boring>& borings,
                            std::size_t jobs, BatchProgress& progress, const std::atomic<bool>& stop,
                            BatchKeeps keeps) {
  return RunBatch([](std::size_t) -> FileSystem& { return NativeFileSystem(); }, settings, borings,
                  jobs, progress, stop, keeps);
}

RunReport RefusedReport(const Boring& boring, const std::wstring& message) {
  RunReport report;
  report.source = AsCheckedSource(boring);
  report.destination = AsChecked(boring.destination);
  report.outcome = RunOutcome::kRefused;
  report.messages.push_back(message);
  return report;
}

bool AllCompleted(const BatchOutcome& outcome) {
  return !outcome.interrupted && outcome.not_started.empty() &&
         std::all_of(outcome.runs.begin(), outcome.runs.end(),
                     [](const RunReport& run) { return run.outcome == RunOutcome::kCompleted; });
}

}  // namespace mobu
