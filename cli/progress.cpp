/*
 * Shows a batch's progress through the given writer. Started and Finished keep the set of borings
 * in hand, the done count and the counts by result. On a terminal each call redraws a single line;
 * otherwise Finished writes one line for each ended boring. Summarise closes with the lines of the
 * borings not completed, in their order among the borings, and then the summary text.
 */
#include "cli/progress.h"

#include <algorithm>

#include "common/messages.h"

namespace mobu {
namespace {

constexpr std::size_t kBarWidth = 20;

std::wstring Padded(std::size_t value, std::size_t width) {
  std::wstring text = std::to_wstring(value);
  // Right-aligned: Padded(7, 3) gives "  7"; a value wider than the width is kept whole.
  return std::wstring(width > text.size() ? width - text.size() : 0, L' ') + text;
}

}  // namespace

ConsoleProgress::ConsoleProgress(std::size_t all, bool terminal, bool dry_run, ConsoleWrite write)
    : all_(all),
      terminal_(terminal),
      dry_run_(dry_run),
      write_(std::move(write)),
      start_(std::chrono::steady_clock::now()) {}

void ConsoleProgress::Started(std::size_t index, const Boring& boring) {
  in_hand_.insert(index);
  newest_ = boring.source;
  if (terminal_) Redraw();
}

void ConsoleProgress::Finished(std::size_t index, const Boring& boring, const RunReport& report) {
  in_hand_.erase(index);
  ++done_;
  counts_.Count(report);
  if (report.outcome != RunOutcome::kCompleted) {
    // Keyed by index, so Summarise lists these in the borings' order, not in the order they
    // finished.
    stopped_[index] = ResultText(report.outcome) + L"  " + boring.source + L"：" + report.StopReason();
  }
  if (terminal_) {
    Redraw();
    return;
  }
  // Done is padded to the digits of all, so the lines align: with 120 borings, 5 shows as "[
  // 5/120]".
  const std::size_t width = std::to_wstring(all_).size();
  std::wstring line = (dry_run_ ? kDryRunPrefix : L"") + L"[" + Padded(done_, width) + L"/" + std::to_wstring(all_) + L"] " +
                      ResultText(report.outcome) + L"  " + boring.source + L" → " + boring.destination;
  if (!report.findings.empty()) line += L"（指摘 " + std::to_wstring(report.findings.size()) + L"）";
  write_(line + L"\n");
}

void ConsoleProgress::Redraw() {
  using std::chrono::seconds;
  const auto elapsed = std::chrono::duration_cast<seconds>(std::chrono::steady_clock::now() - start_);
  // With no borings the line shows 100% and a full bar rather than dividing by zero.
  const std::size_t percent = all_ ? done_ * 100 / all_ : 100;
  const std::size_t filled = all_ ? done_ * kBarWidth / all_ : kBarWidth;
  std::wstring line = L"\r" + (dry_run_ ? kDryRunPrefix : L"") + Padded(done_, std::to_wstring(all_).size()) + L"/" +
                      std::to_wstring(all_) + L" " + Padded(percent, 3) + L"% [" +
                      std::wstring(filled, L'#') + std::wstring(kBarWidth - filled, L' ') + L"] 経過 " +
                      ElapsedText(elapsed);
  if (done_ > 0 && done_ < all_) {
    // The time left scales the time gone by borings left over borings done: 30 s for 3 of 10 gives
    // 70 s.
    line += L" 残り " + ElapsedText(seconds(elapsed.count() * static_cast<long long>(all_ - done_) /
                                           static_cast<long long>(done_)));
  }
  if (!in_hand_.empty()) line += L"  " + newest_;
  // Blanks over what is left of a longer line drawn before.
  const std::size_t length = line.size();
  // drawn_ keeps the unpadded length, which is enough: the blanks of an earlier padding already
  // cleared the screen beyond it.
  if (length < drawn_) line += std::wstring(drawn_ - length, L' ');
  drawn_ = length;
  write_(line);
}

void ConsoleProgress::Summarise(const BatchOutcome& outcome, std::size_t passed_by) {
  // A terminal's redrawn line has no end of its own, so it is ended before anything else is
  // written.
  if (terminal_) write_(L"\n");
  // What stopped each boring, together above the summary: the progress lines
  // give only the result, and on a terminal they are gone.
  for (const auto& [index, line] : stopped_) write_((dry_run_ ? kDryRunPrefix : L"") + line + L"\n");
  // These counts are known only once the batch is over, so they are set here rather than in
  // Finished.
  counts_.not_started = outcome.not_started.size();
  counts_.interrupted = outcome.interrupted;
  counts_.passed_by = passed_by;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - start_);
  write_(SummaryText(counts_, all_, elapsed, dry_run_) + L"\n");
}

}  // namespace mobu
