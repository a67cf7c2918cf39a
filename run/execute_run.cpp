#include "run/execute_run.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "common/listing.h"
#include "common/path_check.h"
#include "common/presence.h"
#include "common/messages.h"
#include "platform/held_folder_file_system.h"
#include "tables/table_lock.h"
#include "run/copy_rename.h"
#include "run/count_file.h"
#include "run/layer_upgrade.h"
#include "run/rework_n4.h"
#include "run/rework_n7.h"
#include "run/title_files.h"
#include "support/d10b_builder.h"
#include "tables/soil_code_tables.h"
#include "tables/table_turn.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// How long a run waits for another run that converts into the same folder.
constexpr std::chrono::milliseconds kDestinationWait{5000};

RunResult Refused(ConversionRun& run, const std::wstring& text, const std::wstring& title) {
  run.prompter.Ask({text, title, MessageButtons::kOk, MessageIcon::kExclamation});
  return {RunOutcome::kRefused, std::nullopt};
}

// Checks and normalises the text of one path box; a refusal concerns the box.
std::optional<RunResult> CheckPathBox(ConversionRun& run, PathBox box, const std::wstring& text,
                                      std::wstring& path) {
  path = text;
  if (CheckFolderPath(run.fs, path, run.prompter)) return std::nullopt;
  run.prompter.Ask({kBadPathMessage, path, MessageButtons::kOk, MessageIcon::kExclamation});
  return RunResult{RunOutcome::kRefused, box};
}

bool EndsWithSeparator(const std::wstring& text) { return !text.empty() && text.back() == L'\\'; }

std::wstring WithoutTrailingSeparator(std::wstring folder) {
  if (EndsWithSeparator(folder)) folder.pop_back();
  return folder;
}

// Every level of the destination path from the top down: the drive, then
// each folder below it, the last one ending with "\".
std::vector<std::wstring> DestinationLevels(const std::wstring& destination) {
  const std::vector<std::wstring> components = SplitFields(destination, L"\\");
  std::vector<std::wstring> levels;
  std::wstring prefix = components.front();
  for (std::size_t k = 1; k < components.size(); ++k) {
    prefix += L"\\" + components[k];
    levels.push_back(prefix);
  }
  return levels;
}

bool Exists(FileSystem& fs, const std::wstring& path) { return fs.Attributes(path).has_value(); }

// Removes the folders made, the last first, as far as they are still empty.
void TakeBack(FileSystem& fs, const std::vector<std::wstring>& made) {
  for (auto level = made.rbegin(); level != made.rend(); ++level) {
    try {
      fs.RemoveFolder(*level);
    } catch (const FileError&) {
      return;  // no longer empty: another run is using it
    }
  }
}

// Makes the missing levels of the destination, the upper first. When one
// cannot be made (a name or a path too long, no right to make it), those
// made so far are taken back, since an empty folder nobody asked for is
// clutter, and the failure names the destination, which is what the user
// typed and can change.
void MakeLevels(FileSystem& fs, const std::wstring& destination,
                std::span<const std::wstring> missing) {
  std::vector<std::wstring> made;
  for (const auto& level : missing) {
    if (Exists(fs, level)) continue;  // the folder before, spelled with its "\"
    try {
      fs.MakeFolder(level);
    } catch (const FileError&) {
      TakeBack(fs, made);
      throw FileError(WithoutTrailingSeparator(destination), FailureReason::kCannotMakeFolder);
    }
    made.push_back(level);
  }
}

// Asks once when a level of the destination is missing; with Yes makes
// every missing level, the upper first (below a missing level, every level
// is missing).
bool PrepareDestination(ConversionRun& run, const std::vector<std::wstring>& levels) {
  const auto first_missing = std::find_if(levels.begin(), levels.end(),
                                          [&](const std::wstring& level) { return !Exists(run.fs, level); });
  if (first_missing == levels.end()) return true;
  if (run.prompter.Ask({kCreateFoldersQuestion, kApplicationTitle, MessageButtons::kYesNo,
                        MessageIcon::kQuestion}) != Answer::kYes) {
    return false;
  }
  MakeLevels(run.fs, run.destination_folder, std::span(first_missing, levels.end()));
  return true;
}

// The folder besides the source folder whose files the run reads that the
// destination is, however either is spelled: the base folder (G10A.TXT,
// D12A.TXT), the PATDAT folder or the system folder with the settings. A copy
// into one of them would replace what this or a later run reads.
std::optional<std::wstring> ReadFolderAtDestination(ConversionRun& run,
                                                    const std::wstring& base_folder) {
  for (const auto& folder : {base_folder, run.patdat_folder(), run.fs.SystemFolder()}) {
    if (run.fs.SameFolder(run.destination_folder, folder)) return folder;
  }
  return std::nullopt;
}

