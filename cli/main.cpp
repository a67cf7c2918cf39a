// mobu-convert [--yes] [--dry-run] [--report FILE]... SOURCE DEST, and
// mobu-convert --batch [--jobs N] [--dry-run] [--report FILE]... SOURCE_ROOT DEST_ROOT:
// one boring converted as the window's Execute button converts it, or every
// boring of an archive.
#include <string>
#include <variant>
#include <vector>

#include "cli/batch_command.h"
#include "cli/options.h"
#include "cli/report_files.h"
#include "cli/single_run.h"
#include "common/messages.h"
#include "platform/codec.h"
#include "platform/file_system.h"

namespace mobu {
namespace {

int Convert(const std::vector<std::string>& arguments) {
  auto parsed = ParseOptions(arguments);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);
  if (auto problem = ReportFileProblem(options, NativeFileSystem())) {
    return Usage(*problem, kReportPlaceHint);
  }
  return options.batch ? RunBatchCommand(options) : RunSingle(options);
}

}  // namespace
}  // namespace mobu

// The arguments as UTF-8, whatever the system's code page.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(mobu::ToUtf8(argv[i]));
  return mobu::Convert(arguments);
}
#else
int main(int argc, char** argv) {
  return mobu::Convert(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
