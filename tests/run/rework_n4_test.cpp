/*
 * Tests ReworkN4, which rewrites D:\OUT\N4.TXT in place as fixed-width lines, on an in-memory D
 * drive whose OUT folder the TestRun writes to. Each case puts CP932 bytes in the file, runs the
 * rework and compares the bytes that result. After every case, passing or failing, no N4_WK.TXT
 * may remain. A bad record must raise a FileError that names N4.TXT, a reason and the record's
 * number counted from 1, and must leave the file's bytes as they were.
 */
#include "run/rework_n4.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "memory_file_system.h"
#include "test_run.h"
#include "platform/codec.h"

namespace mobu {
namespace {

constexpr wchar_t kN4[] = L"D:\\OUT\\N4.TXT";

class ReworkN4Test : public ::testing::Test {
 protected:
  // Only the OUT folder is created, not N4.TXT, so the missing-file test starts without the file.
  ReworkN4Test() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", L"D:\\OUT\\") { fs_.PutFolder(L"D:\\OUT"); }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

// Field 1 is right-aligned in 3 characters, fields 2 and 3 in 7, and field 4 is zero-padded to 3
// digits; "1,,2.50,3" gives "  1,   2.50,       ,003", and a longer field keeps its last
// characters, so "1234" gives "234".
TEST_F(ReworkN4Test, RecordsBecomeFixedWidthLines) {
  const struct {
    const char* what;
    std::wstring before;
    std::wstring after;
  } cases[] = {
      {"a lone field 3 moves into field 2", L"1,,2.50,3\r\n", L"  1,   2.50,       ,003\r\n"},
      {"fields 2 and 3 both filled stay", L"2, 3.45 ,7.80,12\r\n", L"  2,   3.45,   7.80,012\r\n"},
      {"a blank field 2 counts as empty", L"3,   ,7.80,5\r\n", L"  3,   7.80,       ,005\r\n"},
      {"field 4: empty, negative, fraction, long",
       L"1,1.00,,\r\n2,2.00,,-3\r\n3,3.00,,12.5\r\n4,4.00,,1234\r\n5,5.00,,\" 7 \"\r\n",
       L"  1,   1.00,       ,000\r\n  2,   2.00,       ,003\r\n  3,   3.00,       ,2.5\r\n"
       L"  4,   4.00,       ,234\r\n  5,   5.00,       ,007\r\n"},
      {"longer texts lose their leading characters; quotes are dropped",
       L"1234,\"123.4567\",粘土混じり砂礫層,0\r\n", L"234,23.4567,土混じり砂礫層,000\r\n"},
      {"a quoted field 4 of nothing or blanks is an empty field",
       L"1,1.00,,\"\"\r\n2,2.00,,\"  \"\r\n3,3.00,,\"\" \r\n",
       L"  1,   1.00,       ,000\r\n  2,   2.00,       ,000\r\n  3,   3.00,       ,000\r\n"},
      {"a record over two lines; an empty last line is no record", L"1,10.00\r\n,9\r\n\r\n",
       L"  1,  10.00,       ,009\r\n"},
  };
  // Each case overwrites the same N4.TXT, so a case sees none of the previous case's output.
  for (const auto& c : cases) {
    fs_.PutFile(kN4, EncodeCp932(c.before));
    ReworkN4(*run_);
    EXPECT_EQ(fs_.Content(kN4), EncodeCp932(c.after)) << c.what;
    EXPECT_FALSE(fs_.Content(L"D:\\OUT\\N4_WK.TXT")) << c.what;
  }
}

// The first call finds no N4.TXT and leaves an empty one; the second call runs on that empty file
// and must not change it.
TEST_F(ReworkN4Test, AMissingFileIsLeftEmptyAndAnEmptyOneUnchanged) {
  ReworkN4(*run_);
  EXPECT_EQ(fs_.Content(kN4), "");
  ReworkN4(*run_);
  EXPECT_EQ(fs_.Content(kN4), "");
}

TEST_F(ReworkN4Test, ABadRecordStopsTheRunAndLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    std::wstring before;
    FailureReason reason;
    long record;
  } cases[] = {
      {"a last record of 3 fields", L"1,1.00,,5\r\n2,2.00,\r\n", FailureReason::kShortRecord, 2},
      {"a field 4 that is text", L"1,1.00,,5\r\n2,2.00,,砂\r\n", FailureReason::kNotNumeric, 2},
      {"a field 4 with text after the number", L"1,1.00,,5 m\r\n", FailureReason::kNotNumeric, 1},
      {"a quoted field 4 of text", L"1,1.00,,\"\"\r\n2,2.00,,\"a\"\r\n", FailureReason::kNotNumeric, 2},
  };
  for (const auto& c : cases) {
    fs_.PutFile(kN4, EncodeCp932(c.before));
    try {
      ReworkN4(*run_);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), kN4) << c.what;
      EXPECT_EQ(error.reason(), c.reason) << c.what;
      EXPECT_EQ(error.record(), c.record) << c.what;
    }
    // The original bytes must survive the throw, even when earlier records in the file were good.
    EXPECT_EQ(fs_.Content(kN4), EncodeCp932(c.before)) << c.what;
    EXPECT_FALSE(fs_.Content(L"D:\\OUT\\N4_WK.TXT")) << c.what;
  }
}

}  // namespace
}  // namespace mobu
