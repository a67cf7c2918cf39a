#include "common/record_reader.h"

#include <gtest/gtest.h>

#include "common/shared_state.h"
#include "memory_file_system.h"

namespace mobu {
namespace {

class RecordReaderTest : public ::testing::Test {
 protected:
  RecordReaderTest() : fs_(L"D"), scoped_(fs_) {}
  ~RecordReaderTest() override { CloseSourceRecords(); }

  test::MemoryFileSystem fs_;
  test::ScopedFileSystem scoped_;
};

TEST_F(RecordReaderTest, AMissingFileIsMissingAndStaysMissing) {
  int missing = 7;
  OpenSourceRecords(L"D:\\B\\N3.TXT", missing);
  EXPECT_EQ(missing, 1);
  EXPECT_FALSE(fs_.Content(L"D:\\B\\N3.TXT"));
  ReadRecordFields(3, 0);
  EXPECT_EQ(Shared().record_marks[0], -999);
}

TEST_F(RecordReaderTest, AnEmptyFileIsMissingAndDeleted) {
  fs_.PutFile(L"D:\\B\\N3.TXT", "");
  int missing = 0;
  OpenSourceRecords(L"D:\\B\\N3.TXT", missing);
  EXPECT_EQ(missing, 1);
  EXPECT_FALSE(fs_.Content(L"D:\\B\\N3.TXT"));
}

TEST_F(RecordReaderTest, AFileThatCannotBeReadIsAFailureAndIsKept) {
  fs_.PutFile(L"D:\\P\\L1.txt", "1,A\r\n");
  fs_.MakeUnreadable(L"D:\\P\\L1.txt");
  int missing = 0;
  EXPECT_THROW(OpenSourceRecords(L"D:\\P\\L1.txt", missing), FileError);
  EXPECT_EQ(fs_.Content(L"D:\\P\\L1.txt"), "1,A\r\n");
}

TEST_F(RecordReaderTest, AFolderOfThatNameIsNoFileAndIsLeftAlone) {
  fs_.PutFolder(L"D:\\B\\N3.TXT");
  int missing = 0;
  OpenSourceRecords(L"D:\\B\\N3.TXT", missing);
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(fs_.Attributes(L"D:\\B\\N3.TXT"));
}

struct RecordsCase {
  const char* bytes;
  int fields;
  std::vector<std::wstring> records;
  std::vector<std::int32_t> marks;  // the mark before each record
};

TEST_F(RecordReaderTest, ReadsRecordsUntilOnlyBlanksAndLineEndsAreLeft) {
  const RecordsCase cases[] = {
      {"1,a,b\r\n2,c,d\r\n", 3, {L"1|a|b", L"2|c|d"}, {1, 8}},
      {"1,a,b\r\n2,c,d", 3, {L"1|a|b", L"2|c|d"}, {1, 8}},
      {"1,a,b\n2,c,d\n\n  \r\n", 3, {L"1|a|b", L"2|c|d"}, {1, 7}},
      {"1,a,b\r2,c,d\r", 3, {L"1|a|b", L"2|c|d"}, {1, 7}},
      {"1,a\r\n,b\r\n", 3, {L"1|a|", L"b||"}, {1, 7}},  // the reader ignores where lines end
      {"1,a,b\r\n2", 3, {L"1|a|b", L"2||"}, {1, 8}},     // cut short: the rest is empty
      {"1,a,b\x1a" "2,c,d\r\n", 3, {L"1|a|b"}, {1}},      // Ctrl-Z ends the data
      {"\"x,y\"junk,\"\",  z\r\n", 3, {L"x,y||z"}, {1}},
      {"7", 1, {L"7"}, {1}},  // a last single byte is a record
      {"1,2.5,300\r\n\r\n", 4, {L"1|2.5|300|"}, {1}},
  };
  for (const auto& c : cases) {
    fs_.PutFile(L"D:\\B\\IN.TXT", c.bytes);
    int missing = 1;
    OpenSourceRecords(L"D:\\B\\IN.TXT", missing);
    ASSERT_EQ(missing, 0);
    std::vector<std::int32_t> marks;
    std::vector<std::wstring> records;
    for (;;) {
      ReadRecordFields(c.fields, 4);
      if (Shared().record_marks[4] == -999) break;
      marks.push_back(Shared().record_marks[4]);
      std::wstring joined;
      for (int i = 1; i <= c.fields; ++i) joined += (i > 1 ? L"|" : L"") + Shared().record_fields[i];
      records.push_back(joined);
    }
    EXPECT_EQ(records, c.records) << c.bytes;
    EXPECT_EQ(marks, c.marks) << c.bytes;
    CloseSourceRecords();
  }
}

TEST_F(RecordReaderTest, EntriesAboveTheFieldsReadKeepTheirValues) {
  fs_.PutFile(L"D:\\B\\IN.TXT", "a,b,c\r\nd\r\n");
  int missing = 1;
  OpenSourceRecords(L"D:\\B\\IN.TXT", missing);
  ReadRecordFields(3, 1);
  ReadRecordFields(1, 1);
  EXPECT_EQ(Shared().record_fields[1], L"d");
  EXPECT_EQ(Shared().record_fields[2], L"b");
  EXPECT_EQ(Shared().record_fields[3], L"c");
}

TEST_F(RecordReaderTest, ReadingWhileClosedMarksTheEnd) {
  CloseSourceRecords();
  Shared().record_marks[20] = 5;
  ReadRecordFields(2, 20);
  EXPECT_EQ(Shared().record_marks[20], -999);
}

}  // namespace
}  // namespace mobu