// The conversion steps, in their fixed order, on the copies in the destination.
void ConvertCopies(ConversionRun& run) {
  CopySourceFiles(run);
  WriteCountFile(run, ReadCountFile(run));
  ConvertTitleFiles(run);
  RenameSourceFiles(run);
  BuildD10B(run);
  ReworkN7(run);
  UpgradeLayerPropertyFiles(run);
  ReworkN4(run);
  ConvertTestRecords(run);
}

// The name of a file as the run names it, with doubled separators collapsed.
std::wstring CollapsedPath(std::wstring path) {
  for (auto at = path.find(L"\\\\"); at != std::wstring::npos; at = path.find(L"\\\\", at)) {
    path.erase(at, 1);
  }
  return path;
}

// What went wrong, for an error that names no file.
std::wstring ReasonOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryReason;
  } catch (...) {
    return kInternalErrorReason;
  }
}

// The files of a folder as they stand (name and stamp), without the hidden
// ones (the lock file that Windows keeps for a held folder among them).
using FolderContents = std::map<std::wstring, std::optional<FileStamp>>;

FolderContents ContentsOf(FileSystem& fs, const std::wstring& folder) {
  FolderContents contents;
  for (const auto& entry : fs.FindFiles(folder + L"*.*")) {
    if (entry.attributes.directory || entry.attributes.hidden) continue;
    contents.emplace(PathKey(entry.name), entry.stamp ? entry.stamp : fs.Stamp(folder + entry.name));
  }
  return contents;
}

// The run's hold of its destination folder. While the run waits for its
// turn in a batch it lets the folder go: another run, of this batch or of
// another program, may be waiting for it and so, in a circle, for this run.
// Taken back after the wait as any hold is taken; when someone else wrote
// into the folder meanwhile, the run's copies are no longer its own and it
// fails, naming the folder. The report measures the files the run wrote
// while the folder is still held: they are as the run left them, and what
// the run's file system knows of them answers without asking the disk.
class DestinationHold : public HeldAcrossTurn {
 public:
  DestinationHold(ConversionRun& run, std::unique_ptr<FileLock> lock, ReportingFileSystem* reporting)
      : run_(run), lock_(std::move(lock)), reporting_(reporting) {
    Known();
    if (run_.turn) run_.turn->Holding(this);
  }
  ~DestinationHold() override {
    if (run_.turn) run_.turn->Holding(nullptr);
    if (reporting_) reporting_->MeasureFiles();
    Forgotten();
  }
  DestinationHold(const DestinationHold&) = delete;
  DestinationHold& operator=(const DestinationHold&) = delete;

  void LetGo() override {
    let_go_ = ContentsOf(run_.fs, run_.destination_folder);
    Forgotten();
    lock_.reset();
  }
  void TakeBack() override {
    lock_ = TakeDestination(run_);
    if (!lock_ || ContentsOf(run_.fs, run_.destination_folder) != let_go_) {
      throw FileError(WithoutTrailingSeparator(run_.destination_folder), FailureReason::kTableLocked);
    }
    Known();
  }

  // The hold of the folder, waiting for another run's for a while; nothing
  // when that run still holds it.
  static std::unique_ptr<FileLock> TakeDestination(ConversionRun& run) {
    return WaitFor([&] { return run.fs.TryLockFolder(run.destination_folder); }, kDestinationWait);
  }

 private:
  // What the run's file system knows of the folder holds while the run
  // holds it, and only then: another run may write in it once it is let go.
  void Known() {
    if (run_.held_folder) run_.held_folder->Hold(run_.destination_folder);
  }
  void Forgotten() {
    if (run_.held_folder) run_.held_folder->LetGo();
  }

  ConversionRun& run_;
  std::unique_ptr<FileLock> lock_;
  ReportingFileSystem* reporting_;
  FolderContents let_go_;
};

// Tells the report where the boring lies, as its source folder gives it,
// unless the run was given it (an exchange file's own). A title file that
// cannot be read fails the run here, as its copy would a little later.
void TellPosition(ConversionRun& run) {
  if (run.report && !run.report->position) {
    run.report->position = ReadTitlePosition(run.fs, run.source_folder);
  }
}

