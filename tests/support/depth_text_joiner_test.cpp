/*
 * Tests JoinDepthTexts, which turns the N12.TXT records of number, depth and text into N12.TMP. A
 * record whose depth is empty or blank has its text joined onto the record before it. The test
 * also covers WriteX12, which makes X12.TXT as a copy of that joined file. Output records are
 * numbered afresh in three columns, depths are laid out in seven columns with two decimals cut
 * rather than rounded, and texts are wrapped in quotes. An input without data gives false and
 * leaves no work file.
 */
#include "support/depth_text_joiner.h"

#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

class DepthTextJoinerTest : public test::DestinationFixture {};

TEST_F(DepthTextJoinerTest, JoinsContinuationsAndNumbersTheRemarks) {
  struct Case {
    const char* name;
    std::vector<std::wstring> input;
    std::vector<std::wstring> output;
  };
  // In "continued", record 2 has no depth, so "def" joins "abc"; record 3 has a depth and starts
  // the second remark, which is numbered 2.
  const Case cases[] = {
      {"one record", {L"1,3.5,地下水位"}, {L"  1,   3.50,\"地下水位\""}},
      {"continued",
       {L"1,1.5,abc", L"2,,def", L"3,2,g"},
       {L"  1,   1.50,\"abcdef\"", L"  2,   2.00,\"g\""}},
      {"blank depth continues", {L"1,1.5,abc", L"2,   ,def"}, {L"  1,   1.50,\"abcdef\""}},
      {"cut, not rounded", {L"1,12.345,x"}, {L"  1,  12.34,\"x\""}},
      {"empty first depth", {L"1,,x", L"2,0.5,y"}, {L"  1,   0.00,\"x\"", L"  2,   0.50,\"y\""}},
      {"quote kept as it is", {L"1,1,ab\"c"}, {L"  1,   1.00,\"ab\"c\""}},
  };
  for (const auto& c : cases) {
    PutDest(L"N12.TXT", c.input);
    EXPECT_TRUE(JoinDepthTexts(*run_, L"N12")) << c.name;
    EXPECT_EQ(Dest(L"N12.TMP"), Lines(c.output)) << c.name;
  }
}

TEST_F(DepthTextJoinerTest, AThousandthRemarkShowsItsLastThreeDigits) {
  std::vector<std::wstring> input(1000, L"1,1,x");
  PutDest(L"N12.TXT", input);
  JoinDepthTexts(*run_, L"N12");
  std::string written = Dest(L"N12.TMP").value_or("");
  // 1000 records with depths give 1000 remarks, and three columns hold only the "000" of the last
  // number.
  EXPECT_EQ(written.substr(written.size() - 17), "000,   1.00,\"x\"\r\n");
}

TEST_F(DepthTextJoinerTest, AnInputWithoutDataWritesNothing) {
  // A leading end mark before the first record also counts as no data.
  for (std::string bytes : {"", "\r\n  \r\n",
                            "\x1a"
                            "1,1,x\r\n"}) {
    PutDestBytes(L"N12.TXT", bytes);
    EXPECT_FALSE(JoinDepthTexts(*run_, L"N12"));
    EXPECT_FALSE(Dest(L"N12.TMP"));
  }
  fs_.DeleteFile(test::kDestination + std::wstring(L"N12.TXT"));
  EXPECT_FALSE(JoinDepthTexts(*run_, L"N12"));
  EXPECT_FALSE(Dest(L"N12.TMP"));
}

TEST_F(DepthTextJoinerTest, ALastRecordCutShortStops) {
  // The second record has two fields and no line end; it is counted as record 2.
  PutDestBytes(L"N12.TXT", "1,1.5,abc\r\n2,2.0");
  try {
    JoinDepthTexts(*run_, L"N12");
    FAIL() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 2);
  }
}

TEST_F(DepthTextJoinerTest, X12IsACopyOfTheJoinedFile) {
  PutDest(L"N12.TXT", {L"1,1.5,abc", L"2,,def"});
  WriteX12(*run_);
  EXPECT_EQ(Dest(L"X12.TXT"), Lines({L"  1,   1.50,\"abcdef\""}));
  EXPECT_EQ(Dest(L"N12.TMP"), Dest(L"X12.TXT"));
}

TEST_F(DepthTextJoinerTest, TheWorkFileIsCreatedWithItsExtensionInLowerCase) {
  PutDest(L"N12.TXT", {L"1,1.5,abc"});
  WriteX12(*run_);
  // Names are matched without regard to case: look at the name as it was made.
  std::vector<std::wstring> made;
  // Dest finds names without regard to case, so only the stored paths show the letter case the
  // work file was made with.
  for (const auto& path : fs_.AllPaths()) {
    std::wstring name = path.substr(path.rfind(L'\\') + 1);
    bool work_file = name.size() == 7 && name.substr(0, 4) == L"N12." && name != L"N12.TXT";
    if (work_file) made.push_back(name);
  }
  EXPECT_EQ(made, std::vector<std::wstring>{L"N12.tmp"});
}

TEST_F(DepthTextJoinerTest, X12IsSkippedWithoutData) {
  // An X12.TXT from an earlier run must stay as it is when there is nothing to join.
  PutDestBytes(L"X12.TXT", "older");
  WriteX12(*run_);
  EXPECT_EQ(Dest(L"X12.TXT"), "older");
  PutDestBytes(L"N12.TXT", "");
  WriteX12(*run_);
  EXPECT_FALSE(Dest(L"N12.TXT"));  // the record reader's test deletes an empty source
  PutDestBytes(L"N12.TXT", "\r\n\r\n");
  WriteX12(*run_);
  EXPECT_EQ(Dest(L"X12.TXT"), "older");
  EXPECT_FALSE(Dest(L"N12.TMP"));
}

}  // namespace
}  // namespace mobu
