#include "cli/batch_command.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/borings.h"
#include "cli/progress.h"
#include "cli/report_files.h"
#include "common/folder_setting.h"
#include "common/messages.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/overlay_file_system.h"
#include "platform/shared_file_system.h"
#include "run/boring_log.h"

namespace mobu {
namespace {

// Ends a batch that converts nothing: the reason said, and written as the
// report's refusal.
int Refuse(const Options& options, const BatchPlan& plan) {
  WriteStandardError(plan.refusal + L"\n");
  WriteReports(NativeFileSystem(), options, {},
               ReportHeading{.refusal = plan.refusal, .passed_by = plan.passed_by, .batch = true});
  return kExitRefused;
}

// The borings converted at once; a number asked for beyond what the batch
// can use is limited, and the user told.
std::size_t JobsOf(const Options& options, std::size_t borings) {
  if (options.jobs == 0) return JobsFor(DefaultJobs(), borings);
  const std::size_t jobs = JobsFor(options.jobs, borings);
  if (jobs < options.jobs) WriteStandardError(kJobsLimitedMessage + std::to_wstring(jobs) + L"\n");
  return jobs;
}

// The folders the walk could not convert are told before the batch starts,
// each with its reason: the progress lines give only their result.
void TellRefusals(const std::vector<Boring>& borings) {
  for (const Boring& boring : borings) {
    if (!boring.refusal.empty()) WriteStandardError(boring.refusal + L"\n");
  }
}

// Without the reference folder's setting no boring can be converted: each is
// refused with the window's start-up message (or for the walk's own reason).
BatchOutcome RefuseEach(const std::vector<Boring>& borings, const std::wstring& message,
                        BatchProgress& progress) {
  BatchOutcome outcome;
  for (std::size_t i = 0; i < borings.size(); ++i) {
    const std::wstring& refusal = borings[i].refusal;
    outcome.runs.push_back(RefusedReport(borings[i], refusal.empty() ? message : refusal));
    progress.Finished(i, borings[i], outcome.runs.back());
  }
  return outcome;
}

}  // namespace

int RunBatchCommand(const Options& options) {
  // A dry batch writes into one overlay that every boring sees, as each sees
  // on disk what the ones before it wrote.
  std::optional<OverlayFileSystem> overlay;
  if (options.dry_run) overlay.emplace(NativeFileSystem());
  FileSystem& fs = overlay ? static_cast<FileSystem&>(*overlay) : NativeFileSystem();
  const BatchPlan plan = PlanBatch(fs, options.source, options.destination);
  if (!plan.refusal.empty()) return Refuse(options, plan);
  const std::vector<Boring>& borings = plan.borings;

  TellRefusals(borings);
  const PatdatSetting patdat = ReadPatdatStartup(fs);
  const StartupSettings settings{patdat.folder};
  const std::size_t jobs = JobsOf(options, borings.size());
  static std::atomic<bool> stop{false};
  StopOnInterrupt(stop);

  ConsoleProgress progress(borings.size(), StandardErrorIsTerminal(), options.dry_run);
  // Without report files only the outcomes are kept: the progress counts the rest.
  const BatchKeeps keeps = options.reports.empty() ? BatchKeeps::kOutcomes : BatchKeeps::kWholeReports;
  BatchOutcome outcome;
  if (settings.patdat_folder.empty()) {
    WriteStandardError(patdat.message + L"\n");
    outcome = RefuseEach(borings, patdat.message, progress);
  } else if (overlay) {
    SharedFileSystem shared(*overlay);
    outcome = RunBatch(shared, settings, borings, jobs, progress, stop, keeps);
  } else {
    outcome = RunBatch(NativeFileSystem(), settings, borings, jobs, progress, stop, keeps);
  }
  progress.Summarise(outcome, plan.passed_by.size());

  if (WantsBoringLogs(options)) {
    for (auto& run : outcome.runs) AddBoringLog(fs, run);
  }
  const bool written = WriteReports(
      NativeFileSystem(), options, outcome.runs,
      ReportHeading{.interrupted = outcome.interrupted,
                    .not_started = outcome.not_started,
                    .passed_by = plan.passed_by,
                    .batch = true});
  return AllCompleted(outcome) && written ? kExitCompleted : kExitFailed;
}

}  // namespace mobu
