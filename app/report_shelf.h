#pragma once
// The reports the window keeps of its runs, in the user's local application
// data folder, and opening one in the default browser.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "common/run_report.h"
#include "platform/file_system.h"
#include "report/report_heading.h"

namespace mobu {

// "%LOCALAPPDATA%\mobu\reports"; empty when the system names no such folder.
std::wstring ReportsFolder();

// Keeps the page of the runs (a boring log picture for each completed run,
// read through `fs`, the file system they wrote on) under the name of the
// heading's time and the folder, with the heading given (a batch's). Its path;
// nothing when the page could not be written: the runs' own outcome stands
// all the same.
std::optional<std::wstring> KeepPage(FileSystem& fs, std::vector<RunReport> runs,
                                     const std::wstring& folder_name, const ReportHeading& heading = {});

// Asks the shell to open a page in the default browser; when it cannot, the
// user is told so, with the page's path.
void OpenInBrowser(HWND owner, const std::wstring& path);

}  // namespace mobu
