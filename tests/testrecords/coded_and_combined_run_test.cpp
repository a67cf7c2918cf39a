// The steps from X11.txt to R13.txt as the test-record run takes them, on
// one small boring.
#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

using test::Lines;

class TestRecordRunFixture : public test::DestinationFixture {};

// Puts one record in every source the run reads and checks each output; each expected line starts
// with a three-wide line number and a seven-wide depth, then the step's own fields.
TEST_F(TestRecordRunFixture, WritesEveryFileOfItsSources) {
  PutTable(L"l10.txt", {L"100,粘性土", L"120,シルト"});
  PutTable(L"L4.txt", {L"1,礫", L"2,砂"});
  PutTable(L"L13.txt", {L"3,黄褐"});
  PutTable(L"L18b.txt", {L"4,ア"});
  PutDest(L"N11.TXT", {L"1,0.50,120,表土"});
  PutDest(L"N3.TXT", {L"1,0.50,0102,02"});
  PutDest(L"N12.TXT", {L"1,1.20,湧水", L"2,,あり"});
  PutDest(L"N5.TXT", {L"1,1.15,6,30,2,2,2,,,"});
  // N5.hed is copied to X5.hed; no N5.hd2 is put, so X5.hd2 must not appear.
  PutDestBytes(L"N5.hed", "hed\r\n");
  PutDest(L"G31.TXT", {L"1,1.00,3,0"});
  PutDest(L"G41.TXT", {L"1,2.00,1,2,3"});
  PutDest(L"G41A.txt", {L"1,2.00,4,5,6,7"});
  PutDest(L"G72.TXT", {L"1,3.00,1,2,4,記事"});
  PutDest(L"N13.TXT", {L"1,4.00,02"});

  ConvertTestRecords(*run_);

  EXPECT_EQ(Dest(L"X11.txt"), Lines({L"  1,   0.50,120,粘性土シルト,表土"}));
  EXPECT_EQ(Dest(L"X3.txt"), Lines({L"  1,   0.50,0102  ,礫砂,02    ,砂,"}));
  EXPECT_EQ(Dest(L"X12.TXT"), Lines({L"  1,   1.20,\"湧水あり\""}));
  EXPECT_EQ(Dest(L"X5.txt"), Lines({L"  1,   1.15,  6,  6, 30,  2,  2,  2,   ,   ,   "}));
  EXPECT_EQ(Dest(L"X5.hed"), "hed\r\n");
  EXPECT_FALSE(Dest(L"X5.hd2"));
  EXPECT_EQ(Dest(L"R31.txt"), Lines({L"  1,   1.00, 3,黄褐, 0,"}));
  // No G30.TXT was put, so R30.txt must not exist although R31.txt is written from G31.TXT.
  EXPECT_FALSE(Dest(L"R30.txt"));
  EXPECT_EQ(Dest(L"R41.txt"), Lines({L"  1,   2.00,  1,  2,  3,   ,   ,  4,  5,  6,  7"}));
  // The G72 codes come out zero-padded, 2 as 002 and 4 as 004, and code 4 is named ア from L18b,
  // padded to three bytes.
  EXPECT_EQ(Dest(L"R72.txt"), Lines({L"  1,   3.00,  1,002,,004,ア ,記事"}));
  EXPECT_EQ(Dest(L"R13.txt"), Lines({L"  1,   4.00,02    ,砂"}));
}

// The last two steps build the layer and class tables from the folder named
// in Patdat.ini.
class LayerTablesRunFixture : public test::DestinationFixture {
 protected:
  LayerTablesRunFixture() : DestinationFixture(L"CD") {
    // The fixture has drives C and D so that Patdat.ini can exist on C; it names D:\LT\, where L9,
    // L22 and L8 are put, while L100 and L23 go in the PATDAT folder.
    fs_.PutFile(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini", "[PATDAT]\r\nD:\\LT\\\r\n");
    std::vector<std::wstring> properties;
    // Fifteen property records, keys 1 to 15, serve as both L9 and L22.
    for (int p = 1; p <= 15; ++p) {
      properties.push_back(std::to_wstring(p) + L",性状" + std::to_wstring(p));
    }
    fs_.PutFile(L"D:\\LT\\L9.txt", Lines(properties));
    fs_.PutFile(L"D:\\LT\\L22.txt", Lines(properties));
    fs_.PutFile(L"D:\\LT\\L8.txt", Lines({L"12,表土,T"}));
    PutTable(L"L100.txt", {L"1,性状2あり"});
    PutTable(L"L23.txt", {L"3,砂礫,,"});
  }
};

TEST_F(LayerTablesRunFixture, EndsWithX6AndX7) {
  PutDest(L"D40.txt", {L"1,B1,3,1.00,0.5,12,3,01"});
  PutDest(L"N7.TXT", {L"  1,Bk    ,12,   0.00,   1.20,表土    ,褐色    "});

  ConvertTestRecords(*run_);

  // Code 3 of the D40 record is followed by 砂礫, the L23 name of key 3; then come three groups of
  // twenty columns, with only the first of each group filled.
  std::wstring x6 = L"  1,B1,3,砂礫,   1.00,   0.50, 12,  3, 1";
  for (int c = 2; c <= 20; ++c) x6 += L",";
  x6 += L",性状2あり";
  for (int c = 2; c <= 20; ++c) x6 += L",";
  x6 += L",        1";
  for (int c = 2; c <= 20; ++c) x6 += L",         ";
  EXPECT_EQ(Dest(L"X6.txt"), Lines({x6}));
  // X7 has sixty-eight fields: the N7 depths keep their alignment, the L8 name 表土 of code 12
  // appears twice, and the N7 names keep their blank padding.
  std::wstring x7 = L"  1,Bk    ,  ,,   0.00,   1.20,   ,120,12,12";
  for (int field = 11; field <= 28; ++field) x7 += L",";
  x7 += L",表土,表土";
  for (int field = 31; field <= 48; ++field) x7 += L",";
  x7 += L",表土    ,褐色    ";
  for (int field = 51; field <= 68; ++field) x7 += L",";
  EXPECT_EQ(Dest(L"X7.txt"), Lines({x7}));
}

}  // namespace
}  // namespace mobu
