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

std::string ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace mobu::test
