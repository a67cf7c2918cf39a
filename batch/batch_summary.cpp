/*
 * Sums the reports of a batch's borings into counts, and turns them and the elapsed time into one
 * summary line. Count is called once for each report as it ends, and SummaryText reads the totals
 * afterwards.
 */
#include "batch/batch_summary.h"

#include "common/messages.h"

namespace mobu {

void BatchCounts::Count(const RunReport& report) {
  // With no default case, an outcome other than these three raises no counter but still adds its
  // names and findings.
  switch (report.outcome) {
    case RunOutcome::kCompleted: ++completed; break;
    case RunOutcome::kFailed: ++failed; break;
    case RunOutcome::kRefused: ++refused; break;
  }
  added.Add(report.added);
  findings += report.findings.size();
}

std::wstring ElapsedText(std::chrono::seconds seconds) {
  const long long total = seconds.count();
  // For 3723 seconds the hours are 1, the minutes 2 and the rest 3, giving "1:02:03"; the minutes
  // get a leading zero only when hours are shown.
  const long long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
  std::wstring text = hours > 0 ? std::to_wstring(hours) + L":" + (minutes < 10 ? L"0" : L"") : L"";
  text += std::to_wstring(minutes) + L":" + (rest < 10 ? L"0" : L"") + std::to_wstring(rest);
  return text;
}

std::wstring SummaryText(const BatchCounts& counts, std::size_t all, std::chrono::seconds elapsed,
                         bool dry_run) {
  std::wstring line = kCompletedResult + L" " + std::to_wstring(counts.completed) + L"、" +
                      kFailedResult + L" " + std::to_wstring(counts.failed) + L"、" + kRefusedResult +
                      L" " + std::to_wstring(counts.refused);
  if (counts.not_started > 0) line += L"、" + kNotStartedResult + L" " + std::to_wstring(counts.not_started);
  line += L"（全 " + std::to_wstring(all) + L" 本、" + ElapsedText(elapsed) + L"）。";
  if (counts.passed_by > 0) line += kPassedByLabel + std::to_wstring(counts.passed_by) + L"、";
  line += (dry_run ? kWouldAddNamesLabel : kAddedNamesLabel) + std::to_wstring(counts.added.count()) + L"、指摘 " +
          std::to_wstring(counts.findings) + L"。";
  // The prefixes go on after the body, so a dry run that was interrupted reads the dry-run prefix
  // first, then the interrupted message.
  if (counts.interrupted || counts.not_started > 0) line = kInterruptedMessage + line;
  if (dry_run) line = kDryRunPrefix + line + kNothingWrittenNote;
  return line;
}

}  // namespace mobu
