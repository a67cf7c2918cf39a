#pragma once
// The Execute run: checks the two folder paths, prepares the destination
// folder and carries out every conversion step in its fixed order.
#include <exception>
#include <optional>
#include <string>

#include "common/conversion_run.h"
#include "common/run_report.h"
#include "tables/table_cache.h"
#include "common/prompter.h"
#include "platform/file_error.h"

namespace mobu {

// What a run came to.
struct RunResult {
  RunOutcome outcome = RunOutcome::kFailed;
  // The path box whose text a refusal concerns: the window gives it the
  // focus with its whole text selected.
  std::optional<PathBox> refused_box;
};

// What the Execute button does, on a file system with the settings the
// start-up read, for the two folder texts of the request. Puts its messages
// and questions through the prompter; a failing step stops the run with a
// message naming the file, and no later step runs. Every error is reported
// so: none escapes.
// With a report, the run tells it everything it does (and the sizes of the
// files it wrote, once it ends). In a batch, the reference tables that
// earlier runs read and that have not changed since are not read again, and
// names are added to them in the order of the borings.
RunResult RunConversion(FileSystem& fs, const StartupSettings& settings, const RunRequest& request,
                        Prompter& prompter, RunReport* report = nullptr, BatchShare share = {});

// The lines of the message that reports a failed run: "変換中にエラーが発生
// しました。", the file concerned, what went wrong. An error that names no
// file (memory ran out, a fault of the program itself) is reported against
// the folder the run was converting into.
std::wstring FailureMessage(const std::exception_ptr& error, const std::wstring& folder);

}  // namespace mobu
