// Each kind of place where a run cuts, replaces or leaves out information
// without stopping is told to the report where it happens: the file, the
// record or line, the field, and a sentence saying what was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/run_report.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"

namespace mobu::findings_test {
namespace {

using test::Lines;

constexpr wchar_t kSource[] = L"D:\\GANBAN\\";

// Fifteen property texts numbered from 1, as the layer table builder reads them.
std::vector<std::wstring> PropertyTexts() {
  std::vector<std::wstring> lines;
  for (int p = 1; p <= 15; ++p) lines.push_back(std::to_wstring(p) + L",p" + std::to_wstring(p));
  return lines;
}

struct Expected {
  Severity severity;
  std::wstring file;
  long record;
  std::optional<int> field;
  std::wstring words;  // a part of the sentence
};

class FindingsTest : public ::testing::Test {
 protected:
  FindingsTest() : fs_(L"CD") {
    Put(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini", {L"[PATDAT]", L"D:\\PATDAT\\LTABLE\\"});
    fs_.PutFolder(L"C:\\MOBU");
    fs_.PutFolder(L"D:\\DATA");
    Put(L"D:\\PATDAT\\KONNYU.TXT", {L"3,SAND,,,0,0"});
    Put(L"D:\\PATDAT\\KISHITU.TXT", {L"0300,砂,    ,    ,    ,0000"});
    Put(L"D:\\PATDAT\\XKISHITU.TXT", {});
    Put(L"D:\\PATDAT\\L23.txt", {L"1,砂,a,b"});
    Put(L"D:\\PATDAT\\L100.txt", {L"1,x"});
    Put(L"D:\\PATDAT\\LTABLE\\L9.txt", PropertyTexts());
    Put(L"D:\\PATDAT\\LTABLE\\L22.txt", PropertyTexts());
    Put(L"D:\\PATDAT\\LTABLE\\L8.txt", {L"5,シルト,x"});
    Put(L"D:\\PATDAT\\L4.txt", {L"1,礫"});
    Put(L"D:\\PATDAT\\L14.txt", {L"3,硬い"});
    Put(std::wstring(kSource) + L"G10.TXT", {L"1,90.00,300,"});
    prompter_.source_text = L"D:\\GANBAN";
    prompter_.destination_text = L"D:\\DATA\\K1";  // two characters: no cut in CNT.TXT
    prompter_.answers = {Answer::kYes};
  }

  void Put(const std::wstring& path, const std::vector<std::wstring>& lines) {
    fs_.PutFile(path, Lines(lines));
  }
  void PutSource(const std::wstring& name, const std::vector<std::wstring>& lines) {
    Put(kSource + name, lines);
  }

  // Converts and gives the findings of the report.
  std::vector<Finding> Findings() {
    RunReport report;
    EXPECT_EQ(RunConversion(fs_, StartupSettings{L"D:\\PATDAT\\"}, prompter_.Request(), prompter_, &report).outcome,
              RunOutcome::kCompleted)
        << (prompter_.messages.empty() ? "" : ToUtf8(prompter_.messages.back().text));
    return report.findings;
  }

  void ExpectFindings(const std::vector<Expected>& expected) {
    auto findings = Findings();
    std::string all;
    for (const auto& found : findings) all += ToUtf8(found.file + L" " + found.text) + "\n";
    ASSERT_EQ(findings.size(), expected.size()) << all;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Finding& found = findings[i];
      const Expected& wanted = expected[i];
      const std::string what = ToUtf8(found.file + L" " + found.text);
      EXPECT_EQ(found.severity, wanted.severity) << what;
      EXPECT_EQ(found.file, wanted.file) << what;
      EXPECT_EQ(found.record, wanted.record) << what;
      EXPECT_EQ(found.field, wanted.field) << what;
      EXPECT_NE(found.text.find(wanted.words), std::wstring::npos) << what;
    }
  }

  void RemovePatdatIni() {
    if (fs_.Content(kPatdatIni)) fs_.DeleteFile(kPatdatIni);
  }

