#pragma once
// The command line of mobu-convert, and what both of its forms share: the
// exit statuses. The report files it names are checked and written by
// cli/report_files.h.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/messages.h"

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
  std::vector<std::string> reports;  // the report files as typed, UTF-8
};

// The options read, or the exit status when there is nothing to convert:
// the help asked for (0), or wrong options (the usage went to standard error).
std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments);
// Says what is wrong with the command line, and where to read how it goes;
// gives the exit status of wrong arguments.
int Usage(const std::wstring& problem, const std::wstring& advice = kUsageHintMessage);

}  // namespace mobu
