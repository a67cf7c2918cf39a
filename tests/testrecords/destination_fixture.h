#pragma once
// A destination folder and a PATDAT folder on an in-memory drive, with files
// written and compared as the lines of Shift-JIS text they hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "test_run.h"
#include "test_support.h"

namespace mobu::test {

inline constexpr wchar_t kDestination[] = L"D:\\OUT\\B-1\\";
inline constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";

class DestinationFixture : public ::testing::Test {
 protected:
  explicit DestinationFixture(const wchar_t* drives = L"D")
      : fs_(drives), run_(fs_, kPatdat, kDestination) {
    fs_.PutFolder(kDestination);
    fs_.PutFolder(kPatdat);
  }

  void PutDest(const std::wstring& name, const std::vector<std::wstring>& lines) {
    fs_.PutFile(kDestination + name, Lines(lines));
  }
  void PutDestBytes(const std::wstring& name, const std::string& bytes) {
    fs_.PutFile(kDestination + name, bytes);
  }
  void PutTable(const std::wstring& name, const std::vector<std::wstring>& lines) {
    fs_.PutFile(kPatdat + name, Lines(lines));
  }
  std::optional<std::string> Dest(const std::wstring& name) const {
    return fs_.Content(kDestination + name);
  }

  MemoryFileSystem fs_;
  TestRun run_;  // *run_ is the ConversionRun
};

}  // namespace mobu::test
