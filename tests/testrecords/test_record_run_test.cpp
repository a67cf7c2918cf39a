#include "testrecords/test_record_run.h"

#include <gtest/gtest.h>

#include "common/shared_state.h"
#include "memory_file_system.h"

namespace mobu {
namespace {

class RecordStepTest : public ::testing::Test {
 protected:
  RecordStepTest() : fs_(L"D"), scoped_(fs_) {
    fs_.PutFolder(L"D:\\OUT");
    Shared().destination_folder = L"D:\\OUT\\";
  }

  RecordStep Step(bool always_write = false) {
    return {L"N11.TXT", 3, L"X11.txt",
            [] { return std::vector<std::wstring>{L"<" + Shared().record_fields[3] + L">"}; },
            nullptr, nullptr, always_write};
  }

  test::MemoryFileSystem fs_;
  test::ScopedFileSystem scoped_;
};

TEST_F(RecordStepTest, NumbersLinesAndAlignsTheDepth) {
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "1,1.5,a\r\n2,12345.678,b\r\n3,,c\r\n");
  RunRecordStep(Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"),
            "  1,    1.5,<a>\r\n  2,345.678,<b>\r\n  3,       ,<c>\r\n");
}

TEST_F(RecordStepTest, TheThousandthLineIsNumberedZero) {
  std::string records;
  for (int i = 0; i < 1001; ++i) records += "1,2,x\r\n";
  fs_.PutFile(L"D:\\OUT\\N11.TXT", records);
  RunRecordStep(Step());
  std::string written = *fs_.Content(L"D:\\OUT\\X11.txt");
  EXPECT_EQ(written.substr(999 * 17, 17), "000,      2,<x>\r\n");
  EXPECT_EQ(written.substr(1000 * 17), "001,      2,<x>\r\n");
}

TEST_F(RecordStepTest, AMissingOrEmptySourceSkipsTheStep) {
  fs_.PutFile(L"D:\\OUT\\X11.txt", "older");
  RunRecordStep(Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "");
  RunRecordStep(Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  EXPECT_FALSE(fs_.Content(L"D:\\OUT\\N11.TXT"));  // the empty source is deleted
}

TEST_F(RecordStepTest, TheFirstStepWritesAnEmptyOutputForAMissingSource) {
  RunRecordStep(Step(true));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "");
}

// The whole run: after its record steps it builds the layer and class tables.
class TestRecordRunTest : public ::testing::Test {
 protected:
  TestRecordRunTest() : fs_(L"CD"), scoped_(fs_) {
    fs_.PutFolder(L"D:\\OUT");
    fs_.PutFolder(L"D:\\PATDAT");
    Shared().destination_folder = L"D:\\OUT\\";
    Shared().patdat_folder = L"D:\\PATDAT\\";
    fs_.PutFile(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini", "[PATDAT]\r\nD:\\LT\\\r\n");
    fs_.PutFile(L"D:\\LT\\L8.txt", "10,SAND,x\r\n");
  }

  test::MemoryFileSystem fs_;
  test::ScopedFileSystem scoped_;
};

TEST_F(TestRecordRunTest, EndsWithTheLayerTableAndTheClassTable) {
  fs_.PutFile(L"D:\\OUT\\N7.TXT", "  1,a     ,10,   1.00,   2.00,        ,        \r\n");
  // Empty layer sources: the layer table builder removes them.
  fs_.PutFile(L"D:\\OUT\\D40.txt", "");
  fs_.PutFile(L"D:\\OUT\\G40.txt", "");
  ConvertTestRecords();
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X1.txt"), "");
  std::string x7 = fs_.Content(L"D:\\OUT\\X7.txt").value_or("");
  EXPECT_EQ(x7.substr(0, 8), "  1,a   ");
  EXPECT_NE(x7.find(",10,10,"), std::string::npos) << x7;
  EXPECT_FALSE(fs_.Content(L"D:\\OUT\\D40.txt"));
  EXPECT_FALSE(fs_.Content(L"D:\\OUT\\G40.txt"));
}

}  // namespace
}  // namespace mobu
