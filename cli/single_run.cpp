#include "cli/single_run.h"

#include <atomic>
#include <optional>
#include <string>

#include "cli/answer.h"
#include "cli/report_files.h"
#include "common/folder_setting.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/overlay_file_system.h"
#include "run/boring_log.h"
#include "import/imported_run.h"

namespace mobu {
namespace {

// The run's messages on standard error, each with its title; a question is
// answered by --yes, on the terminal, or No.
class ConsolePrompter : public Prompter {
 public:
  explicit ConsolePrompter(bool yes) : yes_(yes) {}

  Answer Ask(const RunMessage& message) override {
    WriteStandardError(L"[" + message.title + L"] " + message.text + L"\n");
    if (message.buttons == MessageButtons::kOk) return Answer::kOk;
    if (yes_) {
      WriteStandardError(kYesAnswer + L"\n");
      return Answer::kYes;
    }
    if (StandardInputIsTerminal()) return AskOnTerminal();
    WriteStandardError(kNoAnswer + L"\n" + kYesOptionHint + L"\n");
    return Answer::kNo;
  }
  void TellLeftOut(const std::wstring& line) override { left_out += line + L"\n"; }
  std::wstring left_out;  // told after the completion text, beside the message boxes

 private:
  bool yes_;
};

}  // namespace

int RunSingle(const Options& options) {
  // Ctrl-C does not cut a run short: a step stopped halfway would leave files
  // half made. The run goes to its end, then says it was interrupted.
  static std::atomic<bool> interrupted{false};
  StopOnInterrupt(interrupted);

  ConsolePrompter prompter(options.yes);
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
    prompter.Ask({patdat.message, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone});
  } else {
    outcome = ConvertBoring(fs, settings, {options.source, options.destination}, prompter, reporting)
                  .outcome;
  }
  if (outcome == RunOutcome::kCompleted) {
    WriteStandardOutput(options.dry_run ? kDryRunPrefix + kCompletedMessage + kNothingWrittenNote + L"\n"
                                        : kCompletedMessage + L"\n");
    WriteStandardError(prompter.left_out);
  }
  // Only a page and the GeoJSON show what the boring log holds.
  if (WantsBoringLogs(options)) AddBoringLog(fs, report);
  if (interrupted) WriteStandardError(kRunInterruptedMessage + L"\n");
  // Reports go to the disk also after a dry run: they are what it gives.
  const bool written = !reporting || WriteReports(NativeFileSystem(), options, {report},
                                                  ReportHeading{.interrupted = interrupted});
  if (interrupted || (!written && outcome == RunOutcome::kCompleted)) return kExitFailed;
  switch (outcome) {
    case RunOutcome::kCompleted: return kExitCompleted;
    case RunOutcome::kRefused: return kExitRefused;
    case RunOutcome::kFailed: return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace mobu
