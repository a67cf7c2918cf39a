#pragma once
// The command line of mobu-convert, and what both of its forms share: the
// exit statuses and the writing of report files.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/messages.h"
#include "common/run_report.h"
#include "platform/file_system.h"
#include "report/report_heading.h"

namespace mobu {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitFailed = 2;
inline constexpr int kExitUsage = 64;

struct Options {
  // The two folder texts: a boring's folder and its destination, or with
  // --batch the roots of the archive and of its destinations.
  std::wstring source;
  std::wstring destination;
  bool yes = false;
  bool dry_run = false;
  bool batch = false;
  std::size_t jobs = 0;              // 0: one for each processor; else at least 1
  std::vector<std::string> reports;  // host paths, UTF-8
};

// The options read, or the exit status when there is nothing to convert:
// the help asked for (0), or wrong options (the usage went to standard error).
std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments);
// Says what is wrong with the command line, and where to read how it goes;
// gives the exit status of wrong arguments.
int Usage(const std::wstring& problem, const std::wstring& advice = kUsageHintMessage);

// What is wrong with a report file asked for, found before the run touches
// anything: its folder is missing, the file cannot be written, or it lies in
// the folder converted from (for a batch, anywhere below the archive's root),
// whatever the spelling. Nothing when every one can be written.
std::optional<std::wstring> ReportFileProblem(const Options& options, FileSystem& fs);

// Writes the report files the options ask for, each in the format its name
// gives, with the heading given (whether the run was dry comes from the
// options); a page shows the boring log of each completed run (AddBoringLog
// must have run). False, after saying so, when one could not be written.
bool WriteReports(const Options& options, const std::vector<RunReport>& runs,
                  ReportHeading heading = {});
// Whether one of the report files is a page: only a page needs the boring log.
bool WantsPage(const Options& options);

}  // namespace mobu
