#pragma once
// The report files of mobu-convert: where each lies, checked before the run
// touches anything, and written through the file system when it ends.
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "common/run_report.h"
#include "platform/file_system.h"
#include "report/report_heading.h"

namespace mobu {

enum class ReportFormat { kJson, kHtml, kGeoJson };

// The format a report file's name asks for, by its extension; nothing for
// any other.
std::optional<ReportFormat> ReportFormatOf(const std::string& name);

// Where a report file named on the command line lies, as the file system
// takes it: a text that begins with a drive letter and a colon is in the
// drive form of SOURCE and DEST (on Linux through the same drive mapping);
// any other is a path of the host, taken from the current folder.
std::wstring ReportPath(const std::string& name);

// What is wrong with a report file asked for, found before the run touches
// anything: its folder is missing, the file cannot be written there, or it
// lies in the folder converted from (for a batch, anywhere below the
// archive's root), whatever the spelling. Nothing when every one can be
// written. The check makes and removes a work file beside each report.
std::optional<std::wstring> ReportFileProblem(const Options& options, FileSystem& fs);

// Writes the report files the options ask for, each in the format its name
// gives, with the heading given (whether the run was dry comes from the
// options); a page shows the boring log of each completed run, and the
// GeoJSON its depth and counts (AddBoringLog must have run). Each file is written whole or not at all: a report that
// cannot be written leaves the file as it was. False, after saying so, when
// one could not be written.
bool WriteReports(FileSystem& fs, const Options& options, const std::vector<RunReport>& runs,
                  ReportHeading heading = {});
// Whether one of the report files is a page or GeoJSON: only they need the
// boring log.
bool WantsBoringLogs(const Options& options);

}  // namespace mobu
