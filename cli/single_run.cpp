#include "cli/single_run.h"

#include <atomic>
#include <optional>
#include <string>

#include "cli/answer.h"
#include "common/folder_setting.h"
#include "common/messages.h"
#include "common/view.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/overlay_file_system.h"
#include "run/boring_log.h"
#include "run/execute_run.h"

namespace mobu {
namespace {

class ConsoleView : public View {
 public:
  ConsoleView(std::wstring source, std::wstring destination, bool yes)
      : source_(std::move(source)), destination_(std::move(destination)), yes_(yes) {}

  std::wstring PathText(PathBox box) override {
    return box == PathBox::kSource ? source_ : destination_;
  }
  void FocusAndSelect(PathBox) override {}
  // The completion text is printed from the run's outcome.
  void SetMessageLine(const std::wstring&) override {}
  Answer ShowMessage(const std::wstring& text, const std::wstring& title, MessageButtons buttons,
                     MessageIcon) override {
    WriteStandardError(L"[" + title + L"] " + text + L"\n");
    if (buttons == MessageButtons::kOk) return Answer::kOk;
    if (yes_) {
      WriteStandardError(kYesAnswer + L"\n");
      return Answer::kYes;
    }
    if (StandardInputIsTerminal()) return AskOnTerminal();
    WriteStandardError(kNoAnswer + L"\n" + kYesOptionHint + L"\n");
    return Answer::kNo;
  }
  void SetBusyPointer(bool) override {}
  void ProcessPendingEvents() override {}
  void TellLeftOut(const std::wstring& line) override { left_out += line + L"\n"; }
  std::wstring left_out;  // told after the completion text, beside the message boxes

 private:
  std::wstring source_;
  std::wstring destination_;
  bool yes_;
};

}  // namespace

int RunSingle(const Options& options) {
  // Ctrl-C does not cut a run short: a step stopped halfway would leave files
  // half made. The run goes to its end, then says it was interrupted.
  static std::atomic<bool> interrupted{false};
  StopOnInterrupt(interrupted);

  ConsoleView view(options.source, options.destination, options.yes);
  RunReport report;
  RunReport* reporting = options.reports.empty() ? nullptr : &report;
  // A dry run writes into memory only, over the disk it reads.
  std::optional<OverlayFileSystem> overlay;
  if (options.dry_run) overlay.emplace(NativeFileSystem());
  FileSystem& fs = overlay ? static_cast<FileSystem&>(*overlay) : NativeFileSystem();
  // The start-up of the window: the reference folder must be set.
  const PatdatSetting patdat = ReadPatdatStartup(fs);
  StartupSettings settings{patdat.folder};
  RunOutcome outcome = RunOutcome::kRefused;
  if (settings.patdat_folder.empty()) {
    report.source = options.source;
    report.destination = options.destination;
    report.messages.push_back(patdat.message);
    view.ShowMessage(patdat.message, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone);
  } else {
    outcome = RunConversion(fs, settings, view, reporting);
  }
  if (outcome == RunOutcome::kCompleted) {
    WriteStandardOutput(options.dry_run ? kDryRunPrefix + kCompletedMessage + kNothingWrittenNote + L"\n"
                                        : kCompletedMessage + L"\n");
    WriteStandardError(view.left_out);
  }
  // Only a page shows the boring log.
  if (WantsPage(options)) AddBoringLog(fs, report);
  if (interrupted) WriteStandardError(kRunInterruptedMessage + L"\n");
  const bool written =
      !reporting || WriteReports(options, {report}, ReportHeading{.interrupted = interrupted});
  if (interrupted || (!written && outcome == RunOutcome::kCompleted)) return kExitFailed;
  switch (outcome) {
    case RunOutcome::kCompleted: return kExitCompleted;
    case RunOutcome::kRefused: return kExitRefused;
    case RunOutcome::kFailed: return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace mobu
