#include "run/count_file.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "memory_file_system.h"
#include "test_run.h"

namespace mobu {
namespace {

constexpr wchar_t kFolder[] = L"D:\\DATA\\K17\\SITE1\\B-1\\";
constexpr wchar_t kCountFile[] = L"D:\\DATA\\K17\\SITE1\\B-1\\CNT.TXT";

// Lines joined as written: each ended by CR LF.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string bytes;
  for (const char* line : lines) bytes += std::string(line) + "\r\n";
  return bytes;
}

class CountFileTest : public ::testing::Test {
 protected:
  CountFileTest() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", kFolder) {
    fs_.PutFolder(kFolder);
    run_->destination_component3 = L"K17";
    run_->destination_component4 = L"SITE1";
    run_->destination_component5 = L"B-1";
    // Whatever an earlier run left must not survive.
    run_->count_value5 = L"old5";
    run_->count_value6 = L"old6";
  }

  void Rewrite() {
    ReadCountFile(*run_);
    WriteCountFile(*run_);
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

struct OldFileCase {
  const char* name;
  std::optional<std::string> old_bytes;  // nothing: no CNT.TXT
  const char* value5;
  const char* value6;
};

TEST_F(CountFileTest, KeepsFieldsFiveAndSixOfTheOldFile) {
  const OldFileCase cases[] = {
      {"no old file", std::nullopt, "", ""},
      {"empty old file", "", "", ""},
      {"one field a line", Lines({"K1", "SITE0", "B-9", "", "7", "8", "", "", "", ""}), "7", "8"},
      {"fields on one line", Lines({"a,b,c,d,7,8"}), "7", "8"},
      {"field 5 of 21", Lines({"a", "b", "c", "d", "21", "x"}), "2", "x"},
      {"field 5 of 20", Lines({"a", "b", "c", "d", "20", "x"}), "20", "x"},
      {"field 5 of 20.5", Lines({"a", "b", "c", "d", "20.5", "x"}), "2", "x"},
      {"field 5 of A5", Lines({"a", "b", "c", "d", "A5", "x"}), "A5", "x"},
      {"blanks before a field", Lines({"a", "b", "c", "d", "   9", "  y "}), "9", "y "},
      {"quoted field", Lines({"a,b,c,d,\"1,5\",\"z\""}), "1,5", "z"},
      {"five fields", Lines({"a", "b", "c", "d", "5"}), "5", ""},
      {"two fields", "a,b", "", ""},
      {"blank lines after four fields", "a\r\nb\r\nc\r\nd\r\n\r\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.old_bytes) fs_.PutFile(kCountFile, *c.old_bytes);
    else if (fs_.Content(kCountFile)) fs_.DeleteFile(kCountFile);
    Rewrite();
    EXPECT_EQ(fs_.Content(kCountFile),
              Lines({"K1", "SITE1", "B-1", "", c.value5, c.value6, "", "", "", ""}));
  }
}

struct PathCase {
  const wchar_t* component3;
  const wchar_t* component4;
  const wchar_t* component5;
  std::string first_three_lines;
};

TEST_F(CountFileTest, TheFirstLinesComeFromTheDestinationPath) {
  const PathCase cases[] = {
      {L"K17", L"SITE1", L"B-1", Lines({"K1", "SITE1", "B-1"})},
      {L"K", L"S", L"", Lines({"K", "S", ""})},
      {L"", L"", L"", Lines({"", "", ""})},  // D:\DATA\ has no third component
      // Characters, not bytes: 東京都 keeps 東京.
      {L"東京都", L"ＡＢＣ", L"x", Lines({"\x93\x8c\x8b\x9e", "\x82\x60\x82\x61\x82\x62", "x"})},
  };
  fs_.PutFile(kCountFile, Lines({"a", "b", "c", "d", "3", "4"}));
  for (const auto& c : cases) {
    run_->destination_component3 = c.component3;
    run_->destination_component4 = c.component4;
    run_->destination_component5 = c.component5;
    Rewrite();
    EXPECT_EQ(fs_.Content(kCountFile),
              c.first_three_lines + Lines({"", "3", "4", "", "", "", ""}));
  }
}

TEST_F(CountFileTest, AnOldFileThatCannotBeReadStopsTheRun) {
  fs_.PutFile(kCountFile, Lines({"a", "b", "c", "d", "3", "4"}));
  fs_.MakeUnreadable(kCountFile);
  EXPECT_THROW(ReadCountFile(*run_), FileError);
}

}  // namespace
}  // namespace mobu
