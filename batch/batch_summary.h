#pragma once
// What a batch tells its user, on the console and in the window alike: the
// result of each boring in a word, and the summary line of the whole batch.
#include <chrono>
#include <cstddef>
#include <string>

#include "common/run_report.h"

namespace mobu {

// The counts of a batch, summed as its borings end.
struct BatchCounts {
  std::size_t completed = 0;
  std::size_t failed = 0;
  std::size_t refused = 0;
  std::size_t not_started = 0;
  bool interrupted = false;  // the batch was asked to stop
  AddedNames added;  // over the borings: a name two borings added is one
  std::size_t findings = 0;
  std::size_t passed_by = 0;  // files named "*.xml" that are no borings

  void Count(const RunReport& report);
};

// "0:07", "12:34", "1:02:03".
std::wstring ElapsedText(std::chrono::seconds seconds);

// "完了 N、失敗 N、中止 N（全 N 本、m:ss）。共有の表に追加した名前 N、指摘 N。",
// with "ボーリングでない XML の見送り N、" before the names when files were
// passed by, told as interrupted when the batch was asked to stop or left
// borings unstarted. A dry batch's summary says that it wrote nothing, and counts
// the names that would be added.
std::wstring SummaryText(const BatchCounts& counts, std::size_t all, std::chrono::seconds elapsed,
                         bool dry_run = false);

}  // namespace mobu
