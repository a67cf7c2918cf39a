/*
 * Host-side helpers for tests: a uniquely named temporary folder that lives as long as its
 * ScratchFolder object, whole-file binary reads and writes that throw std::runtime_error when the
 * file cannot be opened, and a splitter that turns CP932 bytes back into comma-separated records.
 */
#include "test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace mobu::test {

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  auto base = std::filesystem::temp_directory_path();
  // Loops until create_directory reports it made a new folder; the process-wide counter keeps two
  // folders made in one process apart even if random_device repeats a value.
  for (;;) {
    auto candidate = base / ("mobu-test-" + std::to_string(random()) + "-" +
                             std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  // The error code swallows failures so the destructor never throws, for example when the folder
  // is already gone.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  // Parent folders are made first, so a test can write into a folder that does not exist yet.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out << bytes;
}

std::vector<std::vector<std::wstring>> CommaRecords(const std::string& bytes) {
  std::vector<std::vector<std::wstring>> records;
  const std::wstring text = DecodeCp932(bytes);
  // Text ending in CR LF leaves start equal to the size, so no empty record trails; a last line
  // without CR LF runs to the end, and start = size + 2 ends the loop; empty text gives no
  // records.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    // Each record starts with one empty field, so an empty line gives one empty field and "a,,"
    // gives three fields.
    std::vector<std::wstring> fields(1);
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] == L',') {
        fields.emplace_back();
      } else {
        fields.back() += text[i];
      }
    }
    records.push_back(std::move(fields));
    start = end + 2;
  }
  return records;
}

}  // namespace mobu::test
