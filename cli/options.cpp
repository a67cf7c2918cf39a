#include "cli/options.h"

#include <charconv>

#include <CLI/CLI.hpp>

#include "cli/report_files.h"
#include "common/messages.h"
#include "common/version.h"
#include "platform/codec.h"
#include "platform/console.h"

namespace mobu {
namespace {

const char* const kDescription =
    "ボーリングのフォルダを、画面の「実行」と同じように変換します。\n"
    "SOURCE、DEST: 画面に入力するフォルダ（例 D:\\GANBAN、D:\\DATA\\SITE1\\B-1）。\n"
    "SOURCE には、ボーリング交換用データの XML ファイル（例 D:\\XML\\BED0001.XML）も"
    "指定できます。\n"
    "--batch では、SOURCE の下のボーリングのフォルダをすべて、DEST の下の同じ場所に"
    "変換します（最後の GANBAN は除きます）。";

// A command line that cannot be run: what is wrong, in the user's words.
struct UsageError {
  std::wstring problem;
};

// The number of --jobs (a positive number, as checked). A number beyond
// what the type holds is refused here; a large one is limited by the batch.
std::size_t JobsNumber(const std::string& text) {
  std::size_t jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error == std::errc::result_out_of_range) throw UsageError{kJobsTooLargeMessage + FromUtf8(text)};
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0) {
    throw UsageError{kJobsNotANumberMessage + FromUtf8(text)};
  }
  return jobs;
}

// The option given last without the text it needs ("--report" at the end,
// or followed by another option).
std::wstring MissingValue(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool takes_value = arguments[i] == "--jobs" || arguments[i] == "--report";
    if (takes_value && (i + 1 == arguments.size() || arguments[i + 1].starts_with("-"))) {
      return kMissingValueMessage + FromUtf8(arguments[i]);
    }
  }
  return kBadArgumentsMessage;
}

// What is wrong with a command line CLI11 refused. An unknown option is told
// first, whatever else is missing: it is what the user mistyped.
std::wstring ProblemOf(const CLI::ParseError& error, const CLI::App& app,
                       const std::vector<std::string>& arguments) {
  const std::vector<std::string> left = app.remaining();
  for (const auto& argument : left) {
    if (argument.starts_with("-")) return kUnknownOptionMessage + FromUtf8(argument);
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) && !left.empty()) {
    std::wstring extras;
    for (const auto& argument : left) extras += (extras.empty() ? L"" : L" ") + FromUtf8(argument);
    return kTooManyFoldersMessage + extras;
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error)) return kMissingFoldersMessage;
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return MissingValue(arguments);
  return kBadArgumentsMessage;
}

// What CLI11 does not check: --jobs only with a batch, and the format of
// each report file.
void CheckOptions(const Options& options) {
  if (options.jobs > 0 && !options.batch) throw UsageError{kJobsWithoutBatchMessage};
  for (const auto& path : options.reports) {
    // CLI11 takes the option after a bare --report as its file.
    if (!ReportFormatOf(path) && path.starts_with("-")) throw UsageError{kMissingValueMessage + L"--report"};
    if (!ReportFormatOf(path)) throw UsageError{kReportNameMessage + FromUtf8(path)};
  }
}

}  // namespace

int Usage(const std::wstring& problem, const std::wstring& advice) {
  WriteStandardError(problem + L"\n" + advice + L"\n");
  return kExitUsage;
}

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
  formatter->label("UINT", "数");
  app.add_flag("--yes", options.yes, "フォルダの新規作成を尋ねられたら「はい」と答える");
  app.add_flag("--dry-run", options.dry_run,
               "メモリの上だけで変換する（ディスクは何も変わらない。レポートに結果が出る）");
  app.add_flag("--batch", options.batch,
               "SOURCE の下のボーリングをすべて変換する（質問には「はい」と答える）");
  std::string jobs;
  app.add_option("--jobs", jobs, "--batch で同時に変換するボーリングの数（既定: プロセッサの数、上限 64）")
      ->type_name("数");
  app.add_option("--report", options.reports,
                 "変換の内容を FILE に書く（.json、.html/.htm: 柱状図つきのページ、"
                 ".geojson: ボーリングの位置を GIS 用に）。"
                 "FILE は D:\\REPORTS\\B-1.html のようにドライブから書ける。何度でも指定できる")
      ->type_name("FILE")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.set_version_flag("--version", std::string(MOBU_PRODUCT_NAME " " MOBU_VERSION_TEXT),
                       "製品名と版を表示する");
  app.add_option("SOURCE", source, "変換元のフォルダ、またはボーリング交換用データの XML ファイル")
      ->required();
  app.add_option("DEST", destination, "変換先のフォルダ")->required();
  std::vector<const char*> argv{"mobu-convert"};
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
    if (!jobs.empty()) options.jobs = JobsNumber(jobs);
    CheckOptions(options);
  } catch (const CLI::CallForHelp&) {
    WriteStandardOutput(FromUtf8(app.help()));
    return kExitCompleted;
  } catch (const CLI::CallForVersion& version) {
    WriteStandardOutput(FromUtf8(version.what()) + L"\n");
    return kExitCompleted;
  } catch (const CLI::ParseError& error) {
    return Usage(ProblemOf(error, app, arguments));
  } catch (const UsageError& error) {
    return Usage(error.problem);
  }
  options.source = FromUtf8(source);
  options.destination = FromUtf8(destination);
  return options;
}

}  // namespace mobu
