/*
 * Tests RecordReader on an in-memory drive D. Open returns nothing for a missing file, deletes an
 * empty one, throws FileError for an unreadable one while keeping it, and leaves a same-named
 * folder alone. Next(n) gives a record of exactly n fields, numbered from 1, and then nothing at
 * the end and on every later call.
 */
#include "common/record_reader.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"

namespace mobu {
namespace {

class RecordReaderTest : public ::testing::Test {
 protected:
  RecordReaderTest() : fs_(L"D") {}

  test::MemoryFileSystem fs_;
};

TEST_F(RecordReaderTest, AMissingFileIsMissingAndStaysMissing) {
  // Open must not create the file it looks for.
  EXPECT_FALSE(RecordReader::Open(fs_, L"D:\\B\\N3.TXT"));
  EXPECT_FALSE(fs_.Content(L"D:\\B\\N3.TXT"));
}

TEST_F(RecordReaderTest, AnEmptyFileIsMissingAndDeleted) {
  fs_.PutFile(L"D:\\B\\N3.TXT", "");
  // An empty file reads as missing and is removed from the drive.
  EXPECT_FALSE(RecordReader::Open(fs_, L"D:\\B\\N3.TXT"));
  EXPECT_FALSE(fs_.Content(L"D:\\B\\N3.TXT"));
}

TEST_F(RecordReaderTest, AFileThatCannotBeReadIsAFailureAndIsKept) {
  fs_.PutFile(L"D:\\P\\L1.txt", "1,A\r\n");
  fs_.MakeUnreadable(L"D:\\P\\L1.txt");
  EXPECT_THROW(RecordReader::Open(fs_, L"D:\\P\\L1.txt"), FileError);
  // The throw leaves the bytes untouched.
  EXPECT_EQ(fs_.Content(L"D:\\P\\L1.txt"), "1,A\r\n");
}

TEST_F(RecordReaderTest, AFolderOfThatNameIsNoFileAndIsLeftAlone) {
  fs_.PutFolder(L"D:\\B\\N3.TXT");
  EXPECT_FALSE(RecordReader::Open(fs_, L"D:\\B\\N3.TXT"));
  // The folder still exists afterwards.
  EXPECT_TRUE(fs_.Attributes(L"D:\\B\\N3.TXT"));
}

// Fields are taken one after another whatever the line ends, and a record that runs short gets
// empty fields. Reading stops at Ctrl-Z, or when only blanks and line ends remain. A quoted field
// keeps its comma, text after the closing quote is dropped, and blanks before a field are skipped.
TEST_F(RecordReaderTest, ReadsRecordsUntilOnlyBlanksAndLineEndsAreLeft) {
  const struct {
    const char* bytes;
    int fields;
    std::vector<std::wstring> records;
  } cases[] = {
      {"1,a,b\r\n2,c,d\r\n", 3, {L"1|a|b", L"2|c|d"}},
      {"1,a,b\r\n2,c,d", 3, {L"1|a|b", L"2|c|d"}},
      {"1,a,b\n2,c,d\n\n  \r\n", 3, {L"1|a|b", L"2|c|d"}},
      {"1,a,b\r2,c,d\r", 3, {L"1|a|b", L"2|c|d"}},
      {"1,a\r\n,b\r\n", 3, {L"1|a|", L"b||"}},  // the reader ignores where lines end
      {"1,a,b\r\n2", 3, {L"1|a|b", L"2||"}},     // cut short: the rest is empty
      {"1,a,b\x1a" "2,c,d\r\n", 3, {L"1|a|b"}},  // Ctrl-Z ends the data
      {"\"x,y\"junk,\"\",  z\r\n", 3, {L"x,y||z"}},
      {"7", 1, {L"7"}},  // a last single byte is a record
      {"1,2.5,300\r\n\r\n", 4, {L"1|2.5|300|"}},
  };
  for (const auto& c : cases) {
    fs_.PutFile(L"D:\\B\\IN.TXT", c.bytes);
    auto reader = RecordReader::Open(fs_, L"D:\\B\\IN.TXT");
    ASSERT_TRUE(reader);
    std::vector<std::wstring> records;
    while (const RecordFields* record = reader->Next(c.fields)) {
      ASSERT_EQ(record->size(), static_cast<std::size_t>(c.fields));
      std::wstring joined;
      // Fields are indexed from 1 up to size(), and the records are joined with "|" so they can be
      // compared.
      for (std::size_t i = 1; i <= record->size(); ++i) joined += (i > 1 ? L"|" : L"") + (*record)[i];
      records.push_back(joined);
    }
    EXPECT_EQ(records, c.records) << c.bytes;
    EXPECT_FALSE(reader->Next(c.fields)) << c.bytes;  // the end stays the end
  }
}

// The second record asks for fewer fields than the first. Its short field has to come back empty
// rather than holding "b" from the record before.
TEST_F(RecordReaderTest, EachRecordHasTheFieldsAskedForAndNoneLeftFromBefore) {
  fs_.PutFile(L"D:\\B\\IN.TXT", "a,b,c\r\nd\r\n");
  auto reader = RecordReader::Open(fs_, L"D:\\B\\IN.TXT");
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->Next(3));
  const RecordFields* second = reader->Next(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->size(), 2u);
  EXPECT_EQ((*second)[1], L"d");
  EXPECT_EQ((*second)[2], L"");  // cut short, not "b" from the record before
}

}  // namespace
}  // namespace mobu
