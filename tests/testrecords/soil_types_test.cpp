/*
 * Checks ConvertSoilTypes, which reads N4.TXT records, names each code from the D12A table and
 * writes to X4.txt the number that KONNYU.TXT gives that name, as four digits, before the name.
 * Load puts both tables and reloads them into the run, so every case starts from its own tables,
 * and N4.TXT is written again before every run.
 */
#include "testrecords/soil_types.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "tables/soil_code_tables.h"
#include "test_run.h"

namespace mobu {
namespace {

class SoilTypesTest : public ::testing::Test {
 protected:
  SoilTypesTest() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", L"D:\\OUT\\") {
    fs_.PutFolder(L"D:\\OUT");
  }

  void Load(const std::wstring& d12a, const std::wstring& konnyu) {
    fs_.PutFile(L"D:\\BASE\\D12A.TXT", EncodeCp932(d12a));
    fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT", EncodeCp932(konnyu));
    run_->code_tables = LoadSoilCodeTables(fs_, L"D:\\BASE\\");
    run_->konnyu_table = LoadKonnyuTable(fs_, L"D:\\PATDAT\\");
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(SoilTypesTest, EachCodeBecomesItsNameAndTheNumberOfThatName) {
  const struct {
    const char* what;
    std::wstring d12a;
    std::wstring konnyu;
    std::wstring line;  // X4.txt for the record "1,  3.45,       ,005"
  } cases[] = {
      {"a number of 12", L"5,崖錐堆積物,a\r\n", L"12,崖錐堆積物,,,,\r\n",
       L"  1,   3.45,       ,0012,崖錐堆積物\r\n"},
      {"a name without number", L"5,崖錐堆積物,a\r\n", L"12,沖積砂,,,,\r\n",
       L"  1,   3.45,       ,0000,崖錐堆積物\r\n"},
      {"a code without name", L"6,沖積砂,a\r\n", L"12,沖積砂,,,,\r\n",
       L"  1,   3.45,       ,0000,\r\n"},
      {"a code without name takes an entry with an empty name", L"6,沖積砂,a\r\n",
       L"12,沖積砂,,,,\r\n34,,,,,\r\n", L"  1,   3.45,       ,0034,\r\n"},
      {"of two equal names the first", L"5,崖錐堆積物,a\r\n",
       L"7,沖積砂,,,,\r\n8,崖錐堆積物,,,,\r\n9,崖錐堆積物,,,,\r\n",
       L"  1,   3.45,       ,0008,崖錐堆積物\r\n"},
      {"a number of more than 4 digits keeps its last 4", L"5,崖錐堆積物,a\r\n",
       L"123456,崖錐堆積物,,,,\r\n", L"  1,   3.45,       ,3456,崖錐堆積物\r\n"},
      {"of two equal codes the first", L"5,崖錐,a\r\n5,崖錐堆積物,a\r\n",
       L"1,崖錐,,,,\r\n2,崖錐堆積物,,,,\r\n", L"  1,   3.45,       ,0001,崖錐\r\n"},
  };
  for (const auto& c : cases) {
    Load(c.d12a, c.konnyu);
    fs_.PutFile(L"D:\\OUT\\N4.TXT", "  1,   3.45,       ,005\r\n");
    ConvertSoilTypes(*run_);
    EXPECT_EQ(fs_.Content(L"D:\\OUT\\X4.txt"), EncodeCp932(c.line)) << c.what;
  }
}

TEST_F(SoilTypesTest, EveryRecordMakesALineAndAMissingN4MakesNone) {
  // D12A names code 12 沖積砂, whose KONNYU number is 7; code 5's name has no KONNYU number, giving
  // 0000, and code 0 names nothing yet still makes a line.
  Load(L"5,崖錐堆積物,a\r\n12,沖積砂,b\r\n", L"7,沖積砂,,,,\r\n");
  fs_.PutFile(L"D:\\OUT\\N4.TXT", "  1,   3.45,       ,005\r\n  2,   7.80,       ,012\r\n"
                                  "  3,  10.00,       ,000\r\n");
  ConvertSoilTypes(*run_);
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X4.txt"),
            EncodeCp932(L"  1,   3.45,       ,0000,崖錐堆積物\r\n"
                        L"  2,   7.80,       ,0007,沖積砂\r\n"
                        L"  3,  10.00,       ,0000,\r\n"));
  // Without N4.TXT the step writes nothing and the older X4.txt stays.
  fs_.DeleteFile(L"D:\\OUT\\N4.TXT");
  fs_.PutFile(L"D:\\OUT\\X4.txt", "older");
  ConvertSoilTypes(*run_);
  EXPECT_EQ(fs_.Content(L"D:\\OUT\\X4.txt"), "older");
}

}  // namespace
}  // namespace mobu
