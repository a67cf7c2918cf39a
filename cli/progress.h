#pragma once
// The progress of a batch on standard error: on a terminal one line redrawn
// in place (done and all, percent, a bar, time gone and left, the boring in
// hand); otherwise one line for each boring as it ends. Then the borings not
// completed, each with what stopped it on one line, and a summary. Each line
// of a dry batch says that it is one.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/batch_summary.h"
#include "platform/console.h"

namespace mobu {

// Where the progress is written: standard error, or a test's record.
using ConsoleWrite = std::function<void(std::wstring_view)>;

class ConsoleProgress : public BatchProgress {
 public:
  ConsoleProgress(std::size_t all, bool terminal, bool dry_run,
                  ConsoleWrite write = WriteStandardError);

  void Started(std::size_t index, const Boring& boring) override;
  void Finished(std::size_t index, const Boring& boring, const RunReport& report) override;
  // Ends the progress with the borings not completed and the summary, which
  // counts the files passed by as no borings.
  void Summarise(const BatchOutcome& outcome, std::size_t passed_by = 0);

 private:
  void Redraw();

  std::size_t all_;
  bool terminal_;
  bool dry_run_;
  ConsoleWrite write_;
  std::size_t done_ = 0;
  BatchCounts counts_;  // of the borings done
  std::chrono::steady_clock::time_point start_;
  std::set<std::size_t> in_hand_;
  std::wstring newest_;       // the boring last started
  std::size_t drawn_ = 0;     // characters of the line drawn last
  // A line for each boring not completed, by its place among the borings.
  std::map<std::size_t, std::wstring> stopped_;
};

}  // namespace mobu