// The checks of the two paths and the data, then the conversion steps.
RunResult CheckAndConvert(ConversionRun& run, const RunRequest& request,
                          ReportingFileSystem* reporting) {
  if (auto refused = CheckPathBox(run, PathBox::kSource, request.source, run.source_folder)) {
    return *refused;
  }
  TellPosition(run);
  if (auto refused = CheckPathBox(run, PathBox::kDestination, request.destination,
                                  run.destination_folder)) {
    return *refused;
  }
  if (run.report) {
    run.report->source = run.source_folder;
    run.report->destination = run.destination_folder;
  }
  if (reporting) reporting->SetDestination(run.destination_folder);
  if (run.fs.SameFolder(run.source_folder, run.destination_folder)) {
    return Refused(run, kSameFolderMessage, run.source_folder);
  }
  const std::wstring base_folder = SourceBaseFolder(run.source_folder);
  if (auto read = ReadFolderAtDestination(run, base_folder)) {
    return Refused(run, kReadFolderAsDestinationMessage + L"\n" + *read, run.source_folder);
  }
  if (EndsWithSeparator(request.destination)) {
    return Refused(run, kTrailingSeparatorMessage, run.source_folder);
  }
  // The source is never written to: asking for the length creates nothing.
  if (!HoldsDataReadOnly(run.fs, run.source_folder + L"D10B.TXT") &&
      !HoldsDataReadOnly(run.fs, run.source_folder + L"G10.TXT")) {
    return Refused(run, kNoDataMessage, run.source_folder);
  }

  if (!PrepareDestination(run, DestinationLevels(run.destination_folder))) {
    return {RunOutcome::kRefused, std::nullopt};
  }
  // Two runs writing one folder at once would rework each other's files.
  auto lock = DestinationHold::TakeDestination(run);
  if (!lock) return Refused(run, kDestinationBusyMessage, run.destination_folder);
  DestinationHold hold(run, std::move(lock), reporting);
  run.code_tables = LoadSoilCodeTables(run.fs, base_folder);
  run.konnyu_table = LoadKonnyuTable(run.fs, run.patdat_folder());

  run.prompter.StepsBegin();
  ConvertCopies(run);
  return {RunOutcome::kCompleted, std::nullopt};
}

// A finding in a copy that the run renamed names the source file first.
void NameSourcesOfRenamedCopies(RunReport& report) {
  for (auto& finding : report.findings) {
    if (auto source = report.RenamedFrom(finding.file)) {
      finding.text = PlaceInRenamedCopy(*source, finding.file, finding.record) + finding.text;
    }
  }
}

}  // namespace

std::wstring FailureMessage(const std::exception_ptr& error, const std::wstring& folder) {
  std::wstring path = folder;
  std::wstring reason;
  try {
    std::rethrow_exception(error);
  } catch (const FileError& file_error) {
    path = file_error.path();
    reason = file_error.ReasonText();
  } catch (...) {
    reason = ReasonOf(error);
  }
  return kFailedMessage + L"\n" + CollapsedPath(path) + L"\n" + reason;
}

namespace {

// The run itself; with a report, on the file system and the prompter that
// tell it.
RunResult Run(FileSystem& fs, HeldFolderFileSystem& held, const StartupSettings& settings,
              const RunRequest& request, Prompter& prompter, RunReport* report,
              ReportingFileSystem* reporting, BatchShare share) {
  ConversionRun run(fs, prompter, settings, report);
  run.tables = share.tables;
  run.turn = share.turn;
  run.held_folder = &held;
  if (report) {
    report->source = request.source;
    report->destination = request.destination;
  }
  RunResult result;
  try {
    result = CheckAndConvert(run, request, reporting);
  } catch (...) {
    const std::wstring folder =
        run.destination_folder.empty() ? request.destination : run.destination_folder;
    prompter.StepsFailed();
    prompter.Ask({FailureMessage(std::current_exception(), folder), kApplicationTitle,
                  MessageButtons::kOk, MessageIcon::kExclamation});
    result = {RunOutcome::kFailed, std::nullopt};
  }
  if (report) {
    report->SumUpRepeats();
    NameSourcesOfRenamedCopies(*report);
  }
  return result;
}

}  // namespace

RunResult RunConversion(FileSystem& fs, const StartupSettings& settings, const RunRequest& request,
                        Prompter& prompter, RunReport* report, BatchShare share) {
  // Below the report, which names files as the run does.
  HeldFolderFileSystem held(fs);
  if (!report) return Run(held, held, settings, request, prompter, nullptr, nullptr, share);
  ReportingFileSystem reporting_fs(held, *report);
  ReportingPrompter reporting_prompter(prompter, *report);
  const RunResult result =
      Run(reporting_fs, held, settings, request, reporting_prompter, report, &reporting_fs, share);
  report->outcome = result.outcome;
  return result;
}

}  // namespace mobu
