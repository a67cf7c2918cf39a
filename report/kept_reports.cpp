#include "report/kept_reports.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/whole_file.h"

namespace mobu {
namespace {

constexpr wchar_t kPageExtension[] = L".html";
// "YYYYMMDD-HHMMSS-mmm-"
constexpr std::size_t kTimeLength = 20;

std::wstring Digits(int value, int width) {
  std::wstring text = std::to_wstring(value);
  return std::wstring(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, L'0') + text;
}

bool IsKeptPage(const std::wstring& name) {
  const std::wstring extension = kPageExtension;
  if (name.size() < kTimeLength + extension.size()) return false;
  for (std::size_t i = 0; i < kTimeLength; ++i) {
    const bool separator = i == 8 || i == 15 || i == 19;
    if (separator ? name[i] != L'-' : !std::iswdigit(name[i])) return false;
  }
  return MatchesPattern(name, L"*.html");
}

// The kept pages of the folder, oldest first.
std::vector<std::wstring> KeptPages(FileSystem& fs, const std::wstring& folder) {
  std::vector<std::wstring> pages;
  for (const DirEntry& entry : fs.FindFiles(folder + L"\\*.html")) {
    if (!entry.attributes.directory && IsKeptPage(entry.name)) pages.push_back(entry.name);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

void MakeFolders(FileSystem& fs, const std::wstring& folder) {
  std::wstring path = folder.substr(0, 2);
  for (const std::wstring& component : PathComponents(folder)) {
    path += L"\\" + component;
    if (!fs.Attributes(path)) fs.MakeFolder(path);
  }
}

int Number(const std::wstring& text, std::size_t at, std::size_t width) {
  return std::stoi(text.substr(at, width));
}

// The time a kept page's name begins with.
LocalTime TimeOf(const std::wstring& page) {
  return {Number(page, 0, 4),  Number(page, 4, 2),  Number(page, 6, 2), Number(page, 9, 2),
          Number(page, 11, 2), Number(page, 13, 2), Number(page, 16, 3)};
}

// A millisecond later. Days are not carried into months: the name only has
// to sort after the other.
LocalTime Later(LocalTime time) {
  if (++time.millisecond < 1000) return time;
  time.millisecond = 0;
  if (++time.second < 60) return time;
  time.second = 0;
  if (++time.minute < 60) return time;
  time.minute = 0;
  if (++time.hour < 24) return time;
  time.hour = 0;
  ++time.day;
  return time;
}

std::wstring LastFolder(const std::wstring& path) {
  const std::vector<std::wstring> components = PathComponents(path);
  if (!components.empty()) return components.back();
  return path.size() >= 2 && path[1] == L':' ? path.substr(0, 1) : L"";
}

}  // namespace

std::wstring KeptReportName(const LocalTime& time, const std::wstring& folder_name) {
  std::wstring name = Digits(time.year, 4) + Digits(time.month, 2) + Digits(time.day, 2) + L"-" +
                      Digits(time.hour, 2) + Digits(time.minute, 2) + Digits(time.second, 2) + L"-" +
                      Digits(time.millisecond, 3) + L"-";
  for (wchar_t c : folder_name) {
    name += c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos ? L'_' : c;
  }
  return name + kPageExtension;
}

std::wstring RunFolderName(const std::wstring& source, const std::wstring& destination) {
  std::wstring name = LastFolder(destination);
  if (name.empty()) name = LastFolder(source);
  return name;
}

std::wstring BatchFolderName(const std::wstring& source_root) { return L"一括-" + LastFolder(source_root); }

std::wstring KeepReport(FileSystem& fs, const std::wstring& folder, LocalTime time,
                        const std::wstring& folder_name, const std::string& page) {
  MakeFolders(fs, folder);
  // A page sorts after every page kept before it, even when the clock went
  // back or two runs ended within one millisecond.
  const std::vector<std::wstring> before = KeptPages(fs, folder);
  if (!before.empty() && KeptReportName(time, L"").substr(0, kTimeLength) <= before.back().substr(0, kTimeLength)) {
    time = Later(TimeOf(before.back()));
  }
  const std::wstring path = folder + L"\\" + KeptReportName(time, folder_name);
  // Written whole under a name no reader takes for a page, then named.
  WriteFileWhole(fs, path, page);
  const std::vector<std::wstring> pages = KeptPages(fs, folder);
  for (std::size_t i = 0; i + kReportsKept < pages.size(); ++i) {
    // A page another program holds open stays until a later run.
    try {
      fs.DeleteFile(folder + L"\\" + pages[i]);
    } catch (const FileError&) {
    }
  }
  return path;
}

std::optional<std::wstring> LatestReport(FileSystem& fs, const std::wstring& folder) {
  const std::vector<std::wstring> pages = KeptPages(fs, folder);
  if (pages.empty()) return std::nullopt;
  return folder + L"\\" + pages.back();
}

}  // namespace mobu
