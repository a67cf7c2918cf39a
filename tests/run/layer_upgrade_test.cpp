#include "run/layer_upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

class LayerUpgradeTest : public test::DestinationFixture {
 protected:
  void Upgrade() { UpgradeLayerPropertyFiles(*run_); }
};

TEST_F(LayerUpgradeTest, RewritesFilesWhoseFirstLineHoldsTwoCommas) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::wstring> output;
  };
  const Case cases[] = {
      {"depth aligned, code cut to 2 bytes",
       Lines({L"1,12.5,A", L"2,3.456,ABC", L"3,,", L"4,5,粘土"}),
       {L"1 1 ,  12.50,A ,  ", L"2 2 ,   3.45,AB,  ", L"3 3 ,,  ,  ", L"4 4 ,   5.00,粘,  "}},
      {"last record cut short",
       EncodeCp932(L"1,1.0,A\r\n2,2.0"),
       {L"1 1 ,   1.00,A ,  ", L"2 2 ,   2.00,  ,  "}},
      // Two commas inside quotes count too; the records are then read three
      // fields at a time across the line ends.
      {"quoted commas", Lines({L"\"a,b,c\"", L"1,2.0,C"}), {L"1 1 ,   1.00,2.,  ", L"2 2 ,,  ,  "}},
  };
  for (const auto& c : cases) {
    PutDestBytes(L"G31.TXT", c.input);
    Upgrade();
    EXPECT_EQ(Dest(L"G31.TXT"), Lines(c.output)) << c.name;
  }
}

TEST_F(LayerUpgradeTest, NumbersTheRecordsFromOne) {
  std::vector<std::wstring> records;
  for (int i = 0; i < 12; ++i) records.push_back(L"9,1.25,B");
  PutDest(L"G33.TXT", records);
  Upgrade();
  std::string written = Dest(L"G33.TXT").value_or("");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 12);
  EXPECT_NE(written.find("\r\n10 10 ,   1.25,B ,  \r\n11 11 ,"), std::string::npos);
  const std::string last = "12 12 ,   1.25,B ,  \r\n";
  EXPECT_EQ(written.substr(written.size() - last.size()), last);
}

TEST_F(LayerUpgradeTest, LeavesOtherFilesAsTheyAre) {
  const std::string current = Lines({L"1,1.00,A,B", L"2,2.00,C"});
  PutDestBytes(L"G32.TXT", current);
  PutDestBytes(L"G30.TXT", Lines({L"1,1.0,A"}));  // not one of the five
  const std::string blank_lines = "\r\n\r\n";
  PutDestBytes(L"G35.TXT", blank_lines);
  Upgrade();
  EXPECT_EQ(Dest(L"G32.TXT"), current);
  EXPECT_EQ(Dest(L"G30.TXT"), Lines({L"1,1.0,A"}));
  EXPECT_EQ(Dest(L"G35.TXT"), blank_lines);
  // The presence test leaves an empty file for each missing one, and the
  // rewrite leaves no work file behind.
  EXPECT_EQ(Dest(L"G34.TXT"), "");
  for (const auto& path : fs_.AllPaths()) EXPECT_EQ(path.find(L".TMP"), std::wstring::npos) << path;
}

}  // namespace
}  // namespace mobu
