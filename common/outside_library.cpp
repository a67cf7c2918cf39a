/*
 * Small file and string helpers over the FileSystem and the common string functions: the system
 * folder, trimming, counting a pattern, a file's size that never goes negative, and counting the
 * files that match a pattern.
 */
#include "common/outside_library.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/listing.h"
#include "common/strings.h"
#include "platform/file_system.h"

namespace mobu {

std::wstring SysDir(FileSystem& fs) { return fs.SystemFolder(); }

std::wstring QPRTrim(const std::wstring& text) { return TrimBlanks(text); }

long InCount(const std::wstring& text, const std::wstring& pattern) {
  if (pattern.empty()) return 0;
  long count = 0;
  // The search resumes after each match, so matches never overlap: "aaaa" with "aa" counts 2.
  for (auto at = text.find(pattern); at != std::wstring::npos;
       at = text.find(pattern, at + pattern.size())) {
    ++count;
  }
  return count;
}

long FileSize(FileSystem& fs, const std::wstring& path) {
  auto length = fs.FileLength(path);
  // A missing file asks only for its length, so it gives 0 and is not created.
  if (!length) return 0;
  // Callers only ask "more than nothing?": a huge file must not wrap negative.
  return static_cast<long>(std::min<std::uint64_t>(*length, LONG_MAX));
}

long FCount(FileSystem& fs, const std::wstring& pattern) {
  long count = 0;
  for (const auto& entry : fs.FindFiles(pattern)) {
    if (IsListedFile(entry.attributes)) ++count;
  }
  return count;
}

}  // namespace mobu
