// mobu-count-calls SOURCE_ROOT DEST_ROOT [JOBS]: converts an archive as
// `mobu-convert --batch` does, on this build's own file system (POSIX or
// Windows) seen through a counter, and prints the calls the batch made of it
// by kind, in all and for each boring. A benchmark's tool: the product never
// counts. Exit status 0 when every boring completed, else 2; 64 for wrong
// arguments.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/borings.h"
#include "common/folder_setting.h"
#include "counting_file_system.h"
#include "platform/codec.h"
#include "platform/file_system.h"

namespace mobu {
namespace {

class Quiet : public BatchProgress {
 public:
  void Started(std::size_t, const Boring&) override {}
  void Finished(std::size_t, const Boring&, const RunReport&) override {}
};

int CountCalls(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3) {
    std::fprintf(stderr, "使い方: mobu-count-calls SOURCE_ROOT DEST_ROOT [JOBS]\n");
    return 64;
  }
  const std::size_t jobs = arguments.size() == 3 ? std::stoul(arguments[2]) : 2;
  // MOBU_COUNT_BY_NAME=1 also tells the calls by kind and file name.
  const char* by_name = std::getenv("MOBU_COUNT_BY_NAME");
  CountingFileSystem fs(NativeFileSystem(), by_name && std::string(by_name) == "1");
  const BatchPlan plan = PlanBatch(fs, FromUtf8(arguments[0]), FromUtf8(arguments[1]));
  const StartupSettings settings{ReadPatdatStartup(fs).folder};
  if (!plan.refusal.empty() || plan.borings.empty() || settings.patdat_folder.empty()) {
    std::fprintf(stderr, "変換できるボーリングがありません。\n");
    return 2;
  }
  Quiet progress;
  const std::atomic<bool> stop{false};
  const BatchOutcome outcome =
      RunBatch(fs, settings, plan.borings, JobsFor(jobs, plan.borings.size()), progress, stop, BatchKeeps::kOutcomes);
  const double borings = static_cast<double>(plan.borings.size());
  std::printf("%-20s %10s %10s\n", "call", "calls", "a_boring");
  for (std::size_t kind = 0; kind < kCallKindNames.size(); ++kind) {
    const std::size_t count = fs.counts().Of(static_cast<CallKind>(kind));
    if (count == 0) continue;
    std::printf("%-20s %10zu %10.1f\n", std::string(kCallKindNames[kind]).c_str(), count, count / borings);
  }
  std::printf("%-20s %10zu %10.1f\n", "total", fs.counts().Total(), fs.counts().Total() / borings);
  for (const auto& [call, count] : fs.ByName()) {
    std::printf("%-20s %-16s %10.1f\n", std::string(kCallKindNames[static_cast<std::size_t>(call.first)]).c_str(),
                ToUtf8(call.second).c_str(), count / borings);
  }
  return AllCompleted(outcome) ? 0 : 2;
}

}  // namespace
}  // namespace mobu

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(mobu::ToUtf8(argv[i]));
  return mobu::CountCalls(arguments);
}
#else
int main(int argc, char** argv) { return mobu::CountCalls(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
