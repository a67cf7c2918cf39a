/*
 * Splits text and paths at separator characters and lists the plain files of a folder.
 * PathComponent builds on SplitFields, and ListFolderFiles keeps only the entries IsListedFile
 * accepts, trimming each name.
 */
#include "common/listing.h"

#include "common/outside_library.h"
#include "common/strings.h"

namespace mobu {
long CountSeparators(const std::wstring& text, const std::wstring& separators) {
  long count = 0;
  for (wchar_t separator : separators) count += InCount(text, std::wstring(1, separator));
  return count;
}

std::vector<std::wstring> SplitFields(const std::wstring& text, const std::wstring& separators) {
  std::vector<std::wstring> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) != std::wstring::npos) {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The text after the last separator is always pushed, so empty text gives one empty field and
  // "a\" gives "a" and "".
  fields.push_back(text.substr(start));
  return fields;
}

std::wstring PathComponent(const std::wstring& path, std::size_t number) {
  const std::vector<std::wstring> components = SplitFields(path, L"\\");
  // Number 0 or beyond the count gives empty text; for "C:\dir\f.txt", component 2 is "dir".
  return number >= 1 && number <= components.size() ? components[number - 1] : std::wstring();
}

bool IsListedFile(const FileAttributes& attributes) {
  return !attributes.directory && !attributes.hidden && !attributes.system;
}

std::vector<std::wstring> ListFolderFiles(FileSystem& fs, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs.FindFiles(pattern)) {
    if (IsListedFile(entry.attributes)) names.push_back(TrimBlanks(entry.name));
  }
  return names;
}

}  // namespace mobu
