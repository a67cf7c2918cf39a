#pragma once
// Batch conversion: the borings of an archive, each converted as the
// window's Execute converts it with its two folder texts and the answer Yes,
// several at once on threads of their own, each with its own report.
#include <atomic>
#include <cstddef>
#include <vector>

#include "batch/borings.h"
#include "common/conversion_run.h"
#include "common/run_report.h"
#include "platform/file_system.h"

namespace mobu {

// Told as borings start and end, one call at a time, from the threads that
// convert them.
class BatchProgress {
 public:
  virtual ~BatchProgress() = default;
  virtual void Started(std::size_t index, const Boring& boring) = 0;
  virtual void Finished(std::size_t index, const Boring& boring, const RunReport& report) = 0;
};

// What the batch keeps of each boring's report once its progress was told:
// everything (for report files), or what the exit status and a list of the
// borings need (outcome, folders, messages), so that an archive of thousands
// of borings does not hold every finding in memory.
enum class BatchKeeps { kWholeReports, kOutcomes };

struct BatchOutcome {
  // One report for each boring converted or refused, in the order of the
  // borings; a boring not started (the batch was stopped) has none.
  std::vector<RunReport> runs;
  // The sources of the borings not started, as their reports would name them.
  std::vector<std::wstring> not_started;
  // The stop was asked for while the batch went on.
  bool interrupted = false;
};

// The most borings a batch converts at once.
inline constexpr std::size_t kMaxJobs = 64;

// Converts the borings on `jobs` threads (JobsFor), taking them in their
// order, all on one file system that is safe to share (the native one, or a
// SharedFileSystem). Once `stop` is set no further boring starts; those in
// hand finish. The reference tables are read once and kept while they do not
// change, and new names get their codes in the order of the borings,
// whatever `jobs`. Whatever a boring's run throws fails that boring alone,
// with the message a failed run shows; the others go on.
BatchOutcome RunBatch(FileSystem& fs, const StartupSettings& settings,
                      const std::vector<Boring>& borings, std::size_t jobs, BatchProgress& progress,
                      const std::atomic<bool>& stop, BatchKeeps keeps = BatchKeeps::kWholeReports);

// How many borings a batch converts at once unless told: one for each
// processor, at most kMaxJobs.
std::size_t DefaultJobs();
// How many borings a batch asked for `jobs` converts at once: at least one,
// at most kMaxJobs and the number of borings.
std::size_t JobsFor(std::size_t jobs, std::size_t borings);

// The report of a boring refused before its run began, with the message why.
RunReport RefusedReport(const Boring& boring, const std::wstring& message);

// Warns, in the report of each boring that lies far from the rest of the
// batch (FarFromTheRest), that its position is likely wrong: a mistyped
// coordinate, or a datum taken for another.
void WarnFarBorings(std::vector<RunReport>& runs);

// Whether every boring of the batch was converted.
bool AllCompleted(const BatchOutcome& outcome);

}  // namespace mobu
