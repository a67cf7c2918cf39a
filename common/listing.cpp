#include "common/listing.h"

#include "common/outside_library.h"
#include "common/strings.h"

namespace mobu {
namespace {

void Store(std::vector<std::wstring>& table, std::size_t index, std::wstring text) {
  if (table.size() <= index) table.resize(index + 1);
  table[index] = std::move(text);
}

}  // namespace

long CountSeparators(const std::wstring& text, const std::wstring& separators) {
  long count = 0;
  for (wchar_t separator : separators) count += InCount(text, std::wstring(1, separator));
  return count;
}

void SplitFields(const std::wstring& text, const std::wstring& separators,
                 std::vector<std::wstring>& table) {
  std::size_t field = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) != std::wstring::npos) {
      Store(table, field++, text.substr(start, i - start));
      start = i + 1;
    }
  }
  Store(table, field, text.substr(start));
}

bool IsListedFile(const FileAttributes& attributes) {
  return !attributes.directory && !attributes.hidden && !attributes.system;
}

long ListFolderFiles(FileSystem& fs, std::vector<std::wstring>& table) {
  if (table.empty()) table.resize(1);
  long written = 0;
  for (const auto& entry : fs.FindFiles(table[0])) {
    if (IsListedFile(entry.attributes)) Store(table, ++written, TrimBlanks(entry.name));
  }
  return written;
}

}  // namespace mobu
