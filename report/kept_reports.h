#pragma once
// The reports the window keeps of its runs: one page for each run and each
// batch in a folder of the user's own, the newest ones kept. A page is named
// by the time of its run, to the millisecond, then the boring's folder
// ("20261213-093512-345-B-1.html"), so that the newest is the last by name.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/local_time.h"

namespace mobu {

inline constexpr std::size_t kReportsKept = 100;

// The name of the page of a run at that time; characters that a file name
// cannot hold become "_".
std::wstring KeptReportName(const LocalTime& time, const std::wstring& folder_name);

// The folder a run is known by: the last folder of its destination, else of
// its source; for a batch, "一括-" and the last folder of its source root.
std::wstring RunFolderName(const std::wstring& source, const std::wstring& destination);
std::wstring BatchFolderName(const std::wstring& source_root);

// Writes a page into the folder (made, with the folders above it, when
// missing) under the name of its time, a millisecond later while that name
// is taken, then leaves only the newest pages kept; the user's own files in
// the folder are left alone. Gives the page's path. Throws FileError when
// the page cannot be written; no half-written page is left.
std::wstring KeepReport(FileSystem& fs, const std::wstring& folder, LocalTime time,
                        const std::wstring& folder_name, const std::string& page);

// The newest kept page, if any.
std::optional<std::wstring> LatestReport(FileSystem& fs, const std::wstring& folder);

}  // namespace mobu
