#pragma once
// The progress of a batch on standard error: on a terminal one line redrawn
// in place (done and all, percent, a bar, time gone and left, the boring in
// hand); otherwise one line for each boring as it ends. Then a summary. Each
// line of a dry batch says that it is one.
#include <chrono>
#include <cstddef>
#include <set>
#include <string>

#include "batch/batch_run.h"
#include "batch/batch_summary.h"

namespace mobu {

class ConsoleProgress : public BatchProgress {
 public:
  ConsoleProgress(std::size_t all, bool terminal, bool dry_run);

  void Started(std::size_t index, const Boring& boring) override;
  void Finished(std::size_t index, const Boring& boring, const RunReport& report) override;
  // Ends the progress with the summary of the batch.
  void Summarise(const BatchOutcome& outcome);

 private:
  void Redraw();

  std::size_t all_;
  bool terminal_;
  bool dry_run_;
  std::size_t done_ = 0;
  BatchCounts counts_;  // of the borings done
  std::chrono::steady_clock::time_point start_;
  std::set<std::size_t> in_hand_;
  std::wstring newest_;       // the boring last started
  std::size_t drawn_ = 0;     // characters of the line drawn last
};

}  // namespace mobu
