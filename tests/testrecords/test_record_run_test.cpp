#include "testrecords/test_record_run.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "test_run.h"

namespace mobu {
namespace {

class RecordStepTest : public ::testing::Test {
 protected:
  RecordStepTest() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", L"D:\\OUT\\") {
    fs_.PutFolder(L"D:\\OUT");
  }

  RecordStep Step(bool always_write = false) {
    return {L"N11.TXT", 3, L"X11.txt",
            [](RecordFields& f, const OutputLine&) { return std::vector<std::wstring>{L"<" + f[3] + L">"}; },
            nullptr, nullptr, always_write};
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(RecordStepTest, NumbersLinesAndAlignsTheDepth) {
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "1,1.5,a\r\n2,12345.678,b\r\n3,,c\r\n");
  RunRecordStep(*run_, Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"),
            "  1,    1.5,<a>\r\n  2,345.678,<b>\r\n  3,       ,<c>\r\n");
}

TEST_F(RecordStepTest, TheThousandthLineIsNumberedZero) {
  std::string records;
  for (int i = 0; i < 1001; ++i) records += "1,2,x\r\n";
  fs_.PutFile(L"D:\\OUT\\N11.TXT", records);
  RunRecordStep(*run_, Step());
  std::string written = *fs_.Content(L"D:\\OUT\\X11.txt");
  EXPECT_EQ(written.substr(999 * 17, 17), "000,      2,<x>\r\n");
  EXPECT_EQ(written.substr(1000 * 17), "001,      2,<x>\r\n");
}

TEST_F(RecordStepTest, AMissingOrEmptySourceSkipsTheStep) {
  fs_.PutFile(L"D:\\OUT\\X11.txt", "older");
  RunRecordStep(*run_, Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "");
  RunRecordStep(*run_, Step());
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  EXPECT_FALSE(fs_.Content(L"D:\\OUT\\N11.TXT"));  // the empty source is deleted
}

TEST_F(RecordStepTest, TheFirstStepWritesAnEmptyOutputForAMissingSource) {
  RunRecordStep(*run_, Step(true));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "");
}

}  // namespace
}  // namespace mobu
