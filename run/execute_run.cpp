#include "run/execute_run.h"

#include <exception>
#include <new>
#include <vector>

#include "common/listing.h"
#include "common/path_check.h"
#include "common/presence.h"
#include "common/shared_state.h"
#include "platform/file_system.h"
#include "run/copy_rename.h"
#include "run/count_file.h"
#include "run/layer_upgrade.h"
#include "run/rework_n4.h"
#include "run/rework_n7.h"
#include "run/title_files.h"
#include "support/d10b_builder.h"
#include "tables/soil_code_tables.h"
#include "testrecords/test_record_run.h"
#include "run/run_state.h"

namespace mobu {
namespace {

const std::wstring kWorking = L"只今変換中！　しばらくお待ちください。";
const std::wstring kCompleted = L"変換が正常に終了しました。";
const std::wstring kBadPath = L"指定されたパスは正しくありません。";
const std::wstring kTrailingSeparator = L"最後のﾌｫﾙﾀﾞに「￥」は要りません。";
const std::wstring kNoData = L"データがありません。";
const std::wstring kSameFolder = L"変換元と変換先に同じフォルダは指定できません。";
const std::wstring kCreateFolders = L"ﾌｫﾙﾀﾞがありません。新規作成しますか？";
const std::wstring kFailed = L"変換中にエラーが発生しました。";

void Refuse(View& view, const std::wstring& text, const std::wstring& title) {
  view.ShowMessage(text, title, MessageButtons::kOk, MessageIcon::kExclamation);
  view.SetMessageLine(L"");
}

// Checks and normalises one path box; on refusal the box gets the focus with
// its whole text selected.
bool CheckPathBox(View& view, PathBox box, std::wstring& path) {
  path = view.PathText(box);
  if (CheckFolderPath(path, view)) return true;
  view.ShowMessage(kBadPath, path, MessageButtons::kOk, MessageIcon::kExclamation);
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

bool Exists(const std::wstring& path) { return Fs().Attributes(path).has_value(); }

// Asks once when a level of the destination is missing; with Yes makes
// every missing level, the upper first.
bool PrepareDestination(View& view, const std::vector<std::wstring>& levels) {
  bool missing = false;
  for (const auto& level : levels) {
    if (!Exists(level)) {
      missing = true;
      break;
    }
  }
  if (!missing) return true;
  if (view.ShowMessage(kCreateFolders, kApplicationTitle, MessageButtons::kYesNo,
                       MessageIcon::kQuestion) != Answer::kYes) {
    view.SetMessageLine(L"");
    return false;
  }
  for (const auto& level : levels) {
    if (!Exists(level)) Fs().MakeFolder(level);
  }
  return true;
}

std::wstring ComponentsAsFolder(const std::vector<std::wstring>& components, int first, int last) {
  std::wstring folder;
  for (int k = first; k <= last; ++k) folder += components[static_cast<std::size_t>(k)] + L"\\";
  return folder;
}

// The conversion steps, in their fixed order, on the copies in the destination.
void ConvertCopies(RunState& run) {
  Shared().destination_folder = run.destination_path;
  CopySourceFiles(run.source_path, run.destination_path);
  ReadCountFile(run);
  WriteCountFile(run);
  ConvertTitleFiles();
  RenameSourceFiles(run.destination_path);
  BuildD10B(run.destination_path);
  ReworkN7(run.destination_path);
  UpgradeLayerPropertyFiles(run.destination_path);
  ReworkN4(run.destination_path);
  ConvertTestRecords();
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
    return L"メモリが足りません。";
  } catch (...) {
    return L"プログラムの内部エラーです。";
  }
}

// The checks of the two paths and the data, then the conversion steps.
RunOutcome CheckAndConvert(View& view, RunState& run) {
  if (!CheckPathBox(view, PathBox::kSource, run.source_path)) return RunOutcome::kRefused;
  if (!CheckPathBox(view, PathBox::kDestination, run.destination_path)) {
    return RunOutcome::kRefused;
  }
  if (Fs().SameFolder(run.source_path, run.destination_path)) {
    Refuse(view, kSameFolder, run.source_path);
    return RunOutcome::kRefused;
  }
  if (EndsWithSeparator(view.PathText(PathBox::kDestination))) {
    Refuse(view, kTrailingSeparator, run.source_path);
    return RunOutcome::kRefused;
  }
  // The source is never written to: asking for the length creates nothing.
  if (!HoldsDataReadOnly(run.source_path + L"D10B.TXT") &&
      !HoldsDataReadOnly(run.source_path + L"G10.TXT")) {
    Refuse(view, kNoData, run.source_path);
    return RunOutcome::kRefused;
  }

  long separators = 0;
  auto destination = PathComponentsOf(run.destination_path, separators);
  if (!PrepareDestination(view, DestinationLevels(destination, separators))) {
    return RunOutcome::kRefused;
  }
  run.destination_component3 = destination[3];
  run.destination_component4 = destination[4];
  run.destination_component5 = destination[5];
  auto source = PathComponentsOf(run.source_path, separators);
  run.source_base_folder = ComponentsAsFolder(source, 1, 4);

  LoadSoilCodeTables(run.source_base_folder);
  LoadKonnyuTable(Shared().patdat_folder);

  view.SetBusyPointer(true);
  Shared().message_shown = 1;
  ConvertCopies(run);
  view.SetBusyPointer(false);
  view.SetMessageLine(kCompleted);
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
  return kFailed + L"\n" + CollapsedPath(path) + L"\n" + reason;
}

RunOutcome RunConversion(View& view) {
  view.SetMessageLine(kWorking);
  view.ProcessPendingEvents();
  RunState run;
  try {
    return CheckAndConvert(view, run);
  } catch (...) {
    const std::wstring folder =
        run.destination_path.empty() ? view.PathText(PathBox::kDestination) : run.destination_path;
    view.SetBusyPointer(false);
    view.SetMessageLine(L"");
    view.ShowMessage(FailureMessage(std::current_exception(), folder), kApplicationTitle,
                     MessageButtons::kOk, MessageIcon::kExclamation);
    return RunOutcome::kFailed;
  }
}

}  // namespace mobu
