/*
 * Checks RunRecordStep, the shared driver of the record steps. It reads the step's source from the
 * destination folder, numbers each output line, right-aligns the depth, adds the fields the step's
 * callback returns, and reports whether it wrote anything. Step builds a three-field step from
 * N11.TXT to X11.txt whose callback wraps field 3 in angle brackets.
 */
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
    return {.source = L"N11.TXT",
            .fields = 3,
            .output = L"X11.txt",
            .fields_after_depth =
                [](RecordFields& f, const OutputLine&, const CompanionRecords&) {
                  // f[3] is the third comma field of the record, so fields are indexed from 1.
                  return std::vector<std::wstring>{L"<" + f[3] + L">"};
                },
            .always_write = always_write};
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(RecordStepTest, NumbersLinesAndAlignsTheDepth) {
  // The depth is right-aligned in seven characters, keeping the last seven, so 12345.678 becomes
  // 345.678 and an empty depth becomes seven blanks.
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "1,1.5,a\r\n2,12345.678,b\r\n3,,c\r\n");
  EXPECT_TRUE(RunRecordStep(*run_, Step()));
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
  EXPECT_FALSE(RunRecordStep(*run_, Step()));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "");
  EXPECT_FALSE(RunRecordStep(*run_, Step()));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "older");
  EXPECT_FALSE(fs_.Content(L"D:\\OUT\\N11.TXT"));  // the empty source is deleted
}

// Each line gets the records of the step's companions in the order named; a
// missing companion and one that has run out give empty fields.
TEST_F(RecordStepTest, HandsEachLineItsCompanionsRecords) {
  fs_.PutFile(L"D:\\OUT\\N11.TXT", "1,1,a\r\n2,2,b\r\n");
  fs_.PutFile(L"D:\\OUT\\C1.txt", "1,1,p,q\r\n");
  RecordStep step = Step();
  // C1 has one record and C2 does not exist; the second line gets empty C1 fields, and C2 still
  // gives a record of its declared three fields, all empty.
  step.companions = {{L"C1.txt", 4}, {L"C2.txt", 3}};
  step.fields_after_depth = [](RecordFields& f, const OutputLine&, const CompanionRecords& c) {
    return std::vector<std::wstring>{f[3], c[0][2] + c[0][3], std::to_wstring(c[1].size()) + c[1][2]};
  };
  EXPECT_TRUE(RunRecordStep(*run_, step));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "  1,      1,a,pq,3\r\n  2,      2,b,,3\r\n");
}

TEST_F(RecordStepTest, TheFirstStepWritesAnEmptyOutputForAMissingSource) {
  // With always_write set, a missing source still gives an empty output, and the step reports
  // true.
  EXPECT_TRUE(RunRecordStep(*run_, Step(true)));
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X11.txt"), "");
}

}  // namespace
}  // namespace mobu