  const std::wstring kPatdatIni = L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini";
  test::MemoryFileSystem fs_;
  test::RecordingPrompter prompter_;
};

TEST_F(FindingsTest, ASoilDescriptionWithoutACodeGetsANewOne) {
  PutSource(L"D10A.TXT", {L"1,1.20,,,,,,,0,0,300,,,,,,,,,", L"2,2.00,,,,,,,2,10,600,,,,,,,,,"});
  ExpectFindings({{Severity::kInfo, L"X1.txt", 2, 3, L"礫混り砂質粘性土」は土質一覧になかった"}});
}

TEST_F(FindingsTest, D10ARecordsFromTheFirstG10DepthOnAreReplaced) {
  PutSource(L"D10A.TXT", {L"1,1.20,,,,,,,0,0,300,,,,,,,,,", L"2,95.00,,,,,,,0,0,300,,,,,,,,,"});
  ExpectFindings({{Severity::kWarning, L"D10A.TXT", 2, 2, L"90.00 以深は G10.TXT"}});
}

TEST_F(FindingsTest, ALayerPropertyFileInTheOlderLayoutIsUpgraded) {
  PutSource(L"G32.TXT", {L"1,1.00,3"});
  ExpectFindings({{Severity::kInfo, L"G32.TXT", 1, std::nullopt, L"旧形式"}});
}

// A re-conversion into a folder that still holds an earlier conversion's
// files: what a step reads there without this run having written it is
// converted as it is, with a warning, once a file; what the run copied or
// renamed this time is no finding.
TEST_F(FindingsTest, AnInputLeftByAnEarlierConversionIsConvertedWithAWarning) {
  Put(L"D:\\DATA\\K1\\N12.TXT", {L"1,2.00,old remark"});
  Put(L"D:\\DATA\\K1\\N8.TXT", {L"1,2.00,old"});
  PutSource(L"D70.TXT", {L"1,3.00,new"});  // renamed to N8.TXT this time
  ExpectFindings({{Severity::kWarning, L"N12.TXT", 1, std::nullopt, L"変換の前からこのフォルダにあった"}});
  EXPECT_EQ(fs_.Content(L"D:\\DATA\\K1\\X12.TXT"), Lines({L"  1,   2.00,\"old remark\""}));
}

TEST_F(FindingsTest, ACompanionWithFewerRecordsLeavesTheLaterValuesEmpty) {
  PutSource(L"D20.TXT", {L"1,1.00,01,01", L"2,2.00,01,01", L"3,3.00,01,01"});  // N3.TXT
  PutSource(L"N3_1.txt", {L"1,1.00,a"});
  PutSource(L"G41.TXT", {L"1,1.00,1,2,3", L"2,2.00,1,2,3"});
  PutSource(L"G41A.txt", {L"1,1.00,4,5,6,7", L"2,2.00,4"});  // the second cut short
  PutSource(L"G41B.txt", {L"1,1.00,8,9", L"2,2.00,8,9"});
  ExpectFindings({{Severity::kWarning, L"X3.txt", 2, std::nullopt, L"N3_1.txt のレコードが本体より少ない"},
                  {Severity::kWarning, L"R41.txt", 2, std::nullopt, L"G41A.txt のレコードが途中で切れている"}});
}

TEST_F(FindingsTest, ALayerRecordOutOfDepthOrderAndTheRecordsAfterItLeaveX6) {
  PutSource(L"D40.txt", {L"1,粘土,1,3.0,2.5,12,3,1", L"2,粘土,1,1.0,2.5,12,3,1",
                         L"3,粘土,1,5.0,2.5,12,3,1"});
  ExpectFindings({{Severity::kWarning, L"D40.txt", 2, std::nullopt, L"深度 1.00 のレコード"},
                  {Severity::kWarning, L"D40.txt", 3, std::nullopt, L"深度 5.00 のレコード"}});
}

TEST_F(FindingsTest, ASoilTypeCodeWithoutANameLeavesItsNameEmpty) {
  PutSource(L"D12.TXT", {L"1,1.00,,7", L"2,2.00,,"});  // an empty code is no code
  ExpectFindings({{Severity::kWarning, L"X4.txt", 1, 5, L"コード 007 は D12A.TXT"}});
}

TEST_F(FindingsTest, TitleLinesBeyondThoseUsedAreNotConverted) {
  std::vector<std::wstring> title2(17, L"x");
  PutSource(L"TITL2.TXT", title2);
  ExpectFindings({{Severity::kWarning, L"TITL2.TXT", 16, std::nullopt, L"15 行までしか使われない"}});
}

TEST_F(FindingsTest, TextsCutToTheirColumnsAreTold) {
  // A blow count of 12345 in a column of 3, and a depth longer than 7.
  PutSource(L"D30.TXT", {L"1,1.15,12345,30,,,,,,", L"2,12345.678,10,30,,,,,,"});  // N5.TXT
  ExpectFindings({{Severity::kWarning, L"X5.txt", 1, 3, L"「12345」は 3 文字の欄に収まらないため、「345」"},
                  {Severity::kWarning, L"X5.txt", 1, 4, L"「 12345」は 3 文字の欄"},
                  {Severity::kWarning, L"X5.txt", 2, 2, L"「12345.678」は 7 文字の欄に収まらないため、「345.678」"}});
}

TEST_F(FindingsTest, TextsCutToTheirByteColumnsInN7AreTold) {
  Put(L"D:\\PATDAT\\LTABLE\\L8.txt", {L"1,礫,x"});  // the class of the reworked code
  PutSource(L"G50.TXT", {L"1,砂礫粘土,11,0.00,1.00,褐色,湿潤 "});  // N7.TXT; a trailing blank is no text
  ExpectFindings({{Severity::kWarning, L"N7.TXT", 1, 2,
                   L"「砂礫粘土」は 6 バイトの欄に収まらないため、「砂礫粘」"}});
}

TEST_F(FindingsTest, NumbersCutToTheColumnsOfTheTablesAreTold) {
  PutSource(L"D40.txt", {L"1,B1,1,1.00,0.5,1234,3,1"});  // field 6 in a column of 3
  PutSource(L"D60.TXT", {L"1,12345.67,abc"});            // N12.TXT: a depth in 7
  ExpectFindings({{Severity::kWarning, L"X12.TXT", 1, 2, L"「12345.67」は 7 文字の欄に収まらないため、「2345.67」"},
                  {Severity::kWarning, L"X6.txt", 1, 7, L"「 1234」は 3 文字の欄に収まらないため、「234」"}});
}

TEST_F(FindingsTest, CodesWithoutAnEntryInTheirTableLeaveTheirNamesEmpty) {
  Put(L"D:\\PATDAT\\l10.txt", {L"100,岩"});
  Put(L"D:\\PATDAT\\L18b.txt", {L"1,砂"});
  PutSource(L"G90.TXT", {L"1,1.00,120,x"});           // N11.TXT: 100 named, 120 not
  PutSource(L"D20.TXT", {L"1,1.00,01090,"});          // N3.TXT: 01 named, 09 not, 0 no code
  PutSource(L"G32.TXT", {L"1,1.00,3,4"});             // L14.txt names 3, not 4
  PutSource(L"G72.TXT", {L"1,1.00,1,2,5,x"});         // L18b.txt has no 5
  PutSource(L"D40.txt", {L"1,B1,2,1.00,0.5,12,3,1"});  // L23.txt has no 2
  PutSource(L"G50.TXT", {L"1,Bk,11,0.00,1.00,褐色,湿潤"});  // N7.TXT: reworked to 1, not in L8.txt
  ExpectFindings({{Severity::kWarning, L"X11.txt", 1, 4, L"コード「120」は l10.txt にない"},
                  {Severity::kWarning, L"X3.txt", 1, 4, L"コード「09」は L4.txt にない"},
                  {Severity::kWarning, L"R32.txt", 1, 6, L"コード「4」は L14.txt にない"},
                  {Severity::kWarning, L"R72.txt", 1, 7, L"コード「5」は L18b.txt にない"},
                  {Severity::kWarning, L"X6.txt", 1, 4, L"コード「2」は L23.txt にない"},
                  {Severity::kWarning, L"X7.txt", 1, std::nullopt,
                   L"区分コード 1 は L8.txt にないため、このレコードの区分とその値「褐色」「湿潤」は書かれていません。"}});
}

TEST_F(FindingsTest, PackedCodeFieldsAreCutToSixCharacters) {
  PutSource(L"D20.TXT", {L"1,1.00,01010101,"});  // N3.TXT
  ExpectFindings({{Severity::kWarning, L"X3.txt", 1, 3, L"「01010101」は 6 文字の欄に収まらないため、「010101」"}});
}

TEST_F(FindingsTest, TitleFilesTellWhatTheyCutReplaceOrLeaveOut) {
  std::vector<std::wstring> title1(28);
  title1[8 - 1] = L"八";         // a line no target file shows
  title1[9 - 1] = L"123456";     // in a column of 4
  title1[15 - 1] = L"1";         // the L1.txt code: a name of more than 8 bytes
  title1[17 - 1] = L"2";         // the L3.txt code: no L3.txt
  title1[26 - 1] = L"4";         // the L2.txt code: not in L2.txt, so it stays
  PutSource(L"TITL1.TXT", title1);
  Put(L"D:\\PATDAT\\L1.txt", {L"1,とても長い名前"});
  Put(L"D:\\PATDAT\\L2.txt", {L"1,a"});
  ExpectFindings({{Severity::kWarning, L"TITL1.TXT", 8, std::nullopt, L"8 行目「八」は、変換先のどのファイルにも書かれません"},
                  {Severity::kWarning, L"titl02.txt", 18, std::nullopt, L"「とても長い名前」は 8 バイトの欄に収まらないため、「とても長」"},
                  {Severity::kInfo, L"titl02.txt", 32, std::nullopt, L"コード「4」は L2.txt にないため、名前の代わりにコードをそのまま"},
                  {Severity::kWarning, L"titl02.txt", 22, std::nullopt, L"L3.txt がない（または空の）ため、コード「2」の名前は空です"},
                  {Severity::kWarning, L"titl01.txt", 4, std::nullopt, L"「123456」は 4 文字の欄に収まらないため、「3456」"}});
}

TEST_F(FindingsTest, ATitleTableWhoseCodesReachedTheLastGivesANewNameNoCode) {
  std::vector<std::wstring> title1(26);
  title1[26 - 1] = L"5";
  PutSource(L"TITL1.TXT", title1);
  Put(L"D:\\PATDAT\\L2.txt", {L"99,a"});
  ExpectFindings({{Severity::kInfo, L"titl02.txt", 32, std::nullopt, L"コード「5」は L2.txt にない"},
                  {Severity::kWarning, L"titl02.txt", 31, std::nullopt, L"L2.txt のコードは 99 までのため、「5」は追加されず"}});
}

TEST_F(FindingsTest, TheCountFileTellsWhatItCutsAndReplaces) {
  prompter_.destination_text = L"D:\\DATA\\SITE1";
  PutSource(L"CNT.TXT", {L"a", L"b", L"c", L"d", L"25"});  // no sixth value
  ExpectFindings({{Severity::kWarning, L"CNT.TXT", 6, std::nullopt, L"値が 5 個しかない"},
                  {Severity::kWarning, L"CNT.TXT", 5, std::nullopt, L"「25」は 20 を超えるため、「2」に置き換えました"},
                  {Severity::kWarning, L"CNT.TXT", 1, std::nullopt, L"「SITE1」は 2 文字の欄に収まらないため、「SI」"}});
}

TEST_F(FindingsTest, BytesThatAreNotShiftJisAreToldWhereTheyAreWritten) {
  // 0x85 starts no character; the run carries it through unchanged.
  fs_.PutFile(std::wstring(kSource) + L"G90.TXT", "1,1.00,5,a\x85z\r\n");             // N11.TXT
  fs_.PutFile(std::wstring(kSource) + L"G50.TXT", "1,B\x85,11,0.00,1.00,x,y\r\n");    // N7.TXT
  Put(L"D:\\PATDAT\\LTABLE\\L8.txt", {L"1,礫,x"});
  Put(L"D:\\PATDAT\\l10.txt", {L"5,岩"});
  // N7.TXT is written as its work file first: the finding follows the name.
  ExpectFindings({{Severity::kInfo, L"N7.TXT", 1, std::nullopt, L"バイト（0x85）"},
                  {Severity::kInfo, L"X11.txt", 1, std::nullopt, L"バイト（0x85）"},
                  {Severity::kInfo, L"X7.txt", 1, std::nullopt, L"変換元のまま書き写しました"}});
}

TEST_F(FindingsTest, AKindThatRepeatsOnEveryLineIsListedTenTimesThenSummedUp) {
  std::vector<std::wstring> records;
  for (int i = 1; i <= 25; ++i) records.push_back(std::to_wstring(i) + L",1.00,1234,30,,,,,,");
  PutSource(L"D30.TXT", records);  // N5.TXT: every blow count cut to 3
  auto findings = Findings();
  std::vector<long> lines;
  for (const auto& finding : findings) {
    if (finding.file == L"X5.txt" && finding.field == 3) lines.push_back(finding.record);
  }
  // Lines 1 to 10 one by one, then one finding for lines 11 to 25.
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  ASSERT_FALSE(findings.empty());
  EXPECT_NE(findings.back().text.find(L"ほかに 15 行（11 行目から 25 行目まで）"), std::wstring::npos)
      << ToUtf8(findings.back().text);
}

TEST_F(FindingsTest, LineNumbersPast999KeepTheirLastThreeDigits) {
  std::vector<std::wstring> records;
  for (int i = 1; i <= 1001; ++i) records.push_back(std::to_wstring(i) + L",1.00,01");
  PutSource(L"N13.TXT", records);
  ExpectFindings({{Severity::kWarning, L"R13.txt", 1000, 1, L"1000 は 000"}});
}


// Without a folder for the layer tables in Patdat.ini, X6.txt and X7.txt are
// not written; the run still completes, and says so: a skipped step with the
// setting and its reason, a warning with what to do, and a line for the user.
TEST_F(FindingsTest, AnOutputLeftOutForWantOfPatdatIniIsTold) {
  const std::wstring advice =
      L"Windows のシステムフォルダにある Patdat.ini の 2 行目に、L8.txt、L9.txt、L22.txt "
      L"のあるフォルダを書いてから、変換し直してください。";
  struct Case {
    const char* what;
    std::optional<std::vector<std::wstring>> patdat_ini;  // none: no file
    std::wstring reason;
  };
  const Case cases[] = {
      {"no Patdat.ini", std::nullopt, L"Patdat.ini がありません"},
      {"an empty Patdat.ini", std::vector<std::wstring>{}, L"Patdat.ini がありません"},
      {"a Patdat.ini of one line", std::vector<std::wstring>{L"[PATDAT]"},
       L"Patdat.ini の 2 行目にフォルダが書かれていません"},
      {"a blank second line", std::vector<std::wstring>{L"[PATDAT]", L"   "},
       L"Patdat.ini の 2 行目にフォルダが書かれていません"},
  };
  PutSource(L"D40.txt", {L"1,粘土,1,1.0,2.5,12,3,1"});
  PutSource(L"G50.TXT", {L"1,AB,10,1.5,2.25,X,Y"});
  int destination = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemovePatdatIni();
    if (c.patdat_ini) Put(kPatdatIni, *c.patdat_ini);
    // A new destination for each: nothing there from the run before.
    const std::wstring folder = L"D:\\DATA\\K" + std::to_wstring(++destination);
    prompter_ = test::RecordingPrompter();
    prompter_.source_text = L"D:\\GANBAN";
    prompter_.destination_text = folder;
    prompter_.answers = {Answer::kYes};
    RunReport report;
    ASSERT_EQ(RunConversion(fs_, StartupSettings{L"D:\\PATDAT\\"}, prompter_.Request(), prompter_, &report).outcome,
              RunOutcome::kCompleted);
    EXPECT_FALSE(fs_.Content(folder + L"\\X6.txt"));
    EXPECT_FALSE(fs_.Content(folder + L"\\X7.txt"));
    const std::wstring x6 = L"X6.txt は作りませんでした（" + c.reason + L"）。";
    const std::wstring x7 = L"X7.txt は作りませんでした（" + c.reason + L"）。";
    EXPECT_EQ(prompter_.left_out, (std::vector<std::wstring>{x6, x7}));
    std::vector<std::tuple<std::wstring, std::wstring, std::optional<std::wstring>>> skipped;
    for (const auto& step : report.skipped) skipped.emplace_back(step.output, step.source, step.reason);
    EXPECT_NE(std::find(skipped.begin(), skipped.end(),
                        std::make_tuple(std::wstring(L"X6.txt"), std::wstring(L"Patdat.ini"),
                                        std::optional<std::wstring>(c.reason))),
              skipped.end());
    EXPECT_NE(std::find(skipped.begin(), skipped.end(),
                        std::make_tuple(std::wstring(L"X7.txt"), std::wstring(L"Patdat.ini"),
                                        std::optional<std::wstring>(c.reason))),
              skipped.end());
    ASSERT_EQ(report.findings.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const Finding& found = report.findings[i];
      EXPECT_EQ(found.severity, Severity::kWarning);
      EXPECT_EQ(found.file, L"Patdat.ini");
      EXPECT_EQ(found.record, 1);
      EXPECT_EQ(found.field, std::nullopt);
      EXPECT_EQ(found.text, (i == 0 ? x6 : x7) + advice) << ToUtf8(found.text);
    }
  }
}

// A step left out for want of its source is no finding and gives no line:
// without layer files and N7.TXT, a missing Patdat.ini is never read.
TEST_F(FindingsTest, AMissingPatdatIniIsNotToldWhereNoStepNeedsIt) {
  RemovePatdatIni();
  ExpectFindings({});
  EXPECT_TRUE(prompter_.left_out.empty());
}

// A finding in a copy that the run renamed names the source file the
// engineer mends, before the line of the copy; the JSON's file stays the
// file the run wrote.
TEST_F(FindingsTest, AFindingInARenamedCopyNamesItsSourceFile) {
  const std::wstring cut = L"「埋土盛土」は 6 バイトの欄に収まらないため、「埋土盛」だけを書きました。";
  const struct {
    const wchar_t* source_name;
    std::wstring text;
  } cases[] = {
      {L"G50.TXT", L"G50.TXT（N7.TXT の 2 行目）：" + cut},
      {L"N7.TXT", cut},  // the source's own N7.TXT: no other name to give
  };
  int destination = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.source_name));
    if (fs_.Content(kSource + std::wstring(L"G50.TXT"))) fs_.DeleteFile(kSource + std::wstring(L"G50.TXT"));
    // Class 5 is in L8.txt: X7.txt finds nothing to tell.
    PutSource(c.source_name, {L"1,AB,5,1.5,2.25,X,Y", L"2,埋土盛土,5,2.25,3.00,X,Y"});
    prompter_.destination_text = L"D:\\DATA\\R" + std::to_wstring(++destination);
    prompter_.answers = {Answer::kYes};
    auto findings = Findings();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, L"N7.TXT");
    EXPECT_EQ(findings[0].record, 2);
    EXPECT_EQ(findings[0].field, 2);
    EXPECT_EQ(findings[0].text, c.text) << ToUtf8(findings[0].text);
  }
}

}  // namespace
}  // namespace mobu::findings_test
