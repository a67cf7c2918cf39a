/*
 * Finds the per-user reports folder, writes a page of runs there and asks the shell to open a
 * page. KeepPage needs ReportsFolder to name a folder, calls AddBoringLog on each run, then writes
 * the HTML through KeepReport.
 */
#include "app/report_shelf.h"

#include <shellapi.h>
#include <shlobj.h>

#include "common/messages.h"
#include "report/kept_reports.h"
#include "report/report_html.h"
#include "run/boring_log.h"

namespace mobu {
std::wstring ReportsFolder() {
  std::wstring base(MAX_PATH, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), MAX_PATH);
  // A result of zero (unset) or of MAX_PATH and above (too long for the buffer) falls back to the
  // shell's local application data folder.
  if (length > 0 && length < MAX_PATH) {
    base.resize(length);
  } else if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                        base.data()))) {
    base.resize(wcslen(base.c_str()));
  } else {
    return L"";
  }
  while (!base.empty() && base.back() == L'\\') base.pop_back();
  return base + L"\\mobu\\reports";
}

std::optional<std::wstring> KeepPage(FileSystem& fs, std::vector<RunReport> runs,
                                     const std::wstring& folder_name, const ReportHeading& heading) {
  const std::wstring folder = ReportsFolder();
  if (folder.empty()) return std::nullopt;
  for (RunReport& run : runs) AddBoringLog(fs, run);
  try {
    return KeepReport(fs, folder, heading.made, folder_name, ReportHtml(runs, heading));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void OpenInBrowser(HWND owner, const std::wstring& path) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports a failure as a value of 32 or below.
  if (result <= 32) {
    const std::wstring text = kCannotOpenReportMessage + L"\n" + path;
    MessageBoxW(owner, text.c_str(), kApplicationTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace mobu
