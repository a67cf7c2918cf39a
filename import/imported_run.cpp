#include "import/imported_run.h"

#include <optional>
#include <utility>

#include "common/path_check.h"
#include "common/strings.h"
#include "import/boring_xml.h"
#include "import/import_refusal.h"
#include "import/source_files.h"
#include "platform/shadow_file_system.h"
#include "tables/soil_code_tables.h"

namespace mobu {
namespace {

// The run names its source folder in the titles of its refusals: the file
// stands there.
class FileTitles : public Prompter {
 public:
  FileTitles(Prompter& target, std::wstring file) : target_(target), file_(std::move(file)) {}
  Answer Ask(const RunMessage& message) override {
    RunMessage shown = message;
    if (shown.title == file_ + L"\\") shown.title = file_;
    return target_.Ask(shown);
  }
  void StepsBegin() override { target_.StepsBegin(); }
  void StepsFailed() override { target_.StepsFailed(); }
  void TellLeftOut(const std::wstring& line) override { target_.TellLeftOut(line); }

 private:
  Prompter& target_;
  std::wstring file_;
};

RunResult RefuseSource(Prompter& prompter, const std::wstring& text, const std::wstring& title) {
  prompter.Ask({text, title, MessageButtons::kOk, MessageIcon::kExclamation});
  return {RunOutcome::kRefused, PathBox::kSource};
}

// The source folder built from the file, or the refusal or failure said.
struct ReadResult {
  std::optional<ImportedSource> source;
  RunResult stop;
};

ReadResult ReadImport(FileSystem& fs, const std::wstring& path, Prompter& prompter) {
  std::string bytes;
  try {
    bytes = fs.ReadFile(path);
  } catch (const FileError&) {
    return {std::nullopt, RefuseSource(prompter, kBadPathMessage, path)};
  }
  try {
    return {BuildSourceFiles(ReadBoringFile(bytes), BuiltInSoilCodeTables(), path), {}};
  } catch (const ImportRefused& refused) {
    return {std::nullopt, RefuseSource(prompter, refused.text(), path)};
  } catch (...) {  // memory ran out
    prompter.Ask({FailureMessage(std::current_exception(), path), kApplicationTitle,
                  MessageButtons::kOk, MessageIcon::kExclamation});
    return {std::nullopt, {RunOutcome::kFailed, std::nullopt}};
  }
}

// The file's path checked and the file read, with what is said before the
// run put through the prompter given for it.
ReadResult CheckAndRead(FileSystem& fs, std::wstring& path, Prompter& prompter) {
  if (!CheckFolderPath(fs, path, prompter)) {
    return {std::nullopt, RefuseSource(prompter, kBadPathMessage, path)};
  }
  path.pop_back();  // the "\" that a folder's text is given
  return ReadImport(fs, path, prompter);
}

}  // namespace

bool IsXmlFileName(std::wstring_view name) { return MatchesPattern(name, L"*.xml"); }

bool IsBoringXml(FileSystem& fs, const std::wstring& source) {
  const std::wstring text = TrimBlanks(source);
  if (!IsXmlFileName(text)) return false;
  auto attributes = fs.Attributes(text);
  return !attributes || !attributes->directory;
}

namespace {

// The file read, the source folder built from it and converted.
RunResult ImportAndConvert(FileSystem& fs, const StartupSettings& settings,
                           const RunRequest& request, Prompter& prompter, Prompter& told,
                           RunReport* report, BatchShare share) {
  std::wstring path = request.source;
  ReadResult read = CheckAndRead(fs, path, told);
  if (report) report->outcome = read.stop.outcome;
  if (!read.source) return read.stop;
  ImportedSource& source = *read.source;
  ShadowFileSystem shadow(fs);
  HoldSourceFiles(shadow, path, source.files);
  FileTitles titles(prompter, path);
  // The file's own position, with its datum and every decimal it gives.
  if (report) report->position = source.position;
  const RunResult result =
      RunConversion(shadow, settings, {path, request.destination}, titles, report, share);
  if (report) {
    report->source = path;
    report->title = std::move(source.title);
    auto& findings = source.findings;
    report->findings.insert(report->findings.begin(), std::make_move_iterator(findings.begin()),
                            std::make_move_iterator(findings.end()));
  }
  return result;
}

}  // namespace

RunResult RunImportedConversion(FileSystem& fs, const StartupSettings& settings,
                                const RunRequest& request, Prompter& prompter, RunReport* report,
                                BatchShare share) {
  std::optional<ReportingPrompter> told;  // what is said before the run is the report's too
  if (report) {
    report->source = request.source;
    report->destination = request.destination;
    told.emplace(prompter, *report);
  }
  Prompter& said = told ? static_cast<Prompter&>(*told) : prompter;
  // The run reports its own failures; what fails around it (the file's path
  // that cannot be asked about, memory that runs out) is reported as it would.
  try {
    return ImportAndConvert(fs, settings, request, prompter, said, report, share);
  } catch (...) {
    said.StepsFailed();
    said.Ask({FailureMessage(std::current_exception(), request.destination), kApplicationTitle,
              MessageButtons::kOk, MessageIcon::kExclamation});
    if (report) report->outcome = RunOutcome::kFailed;
    return {RunOutcome::kFailed, std::nullopt};
  }
}

RunResult ConvertBoring(FileSystem& fs, const StartupSettings& settings, const RunRequest& request,
                        Prompter& prompter, RunReport* report, BatchShare share) {
  if (IsBoringXml(fs, request.source)) {
    return RunImportedConversion(fs, settings, request, prompter, report, share);
  }
  return RunConversion(fs, settings, request, prompter, report, share);
}

}  // namespace mobu
