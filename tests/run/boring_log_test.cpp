// The caption of the boring log picture, read back from the titl01.txt a
// completed run wrote: the work's title and the boring's name.
#include "run/boring_log.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "test_support.h"

namespace mobu {
namespace {

using test::Lines;

constexpr wchar_t kOut[] = L"D:\\DATA\\B-1\\";

TEST(BoringLogTest, TakesTheTitleAndTheBoringsNameFromTitl01) {
  struct Case {
    const char* what;
    std::vector<std::wstring> titl01;  // none: the file was not written
    std::wstring caption, name;
  };
  const std::vector<Case> cases = {
      {"both lines", {L"県道１２号改良工事に伴う地質調査業務  ", L"  Ｂ－１  ", L"第２工区"},
       L"県道１２号改良工事に伴う地質調査業務", L"Ｂ－１"},
      {"a title only", {L"県道１２号改良工事"}, L"県道１２号改良工事", L""},
      {"an empty title", {L"", L"Ｂ－２"}, L"", L"Ｂ－２"},
      {"no file", {}, L"", L""},
  };
  for (const Case& c : cases) {
    test::MemoryFileSystem fs(L"D");
    fs.PutFolder(L"D:\\DATA\\B-1");
    if (!c.titl01.empty()) fs.PutFile(std::wstring(kOut) + L"titl01.txt", Lines(c.titl01));
    const BoringLog log = ReadBoringLog(fs, kOut);
    EXPECT_EQ(log.caption, c.caption) << c.what;
    EXPECT_EQ(log.name, c.name) << c.what;
  }
}

}  // namespace
}  // namespace mobu
