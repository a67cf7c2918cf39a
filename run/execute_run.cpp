#include "run/execute_run.h"

#include <exception>
#include <new>
#include <vector>

#include "common/listing.h"
#include "common/path_check.h"
#include "common/presence.h"
#include "common/messages.h"
#include "run/copy_rename.h"
#include "run/count_file.h"
#include "run/layer_upgrade.h"
#include "run/rework_n4.h"
#include "run/rework_n7.h"
#include "run/title_files.h"
#include "support/d10b_builder.h"
#include "tables/soil_code_tables.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

void Refuse(View& view, const std::wstring& text, const std::wstring& title) {
  view.ShowMessage(text, title, MessageButtons::kOk, MessageIcon::kExclamation);
  view.SetMessageLine(L"");
}

// Checks and normalises one path box; on refusal the box gets the focus with
// its whole text selected.
bool CheckPathBox(ConversionRun& run, PathBox box, std::wstring& path) {
  View& view = run.view;
  path = view.PathText(box);
  if (CheckFolderPath(run.fs, path, view)) return true;
  view.ShowMessage(kBadPathMessage, path, MessageButtons::kOk, MessageIcon::kExclamation);
  view.FocusAndSelect(box);
  view.SetMessageLine(L"");
  return false;
}

bool EndsWithSeparator(const std::wstring& text) { return !text.empty() && text.back() == L'\\'; }

// The path split at every "\", numbered from 1; a component the path does
// not have is empty.
std::vector<std::wstring> PathComponentsOf(const std::wstring& path, long& separators) {
  separators = CountSeparators(path, L"\\");
  std::vector<std::wstring> components(static_cast<std::size_t>(separators) + 8);
  SplitFields(path, L"\\", components);
  return components;
}

// Every level of the destination path from the top down: the drive, then
// each folder below it, the last one ending with "\".
std::vector<std::wstring> DestinationLevels(const std::vector<std::wstring>& components,
                                            long separators) {
  std::vector<std::wstring> levels;
  std::wstring prefix = components[1];
  for (long k = 2; k <= separators + 1; ++k) {
    prefix += L"\\" + components[static_cast<std::size_t>(k)];
    levels.push_back(prefix);
  }
  return levels;
}

bool Exists(FileSystem& fs, const std::wstring& path) { return fs.Attributes(path).has_value(); }

// Asks once when a level of the destination is missing; with Yes makes
// every missing level, the upper first.
bool PrepareDestination(ConversionRun& run, const std::vector<std::wstring>& levels) {
  View& view = run.view;
  bool missing = false;
  for (const auto& level : levels) {
    if (!Exists(run.fs, level)) {
      missing = true;
      break;
    }
  }
  if (!missing) return true;
  if (view.ShowMessage(kCreateFoldersQuestion, kApplicationTitle, MessageButtons::kYesNo,
                       MessageIcon::kQuestion) != Answer::kYes) {
    view.SetMessageLine(L"");
    return false;
  }
  for (const auto& level : levels) {
    if (!Exists(run.fs, level)) run.fs.MakeFolder(level);
  }
  return true;
}

std::wstring ComponentsAsFolder(const std::vector<std::wstring>& components, int first, int last) {
  std::wstring folder;
  for (int k = first; k <= last; ++k) folder += components[static_cast<std::size_t>(k)] + L"\\";
  return folder;
}

// The conversion steps, in their fixed order, on the copies in the destination.
void ConvertCopies(ConversionRun& run) {
  CopySourceFiles(run);
  ReadCountFile(run);
  WriteCountFile(run);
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

// The checks of the two paths and the data, then the conversion steps.
RunOutcome CheckAndConvert(ConversionRun& run, ReportingFileSystem* reporting) {
  View& view = run.view;
  if (!CheckPathBox(run, PathBox::kSource, run.source_folder)) return RunOutcome::kRefused;
  if (!CheckPathBox(run, PathBox::kDestination, run.destination_folder)) {
    return RunOutcome::kRefused;
  }
  if (run.report) {
    run.report->source = run.source_folder;
    run.report->destination = run.destination_folder;
  }
  if (reporting) reporting->SetDestination(run.destination_folder);
  if (run.fs.SameFolder(run.source_folder, run.destination_folder)) {
    Refuse(view, kSameFolderMessage, run.source_folder);
    return RunOutcome::kRefused;
  }
  if (EndsWithSeparator(view.PathText(PathBox::kDestination))) {
    Refuse(view, kTrailingSeparatorMessage, run.source_folder);
    return RunOutcome::kRefused;
  }
  // The source is never written to: asking for the length creates nothing.
  if (!HoldsDataReadOnly(run.fs, run.source_folder + L"D10B.TXT") &&
      !HoldsDataReadOnly(run.fs, run.source_folder + L"G10.TXT")) {
    Refuse(view, kNoDataMessage, run.source_folder);
    return RunOutcome::kRefused;
  }

  long separators = 0;
  auto destination = PathComponentsOf(run.destination_folder, separators);
  if (!PrepareDestination(run, DestinationLevels(destination, separators))) {
    return RunOutcome::kRefused;
  }
  run.destination_component3 = destination[3];
  run.destination_component4 = destination[4];
  run.destination_component5 = destination[5];
  auto source = PathComponentsOf(run.source_folder, separators);
  run.source_base_folder = ComponentsAsFolder(source, 1, 4);

  run.code_tables = LoadSoilCodeTables(run.fs, run.source_base_folder);
  run.konnyu_table = LoadKonnyuTable(run.fs, run.patdat_folder());

  view.SetBusyPointer(true);
  view.MarkMessageShown();
  ConvertCopies(run);
  view.SetBusyPointer(false);
  view.SetMessageLine(kCompletedMessage);
  return RunOutcome::kCompleted;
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

// The run itself; with a report, on the file system and the view that tell it.
RunOutcome Run(FileSystem& fs, const StartupSettings& settings, View& view, RunReport* report,
               ReportingFileSystem* reporting, TableCache* tables) {
  view.SetMessageLine(kWorkingMessage);
  view.ProcessPendingEvents();
  ConversionRun run(fs, view, settings, report);
  run.tables = tables;
  if (report) {
    report->source = view.PathText(PathBox::kSource);
    report->destination = view.PathText(PathBox::kDestination);
  }
  try {
    return CheckAndConvert(run, reporting);
  } catch (...) {
    const std::wstring folder = run.destination_folder.empty()
                                    ? view.PathText(PathBox::kDestination)
                                    : run.destination_folder;
    view.SetBusyPointer(false);
    view.SetMessageLine(L"");
    view.ShowMessage(FailureMessage(std::current_exception(), folder), kApplicationTitle,
                     MessageButtons::kOk, MessageIcon::kExclamation);
    return RunOutcome::kFailed;
  }
}

}  // namespace

RunOutcome RunConversion(FileSystem& fs, const StartupSettings& settings, View& view,
                         RunReport* report, TableCache* tables) {
  if (!report) return Run(fs, settings, view, nullptr, nullptr, tables);
  ReportingFileSystem reporting_fs(fs, *report);
  ReportingView reporting_view(view, *report);
  report->outcome = Run(reporting_fs, settings, reporting_view, report, &reporting_fs, tables);
  reporting_fs.MeasureFiles();
  report->SumUpRepeats();
  return report->outcome;
}

}  // namespace mobu
