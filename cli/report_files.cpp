#include "cli/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/messages.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/whole_file.h"
#include "report/report_geojson.h"
#include "report/report_html.h"
#include "report/report_json.h"

namespace mobu {
namespace {

// Begins with a drive letter (A to Z in either case) and a colon.
bool InDriveForm(const std::wstring& text) {
  const wchar_t letter = text.empty() ? L'\0' : static_cast<wchar_t>(text[0] | 0x20);
  return text.size() >= 2 && text[1] == L':' && letter >= L'a' && letter <= L'z';
}

// Whether the path names a folder; one the system cannot tell of is none
// the report can be written in.
bool IsFolder(FileSystem& fs, const std::wstring& path) {
  try {
    const std::optional<FileAttributes> attributes = fs.Attributes(path);
    return attributes && attributes->directory;
  } catch (const FileError&) {
    return false;
  }
}

// Whether the folder is the source folder or lies below it, by identity.
bool LiesInSource(FileSystem& fs, const std::wstring& folder, const std::wstring& source) {
  try {
    const std::vector<FolderId> source_lineage = fs.FolderLineage(source);
    if (source_lineage.empty()) return false;  // the run refuses a missing source itself
    const std::vector<FolderId> lineage = fs.FolderLineage(folder);
    return std::find(lineage.begin(), lineage.end(), source_lineage.front()) != lineage.end();
  } catch (const FileError&) {
    return false;  // a folder whose identity cannot be told is left to the run
  }
}

// Whether a report can take the file's place as WriteFileWhole puts it
// there: a file there already may be replaced (no folder, not read-only,
// not held by another program: opened for appending, which leaves it as it
// is), and a new file can be made beside it (a work file, taken away again).
bool CanWrite(FileSystem& fs, const std::wstring& path) {
  const std::wstring work = WorkFileBeside(path);
  try {
    if (const std::optional<FileAttributes> attributes = fs.Attributes(path)) {
      if (attributes->directory || attributes->read_only) return false;
      fs.OpenForAppend(path)->Close();
    }
    fs.OpenForWriting(work)->Close();
    fs.DeleteFile(work);
    return true;
  } catch (const FileError&) {
    try {
      fs.DeleteFile(work);
    } catch (const FileError&) {
    }
    return false;
  }
}

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const std::string& name) {
  std::string extension = name.substr(std::min(name.size(), name.rfind('.')));
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json") return ReportFormat::kJson;
  if (extension == ".html" || extension == ".htm") return ReportFormat::kHtml;
  if (extension == ".geojson") return ReportFormat::kGeoJson;
  return std::nullopt;
}

std::wstring ReportPath(const std::string& name) {
  const std::wstring text = FromUtf8(name);
  if (InDriveForm(text)) return text;
#ifdef _WIN32
  const std::filesystem::path host(text);
#else
  const std::filesystem::path host(name);
#endif
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(host, error);
  if (error) return text;
#ifdef _WIN32
  return absolute.wstring();
#else
  return FromUtf8(absolute.string());
#endif
}

std::optional<std::wstring> ReportFileProblem(const Options& options, FileSystem& fs) {
  for (const auto& name : options.reports) {
    const std::wstring path = ReportPath(name);
    const std::wstring folder = FolderPart(path);
    if (!IsFolder(fs, folder)) return kReportFolderMissingMessage + FromUtf8(name);
    // Before anything is made beside it: nothing is written in the source.
    if (LiesInSource(fs, folder, options.source)) return kReportInSourceMessage + FromUtf8(name);
    if (!CanWrite(fs, path)) return kReportNotWrittenMessage + FromUtf8(name);
  }
  return std::nullopt;
}

bool WriteReports(FileSystem& fs, const Options& options, const std::vector<RunReport>& runs,
                  ReportHeading heading) {
  heading.dry_run = options.dry_run;
  bool written = true;
  for (const auto& name : options.reports) {
    const std::optional<ReportFormat> format = ReportFormatOf(name);
    const std::string text = format == ReportFormat::kHtml      ? ReportHtml(runs, heading)
                             : format == ReportFormat::kGeoJson ? ReportGeoJson(runs)
                                                                : ReportJson(runs, heading);
    try {
      WriteFileWhole(fs, ReportPath(name), text);
    } catch (const FileError&) {
      WriteStandardError(kReportNotWrittenMessage + FromUtf8(name) + L"\n");
      written = false;
    }
  }
  return written;
}

bool WantsBoringLogs(const Options& options) {
  return std::any_of(options.reports.begin(), options.reports.end(), [](const std::string& name) {
    return ReportFormatOf(name) == ReportFormat::kHtml || ReportFormatOf(name) == ReportFormat::kGeoJson;
  });
}

}  // namespace mobu
