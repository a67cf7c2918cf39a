/*
 * ReadCountFile takes fields five and six from any CNT.TXT already in the run's destination, and
 * WriteCountFile writes a new ten-line CNT.TXT. Its first three lines come from the destination
 * path, line four is empty, lines five and six hold the values read, and lines seven to ten are
 * empty. The fixture pairs an in-memory drive D with a TestRun whose destination starts as
 * kFolder.
 */
#include "run/count_file.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "test_run.h"

namespace mobu::count_file_test {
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
  }

  // Reads then writes, as a run does when it replaces the destination's count file.
  void Rewrite() { WriteCountFile(*run_, ReadCountFile(*run_)); }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

struct OldFileCase {
  const char* name;
  std::optional<std::string> old_bytes;  // nothing: no CNT.TXT
  const char* value5;
  const char* value6;
};

// A numeric field five above 20 is replaced by its first character, so 21 and 20.5 both give "2"
// while 20 stays; a non-number such as A5 is kept. Leading blanks are dropped but trailing ones
// kept, quotes come off a field even around a comma, and a missing field gives "".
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
    // Every case starts from its own old file, or from none, so a file left by the case before is
    // deleted first.
    if (c.old_bytes) fs_.PutFile(kCountFile, *c.old_bytes);
    else if (fs_.Content(kCountFile)) fs_.DeleteFile(kCountFile);
    Rewrite();
    EXPECT_EQ(fs_.Content(kCountFile),
              Lines({"K1", "SITE1", "B-1", "", c.value5, c.value6, "", "", "", ""}));
  }
}

struct PathCase {
  const wchar_t* destination;
  std::string first_three_lines;
};

// Path components count from the drive: in D:\DATA\K17\SITE1\B-1 they are K17, SITE1 and B-1. The
// first line keeps two characters, so K17 gives K1, and components past the fifth are ignored.
TEST_F(CountFileTest, TheFirstLinesComeFromComponentsThreeToFiveOfTheDestinationPath) {
  const PathCase cases[] = {
      {L"D:\\DATA\\K17\\SITE1\\B-1\\", Lines({"K1", "SITE1", "B-1"})},
      {L"D:\\DATA\\K\\S\\", Lines({"K", "S", ""})},
      {L"D:\\DATA\\", Lines({"", "", ""})},  // no third component
      {L"D:\\A\\B\\C\\D\\E\\", Lines({"B", "C", "D"})},
      // Characters, not bytes: 東京都 keeps 東京.
      {L"D:\\DATA\\東京都\\ＡＢＣ\\x\\", Lines({"\x93\x8c\x8b\x9e", "\x82\x60\x82\x61\x82\x62", "x"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.destination));
    fs_.PutFolder(c.destination);
    fs_.PutFile(std::wstring(c.destination) + L"CNT.TXT", Lines({"a", "b", "c", "d", "3", "4"}));
    // The fixture's run is reused, so only its destination changes from case to case.
    run_->destination_folder = c.destination;
    Rewrite();
    EXPECT_EQ(fs_.Content(std::wstring(c.destination) + L"CNT.TXT"),
              c.first_three_lines + Lines({"", "3", "4", "", "", "", ""}));
  }
}

// The new file holds the values handed to the writing, whatever the old file
// holds by then: reading and writing share nothing but those values.
TEST_F(CountFileTest, WritesTheValuesItIsGivenNotThoseOfTheFileItReplaces) {
  fs_.PutFile(kCountFile, Lines({"a", "b", "c", "d", "3", "4"}));
  const CountValues read = ReadCountFile(*run_);
  // The file is overwritten between reading and writing, and the output must still hold 3 and 4.
  fs_.PutFile(kCountFile, Lines({"copied", "from", "the", "source", "9", "9"}));
  WriteCountFile(*run_, read);
  EXPECT_EQ(fs_.Content(kCountFile), Lines({"K1", "SITE1", "B-1", "", "3", "4", "", "", "", ""}));
}

TEST_F(CountFileTest, AnOldFileThatCannotBeReadStopsTheRun) {
  fs_.PutFile(kCountFile, Lines({"a", "b", "c", "d", "3", "4"}));
  fs_.MakeUnreadable(kCountFile);
  // A count file that exists but cannot be read throws FileError instead of giving empty values.
  EXPECT_THROW(ReadCountFile(*run_), FileError);
}

}  // namespace
}  // namespace mobu::count_file_test
