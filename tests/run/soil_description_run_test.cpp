// A whole run over a small boring: the soil code tables, D10B.TXT, the N4
// rework, X1.txt and X4.txt, and the names the run adds to the soil lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "test_support.h"
#include "run/execute_run.h"

namespace mobu::soil_description_run_test {
namespace {

constexpr wchar_t kSource[] = L"D:\\WORK\\SITE\\B\\GANBAN\\";
constexpr wchar_t kBase[] = L"D:\\WORK\\SITE\\B\\";
constexpr wchar_t kOut[] = L"D:\\OUT\\B-1\\";
constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";

// Fixtures are stored as CP932 bytes, so the double-byte soil names reach the run in the encoding
// it reads them in.
std::string Sjis(const std::wstring& text) { return EncodeCp932(text); }

using test::Lines;

class SoilDescriptionRunTest : public ::testing::Test {
 protected:
  // D10A.TXT gives three layers. The first's code 50 is in KISHITU.TXT, the second's mix of codes
  // is not, and the third at depth 4.00 meets G10.TXT's code 120, which G10A.TXT names 盛土. D12.TXT
  // holds two N4 records; D12A.TXT names the first's code 4 ローム層, and KONNYU.TXT gives that name
  // code 21.
  SoilDescriptionRunTest() : fs_(L"CD") {
    Put(kSource, L"D10A.TXT",
        L"1,0.50,,,,,,,0,0,50,,,,,,,,,\r\n"
        L"2,2.00,,,,,,,3,20,100,0,0,600,,,,,,\r\n"
        L"3,4.00,,,,,,,0,0,300,,,,,,,,,\r\n");
    Put(kSource, L"G10.TXT", L"1,4.00,120,\r\n");
    Put(kSource, L"D12.TXT", L"1,,0.50,4\r\n2,2.00,,9\r\n");
    Put(kBase, L"G10A.TXT", L"120,B,盛土,埋め戻し\r\n");
    Put(kBase, L"D12A.TXT", L"4,ローム層,\r\n");
    Put(kPatdat, L"KONNYU.TXT", L"21,ローム層,,,0,0\r\n");
    Put(kPatdat, L"KISHITU.TXT", L"0050,ローム,,,,0000\r\n");
    Put(kPatdat, L"XKISHITU.TXT", L"4000,手入力,,,,0000\r\n");
    fs_.PutFolder(L"D:\\OUT\\B-1");
    prompter_.source_text = L"D:\\WORK\\SITE\\B\\GANBAN";
    prompter_.destination_text = L"D:\\OUT\\B-1";
  }

  void Put(const wchar_t* folder, const wchar_t* name, const std::wstring& text) {
    fs_.PutFile(std::wstring(folder) + name, Sjis(text));
  }
  std::optional<std::string> Content(const wchar_t* folder, const wchar_t* name) {
    return fs_.Content(std::wstring(folder) + name);
  }
  std::vector<std::wstring> PathsUnder(const std::wstring& prefix) {
    std::vector<std::wstring> paths;
    for (const auto& path : fs_.AllPaths()) {
      if (path.rfind(prefix, 0) == 0) paths.push_back(path);
    }
    return paths;
  }

