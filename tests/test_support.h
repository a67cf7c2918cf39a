#pragma once
// Helpers shared by the test programs.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec.h"

namespace mobu::test {

// A fresh host folder for one test, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Lines as a file holds them: Shift-JIS, each ended by CR LF.
inline std::string Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\r\n";
  return EncodeCp932(text);
}

// The records of a file's bytes, read back: each line (ended by CR LF) split
// at every comma, quotes and all.
std::vector<std::vector<std::wstring>> CommaRecords(const std::string& bytes);

// The last n characters of n blanks and the text, as a column of n shows it.
inline std::wstring RightAligned(const std::wstring& text, std::size_t n) {
  const std::wstring padded = std::wstring(n, L' ') + text;
  return padded.substr(padded.size() - n);
}

std::string ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace mobu::test
