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

void Convert(FileSystem& fs, const StartupSettings& settings, const Boring& boring,
             BatchShare share, RunReport& report) {
  AnswersYes prompter;
  const RunRequest request{boring.source, boring.destination};
  if (boring.exchange_file) {
    RunImportedConversion(fs, settings, request, prompter, &report, share);
  } else {
    RunConversion(fs, settings, request, prompter, &report, share);
  }
}

// The boring converted in its place in the order, which it gives up however
// its run ends. A run reports its own failures; anything that still escapes
// it fails the boring with the message a failed run shows, never the batch.
RunReport ConvertInTurn(FileSystem& fs, const StartupSettings& settings, const Boring& boring,
                        TableCache& tables, BoringOrder& order, std::size_t index) {
  const TableTurn turn(order, index);
  if (!boring.refusal.empty()) return RefusedReport(boring, boring.refusal);
  RunReport report;
  try {
    Convert(fs, settings, boring, {&tables, &turn}, report);
  } catch (...) {
    if (report.source.empty()) report.source = AsCheckedSource(boring);
    if (report.destination.empty()) report.destination = AsChecked(boring.destination);
    report.outcome = RunOutcome::kFailed;
    report.messages.push_back(FailureMessage(std::current_exception(), report.destination));
  }
  return report;
}

// What the batch keeps of a report once its progress was told.
RunReport Kept(RunReport report, BatchKeeps keeps) {
  if (keeps == BatchKeeps::kWholeReports) return report;
  RunReport kept;
  kept.source = std::move(report.source);
  kept.destination = std::move(report.destination);
  kept.outcome = report.outcome;
  kept.messages = std::move(report.messages);
  return kept;
}

// The progress only shows what the reports carry: a display that fails
// (memory ran out) neither stops nor fails a boring.
template <typename Tell>
void Show(Tell tell) {
  try {
    tell();
  } catch (...) {
  }
}

}  // namespace

BatchOutcome RunBatch(FileSystem& fs, const StartupSettings& settings,
                      const std::vector<Boring>& borings, std::size_t jobs, BatchProgress& progress,
                      const std::atomic<bool>& stop, BatchKeeps keeps) {
  std::vector<std::optional<RunReport>> reports(borings.size());
  std::mutex mutex;  // the next boring, and the progress
  std::size_t next = 0;
  TableCache tables;
  BoringOrder order(borings.size());
  auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        std::lock_guard<std::mutex> hold(mutex);
        if (next == borings.size() || stop) return;
        index = next++;
        Show([&] { progress.Started(index, borings[index]); });
      }
      RunReport report = ConvertInTurn(fs, settings, borings[index], tables, order, index);
      std::lock_guard<std::mutex> hold(mutex);
      Show([&] { progress.Finished(index, borings[index], report); });
      reports[index] = Kept(std::move(report), keeps);
    }
  };
  jobs = JobsFor(jobs, borings.size());
  std::vector<std::thread> threads;
  for (std::size_t worker = 1; worker < jobs; ++worker) threads.emplace_back(work);
  work();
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
  WarnFarBorings(outcome.runs);
  return outcome;
}

std::size_t DefaultJobs() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxJobs);
}

std::size_t JobsFor(std::size_t jobs, std::size_t borings) {
  return std::clamp<std::size_t>(jobs, 1, std::clamp<std::size_t>(borings, 1, kMaxJobs));
}

RunReport RefusedReport(const Boring& boring, const std::wstring& message) {
  RunReport report;
  report.source = AsCheckedSource(boring);
  report.destination = AsChecked(boring.destination);
  report.outcome = RunOutcome::kRefused;
  report.messages.push_back(message);
  return report;
}

void WarnFarBorings(std::vector<RunReport>& runs) {
  std::vector<std::optional<LatLon>> positions;
  for (const RunReport& run : runs) {
    const std::optional<MapPosition> place = run.MapPlace();
    positions.push_back(place ? std::optional<LatLon>(place->jgd) : std::nullopt);
  }
  // Told of the title file whose lines 5 to 10 give the position (an
  // exchange file's is built from it and copied to the destination too).
  for (const FarBoring& outlier : FarFromTheRest(positions)) {
    runs[outlier.index].findings.push_back({Severity::kWarning, L"TITL2.TXT", 5, std::nullopt,
                                        kFarFromTheRestFinding + FarFromTheRestDistance(outlier.metres)});
  }
}

bool AllCompleted(const BatchOutcome& outcome) {
  return !outcome.interrupted && outcome.not_started.empty() &&
         std::all_of(outcome.runs.begin(), outcome.runs.end(),
                     [](const RunReport& run) { return run.outcome == RunOutcome::kCompleted; });
}

}  // namespace mobu