  test::MemoryFileSystem fs_;
  test::RecordingPrompter prompter_;
};

TEST_F(SoilDescriptionRunTest, WritesTheSoilFilesAndAddsTheNewNames) {
  const auto source_before = PathsUnder(L"D:\\WORK");
  // On failure the first message the run showed is printed, to help tell why it stopped.
  ASSERT_EQ(RunConversion(fs_, StartupSettings{kPatdat}, prompter_.Request(), prompter_).outcome, RunOutcome::kCompleted) << ToUtf8(prompter_.messages.empty()
                                                                         ? L""
                                                                         : prompter_.messages[0].text);
  const std::wstring e;
  // Each element becomes one line of D10B.TXT, so the file holds one field per line and twenty
  // lines per record. It has the first layer's eleven fields padded to twenty, the second layer's
  // twenty, then the G10.TXT record with code 120 in its eleventh field and fields nine and ten
  // empty.
  std::vector<std::wstring> d10b = {L"1", L"0.50", e, e, e, e, e, e, L"0", L"0", L"50"};
  d10b.resize(20);
  for (auto field : {L"2", L"2.00", L"", L"", L"", L"", L"", L"", L"3", L"20", L"100", L"0",
                     L"0", L"600", L"", L"", L"", L"", L"", L""}) {
    d10b.push_back(field);
  }
  for (auto field : {L"1", L"4.00", L"", L"", L"", L"", L"", L"", L"", L"", L"120", L"", L"",
                     L"", L"", L"", L"", L"", L"", L""}) {
    d10b.push_back(field);
  }
  EXPECT_EQ(Content(kOut, L"D10B.TXT"), Lines(d10b));
  // Both records come out with their depth in the second column and the third column blank,
  // whether D12.TXT held the depth in its second or third field. The code is zero-padded to three
  // digits.
  EXPECT_EQ(Content(kOut, L"N4.TXT"),
            Lines({L"  1,   0.50,       ,004", L"  2,   2.00,       ,009"}));
  // Code 50 is found in KISHITU.TXT. The other two layers get the new codes 1000 and 1001, the
  // second with a description built from its codes and the third with G10A.TXT's name for 120.
  EXPECT_EQ(Content(kOut, L"X1.txt"),
            Lines({L"  1,   0.50,0050,ローム", L"  2,   2.00,1000,砂混りシルト質礫と粘性土の互層",
                   L"  3,   4.00,1001,盛土"}));
  // Record 2's code 9 has no name in D12A.TXT, so it gets code 0000 and an empty name.
  EXPECT_EQ(Content(kOut, L"X4.txt"),
            Lines({L"  1,   0.50,       ,0021,ローム層", L"  2,   2.00,       ,0000,"}));
  // The new records are appended with four-blank fields, while the record already there keeps its
  // empty fields as read.
  EXPECT_EQ(Content(kPatdat, L"KISHITU.TXT"),
            Lines({L"0050,ローム,,,,0000", L"1000,砂混りシルト質礫と粘性土の互層,    ,    ,    ,0000",
                   L"1001,盛土,    ,    ,    ,0000"}));
  // XKISHITU.TXT gets the same two records, placed ahead of its own 4000 record.
  EXPECT_EQ(Content(kPatdat, L"XKISHITU.TXT"),
            Lines({L"1000,砂混りシルト質礫と粘性土の互層,    ,    ,    ,0000",
                   L"1001,盛土,    ,    ,    ,0000", L"4000,手入力,,,,0000"}));
  // KONNYU.TXT is only read: ローム層 was already there under code 21.
  EXPECT_EQ(Content(kPatdat, L"KONNYU.TXT"), Lines({L"21,ローム層,,,0,0"}));
  EXPECT_EQ(PathsUnder(L"D:\\WORK"), source_before) << "the source side changed";
}

TEST_F(SoilDescriptionRunTest, WithoutBaseFolderFilesNothingIsMadeThere) {
  fs_.DeleteFile(std::wstring(kBase) + L"G10A.TXT");
  fs_.DeleteFile(std::wstring(kBase) + L"D12A.TXT");
  const auto source_before = PathsUnder(L"D:\\WORK");
  ASSERT_EQ(RunConversion(fs_, StartupSettings{kPatdat}, prompter_.Request(), prompter_).outcome, RunOutcome::kCompleted);
  EXPECT_EQ(PathsUnder(L"D:\\WORK"), source_before);
  // Code 120 now names no soil, and code 4 no name.
  EXPECT_EQ(Content(kOut, L"X1.txt"),
            Lines({L"  1,   0.50,0050,ローム", L"  2,   2.00,1000,砂混りシルト質礫と粘性土の互層",
                   L"  3,   4.00,,"}));
  // Without D12A.TXT, code 4 finds no name either, so both X4 records fall back to 0000 with an
  // empty name.
  EXPECT_EQ(Content(kOut, L"X4.txt"),
            Lines({L"  1,   0.50,       ,0000,", L"  2,   2.00,       ,0000,"}));
}

// The KONNYU.TXT check comes before any copying. The run stops with one message naming the table.
TEST_F(SoilDescriptionRunTest, AMissingKonnyuTableStopsTheRunBeforeAnyFileIsCopied) {
  fs_.DeleteFile(std::wstring(kPatdat) + L"KONNYU.TXT");
  EXPECT_EQ(RunConversion(fs_, StartupSettings{kPatdat}, prompter_.Request(), prompter_).outcome, RunOutcome::kFailed);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            L"変換中にエラーが発生しました。\nD:\\PATDAT\\KONNYU.TXT\nファイルがありません。");
  // PathsUnder includes the folder's own path, so a destination without files yields exactly kOut.
  EXPECT_EQ(PathsUnder(kOut), std::vector<std::wstring>{kOut}) << "a file was copied";
}

TEST_F(SoilDescriptionRunTest, AnN4FieldThatIsNoNumberStopsTheRunNamingTheRecord) {
  // Record 2's code becomes 砂, which is no number. The N4 rework fails on it, and the message
  // counts records from 1.
  Put(kSource, L"D12.TXT", L"1,,0.50,4\r\n2,2.00,,砂\r\n");
  EXPECT_EQ(RunConversion(fs_, StartupSettings{kPatdat}, prompter_.Request(), prompter_).outcome, RunOutcome::kFailed);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            L"変換中にエラーが発生しました。\nD:\\OUT\\B-1\\N4.TXT\n"
            L"2 件目のデータが数値ではありません。");
  EXPECT_FALSE(Content(kOut, L"X1.txt"));  // the test records were never reached
}

}  // namespace
}  // namespace mobu::soil_description_run_test
