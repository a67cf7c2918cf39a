#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include <CLI/CLI.hpp>

#include "common/messages.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "report/report_html.h"
#include "report/report_json.h"

namespace mobu {
namespace {

const char* const kDescription =
    "ボーリングのフォルダを、画面の「実行」と同じように変換します。\n"
    "SOURCE、DEST: 画面に入力するフォルダ（例 D:\\GANBAN、D:\\DATA\\SITE1\\B-1）。\n"
    "--batch では、SOURCE の下のボーリングのフォルダをすべて、DEST の下の同じ場所に"
    "変換します（最後の GANBAN は除きます）。";

enum class ReportFormat { kJson, kHtml };

// The format a report file's name asks for, by its extension.
std::optional<ReportFormat> FormatOf(const std::string& path) {
  std::string extension = path.substr(std::min(path.size(), path.rfind('.')));
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json") return ReportFormat::kJson;
  if (extension == ".html" || extension == ".htm") return ReportFormat::kHtml;
  return std::nullopt;
}

// The number of --jobs (a positive number, as checked). A number beyond
// what the type holds is refused here; a large one is limited by the batch.
std::size_t JobsNumber(const std::string& text) {
  std::size_t jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error == std::errc::result_out_of_range) {
    throw CLI::ValidationError("--jobs", ToUtf8(kJobsTooLargeMessage) + text);
  }
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0) {
    throw CLI::ValidationError("--jobs", ToUtf8(kJobsNotANumberMessage) + text);
  }
  return jobs;
}

}  // namespace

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
    if (!jobs.empty()) options.jobs = JobsNumber(jobs);
    if (options.jobs > 0 && !options.batch) throw CLI::ValidationError("--jobs", "--jobs は --batch とだけ使えます");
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

bool WantsPage(const Options& options) {
  return std::any_of(options.reports.begin(), options.reports.end(),
                     [](const std::string& path) { return FormatOf(path) == ReportFormat::kHtml; });
}

bool WriteReports(const Options& options, const std::vector<RunReport>& runs,
                  ReportHeading heading) {
  heading.dry_run = options.dry_run;
  bool written = true;
  for (const auto& path : options.reports) {
    const std::string text = FormatOf(path) == ReportFormat::kHtml ? ReportHtml(runs, heading)
                                                                   : ReportJson(runs, heading);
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

}  // namespace mobu
