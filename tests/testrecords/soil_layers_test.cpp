/*
 * Checks the soil code tables loaded from G10A.TXT and D12A.TXT, the position lookup in them, the
 * name composed from a D10B record's six codes, and ConvertSoilLayers. That step writes X1.txt and
 * adds each newly composed name to KISHITU.TXT and XKISHITU.TXT. The fixture loads the tables once
 * into the run, and D10B records hold one field per line.
 */
#include "testrecords/soil_layers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/record_reader.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "tables/soil_code_tables.h"
#include "test_run.h"

namespace mobu {
namespace {

class SoilLayersTest : public ::testing::Test {
 protected:
  SoilLayersTest() : fs_(L"CD"), run_(fs_, L"D:\\PATDAT\\", L"D:\\OUT\\") {
    fs_.PutFolder(L"C:\\MOBU");
    fs_.PutFolder(L"D:\\OUT");
    fs_.PutFile(L"D:\\BASE\\G10A.TXT", EncodeCp932(L"300,x,砂礫,y\r\n310,x,砂礫,y\r\n"));
    fs_.PutFile(L"D:\\BASE\\D12A.TXT", EncodeCp932(L"5,崖錐堆積物,a\r\n"));
    run_->code_tables = LoadSoilCodeTables(fs_, L"D:\\BASE\\");
  }

  // A D10B.TXT record with the given codes in fields 9 to 14.
  static RecordFields WithCodes(const std::array<const wchar_t*, 6>& codes) {
    // Twenty fields, so that indexes 9 to 14 exist; the others stay empty.
    RecordFields fields(20);
    for (std::size_t k = 0; k < codes.size(); ++k) fields[9 + k] = codes[k];
    return fields;
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(SoilLayersTest, FindCodeIndexGivesTheFirstPositionOfTheCode) {
  const struct {
    double code;
    CodeTableKind kind;
    int position;
  } cases[] = {
      {0, CodeTableKind::kSoilName, 1},          {900, CodeTableKind::kSoilName, 23},
      {300, CodeTableKind::kSoilName, 17},       {310, CodeTableKind::kSoilName, 25},
      {901, CodeTableKind::kSoilName, 0},        {-1, CodeTableKind::kSoilName, 0},
      {2.5, CodeTableKind::kAdmixtureModifier, 0}, {8, CodeTableKind::kAdmixtureModifier, 8},
      {50, CodeTableKind::kQualityModifier, 5},  {5, CodeTableKind::kD12AName, 1},
      {300, CodeTableKind::kD12AName, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindCodeIndex(run_->code_tables, c.code, c.kind), c.position)
        << c.code << " kind " << static_cast<int>(c.kind);
  }
}

TEST_F(SoilLayersTest, ComposesTheDescriptionFromTheSixCodes) {
  const struct {
    std::array<const wchar_t*, 6> codes;  // fields 9 to 14
    const wchar_t* name;
  } cases[] = {
      {{L"2", L"10", L"500", L"0", L"0", L""}, L"礫混り砂質シルト"},
      {{L"0", L"0", L"0", L"", L"", L""}, L"表土"},
      {{L"0", L"0", L"", L"", L"", L" "}, L""},
      {{L"0", L"0", L"300", L"0", L"0", L"600"}, L"砂と粘性土の互層"},
      {{L"0", L"0", L"300", L"2", L"", L""}, L"砂と礫混りの互層"},
      {{L"0", L"0", L"", L"0", L"0", L"0"}, L"と表土の互層"},
      {{L"0", L"0", L"300", L"0", L"0", L"-1"}, L"砂"},
      {{L"99", L"15", L"999", L"", L"", L""}, L""},
      {{L"3", L"30", L"2.5", L"", L"", L""}, L"砂混り粘土質"},
      {{L"", L"", L"310", L"", L"", L""}, L"砂礫"},
      {{L"  7 ", L"50", L"600 ", L"", L"", L""}, L"火山灰混り火山灰質粘性土"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeSoilName(run_->code_tables, WithCodes(c.codes)), c.name) << ToUtf8(c.name);
  }
}

// Builds one D10B record of twenty CR LF lines: the record number, the depth, six empty fields,
// the six codes and six more empty fields.
std::string D10BRecord(const std::wstring& depth, const std::array<const wchar_t*, 6>& codes) {
  std::wstring text = L"1\r\n" + depth + L"\r\n";
  for (int k = 3; k <= 8; ++k) text += L"\r\n";
  for (const wchar_t* code : codes) text += std::wstring(code) + L"\r\n";
  for (int k = 15; k <= 20; ++k) text += L"\r\n";
  return EncodeCp932(text);
}

TEST_F(SoilLayersTest, WritesCodeAndDescriptionOfEveryLayerAndLearnsNewNames) {
  // KISHITU.TXT already has 砂 as 0300, so that layer reuses the number; the new name 礫混り砂質粘性土 gets
  // 1000 on first use and keeps it on its second, and is added after KISHITU's record but before
  // XKISHITU's 4001 record.
  fs_.PutFile(L"D:\\PATDAT\\KISHITU.TXT", EncodeCp932(L"0300,砂,,,,0000\r\n"));
  fs_.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", EncodeCp932(L"4001,手入力,,,,0000\r\n"));
  fs_.PutFile(L"D:\\OUT\\D10B.TXT",
              D10BRecord(L"1.20", {L"0", L"0", L"300", L"", L"", L""}) +
                  D10BRecord(L"3.45", {L"2", L"10", L"600", L"", L"", L""}) +
                  D10BRecord(L"7.80", {L"0", L"0", L"", L"", L"", L""}) +
                  D10BRecord(L"12.30", {L"2", L"10", L"600", L"", L"", L""}));
  ConvertSoilLayers(*run_);
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X1.txt"),
            EncodeCp932(L"  1,   1.20,0300,砂\r\n"
                        L"  2,   3.45,1000,礫混り砂質粘性土\r\n"
                        L"  3,   7.80,,\r\n"
                        L"  4,  12.30,1000,礫混り砂質粘性土\r\n"));
  EXPECT_EQ(fs_.Content(L"D:\\PATDAT\\KISHITU.TXT"),
            EncodeCp932(L"0300,砂,,,,0000\r\n1000,礫混り砂質粘性土,    ,    ,    ,0000\r\n"));
  EXPECT_EQ(fs_.Content(L"D:\\PATDAT\\XKISHITU.TXT"),
            EncodeCp932(L"1000,礫混り砂質粘性土,    ,    ,    ,0000\r\n4001,手入力,,,,0000\r\n"));
}

TEST_F(SoilLayersTest, AMissingOrEmptyD10BGivesAnEmptyX1) {
  for (bool empty_file : {false, true}) {
    // The first pass has no D10B.TXT, the second an empty one; both replace the older X1.txt with
    // an empty file.
    if (empty_file) fs_.PutFile(L"D:\\OUT\\D10B.TXT", "");
    fs_.PutFile(L"D:\\OUT\\X1.txt", "older");
    ConvertSoilLayers(*run_);
    EXPECT_EQ(fs_.Content(L"D:\\OUT\\X1.txt"), "") << empty_file;
  }
}

}  // namespace
}  // namespace mobu
