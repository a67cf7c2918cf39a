// mobu-convert [--yes] [--dry-run] [--report FILE]... SOURCE DEST: the window's start-up
// settings read, then exactly what the Execute button does with the two
// folder texts, reporting on the standard streams and, when asked, in report
// files.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/folder_setting.h"
#include "common/messages.h"
#include "common/view.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/overlay_file_system.h"
#include "report/report_html.h"
#include "report/report_json.h"
#include "run/boring_log.h"
#include "run/execute_run.h"

namespace mobu {
namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitRefused = 1;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;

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
    WriteStandardError((yes_ ? kYesAnswer : kNoAnswer) + L"\n");
    return yes_ ? Answer::kYes : Answer::kNo;
  }
  void SetBusyPointer(bool) override {}
  void ProcessPendingEvents() override {}

 private:
  std::wstring source_;
  std::wstring destination_;
  bool yes_;
};

// The command line: the two folder texts, --yes, and the report files.
struct Options {
  std::wstring source;
  std::wstring destination;
  bool yes = false;
  bool dry_run = false;
  std::vector<std::string> reports;  // host paths, UTF-8
};

const char* const kDescription =
    "ボーリング 1 本のフォルダを、画面の「実行」と同じように変換します。\n"
    "SOURCE、DEST: 画面に入力するフォルダ（例 D:\\GANBAN、D:\\DATA\\SITE1\\B-1）。";

enum class ReportFormat { kJson, kHtml };

// The format a report file's name asks for, by its extension.
std::optional<ReportFormat> FormatOf(const std::string& path) {
  std::string extension = path.substr(std::min(path.size(), path.rfind('.')));
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json") return ReportFormat::kJson;
  if (extension == ".html" || extension == ".htm") return ReportFormat::kHtml;
  return std::nullopt;
}

// The options read, or the exit status when there is nothing to convert:
// the help asked for (0), or wrong options (the usage went to standard error).
std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  std::string source, destination;
  CLI::App app{kDescription, "mobu-convert"};
  app.option_defaults()->group("オプション");
  app.set_help_flag("-h,--help", "この説明を表示する");
  auto formatter = app.get_formatter();
  formatter->label("Usage", "使い方");
  formatter->label("Positionals", "引数");
  formatter->label("OPTIONS", "オプション");
  formatter->label("REQUIRED", "必須");
  formatter->label("TEXT", "フォルダ");
  app.add_flag("--yes", options.yes, "フォルダの新規作成を尋ねられたら「はい」と答える");
  app.add_flag("--dry-run", options.dry_run,
               "メモリの上だけで変換する（ディスクは何も変わらない。レポートに結果が出る）");
  app.add_option("--report", options.reports,
                 "変換の内容を FILE に書く（.json、または .html/.htm: 柱状図つきのページ）。"
                 "何度でも指定できる")
      ->type_name("FILE")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check([](const std::string& path) {
        return FormatOf(path) ? std::string()
                              : "レポートのファイル名は .json、.html、.htm で終わります: " + path;
      });
  app.add_option("SOURCE", source, "変換元のフォルダ")->required();
  app.add_option("DEST", destination, "変換先のフォルダ")->required();
  std::vector<const char*> argv{"mobu-convert"};
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    WriteStandardOutput(FromUtf8(app.help()));
    return kExitCompleted;
  } catch (const CLI::ParseError& error) {
    WriteStandardError(FromUtf8(error.what()) + L"\n" + FromUtf8(app.help()));
    return kExitUsage;
  }
  options.source = FromUtf8(source);
  options.destination = FromUtf8(destination);
  return options;
}

bool WriteReports(const Options& options, const RunReport& report) {
  bool written = true;
  for (const auto& path : options.reports) {
    const std::string text = FormatOf(path) == ReportFormat::kHtml ? ReportHtml({report}, options.dry_run)
                                                                   : ReportJson({report}, options.dry_run);
#ifdef _WIN32
    std::ofstream out(std::filesystem::path(FromUtf8(path)), std::ios::binary);
#else
    std::ofstream out(path, std::ios::binary);
#endif
    out << text;
    if (!out.flush()) {
      WriteStandardError(L"レポートを書き込めません: " + FromUtf8(path) + L"\n");
      written = false;
    }
  }
  return written;
}

int Convert(const std::vector<std::string>& arguments) {
  auto parsed = ParseOptions(arguments);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options* options = &std::get<Options>(parsed);

  ConsoleView view(options->source, options->destination, options->yes);
  RunReport report;
  RunReport* reporting = options->reports.empty() ? nullptr : &report;
  // A dry run writes into memory only, over the disk it reads.
  std::optional<OverlayFileSystem> overlay;
  if (options->dry_run) overlay.emplace(NativeFileSystem());
  FileSystem& fs = overlay ? static_cast<FileSystem&>(*overlay) : NativeFileSystem();
  // The start-up of the window: the reference folder must be set.
  StartupSettings settings{ReadPatdatSetting(fs)};
  RunOutcome outcome = RunOutcome::kRefused;
  if (settings.patdat_folder.empty()) {
    report.source = options->source;
    report.destination = options->destination;
    report.messages.push_back(kNoPatdatMessage);
    view.ShowMessage(kNoPatdatMessage, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone);
  } else {
    outcome = RunConversion(fs, settings, view, reporting);
  }
  if (outcome == RunOutcome::kCompleted) WriteStandardOutput(kCompletedMessage + L"\n");
  // Only a page shows the boring log.
  const bool page = std::any_of(options->reports.begin(), options->reports.end(), [](const std::string& path) {
    return FormatOf(path) == ReportFormat::kHtml;
  });
  if (page) AddBoringLog(fs, report);
  if (reporting && !WriteReports(*options, report) && outcome == RunOutcome::kCompleted) {
    return kExitFailed;
  }
  switch (outcome) {
    case RunOutcome::kCompleted: return kExitCompleted;
    case RunOutcome::kRefused: return kExitRefused;
    case RunOutcome::kFailed: return kExitFailed;
  }
  return kExitFailed;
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
