// The report a run fills as it goes: what it showed, the files of the
// destination it made or changed and how, the steps it skipped, the records
// it added to the shared tables.
#include "common/run_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "platform/text_output.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"

namespace mobu::run_report_test {
namespace {

using test::Lines;

constexpr wchar_t kOut[] = L"D:\\DATA\\B-1\\";
const std::wstring kQuestion = L"ﾌｫﾙﾀﾞがありません。新規作成しますか？";

class RunReportTest : public ::testing::Test {
 protected:
  RunReportTest() : fs_(L"D") {
    // One layer whose description neither soil list holds, a G10.TXT that
    // keeps it, N4 and N7 records to rework.
    fs_.PutFile(L"D:\\GANBAN\\D10A.TXT", Lines({L"1,1.20,,,,,,,2,10,600,,,,,,,,,"}));
    fs_.PutFile(L"D:\\GANBAN\\G10.TXT", Lines({L"1,90.00,300,"}));
    fs_.PutFile(L"D:\\GANBAN\\D12.TXT", Lines({L"1,3.45,,5"}));
    fs_.PutFile(L"D:\\GANBAN\\G50.TXT", Lines({L"1,AB,10,1.5,2.25,X,Y"}));
    fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT", Lines({L"3,SAND,,,0,0"}));
    fs_.PutFile(L"D:\\PATDAT\\KISHITU.TXT", Lines({L"0300,砂,    ,    ,    ,0000"}));
    fs_.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
    fs_.PutFolder(L"D:\\DATA");
    prompter_.source_text = L"d:\\ganban ";
    prompter_.destination_text = L"D:\\DATA\\B-1";
  }

  RunOutcome Run() {
    return RunConversion(fs_, StartupSettings{L"D:\\PATDAT\\"}, prompter_.Request(), prompter_, &report_).outcome;
  }

  std::map<std::wstring, FileHow> Hows() const {
    std::map<std::wstring, FileHow> hows;
    for (const auto& file : report_.files()) hows[file.name] = file.how;
    return hows;
  }

  test::MemoryFileSystem fs_;
  test::RecordingPrompter prompter_;
  RunReport report_;
};

TEST_F(RunReportTest, ACompletedRunTellsEveryFileItMadeOrChangedAndHow) {
  prompter_.answers = {Answer::kYes};
  ASSERT_EQ(Run(), RunOutcome::kCompleted);
  EXPECT_EQ(report_.outcome, RunOutcome::kCompleted);
  EXPECT_EQ(report_.source, L"d:\\ganban\\");  // as checked: trimmed, "\" added
  EXPECT_EQ(report_.destination, L"D:\\DATA\\B-1\\");
  EXPECT_EQ(report_.messages, std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(report_.answers, (std::map<std::size_t, Answer>{{0, Answer::kYes}}));
  EXPECT_EQ(report_.StopReason(), L"");  // a completed run: the question did not stop it

  auto hows = Hows();
  const std::map<std::wstring, FileHow> expected = {
      {L"D10A.TXT", FileHow::kCopied},   {L"G10.TXT", FileHow::kCopied},
      {L"N4.TXT", FileHow::kReworked},   {L"N7.TXT", FileHow::kReworked},
      {L"CNT.TXT", FileHow::kWritten},   {L"D10B.TXT", FileHow::kWritten},
      {L"X1.txt", FileHow::kWritten},    {L"X4.txt", FileHow::kWritten},
      {L"titl01.txt", FileHow::kWritten}, {L"titl02.txt", FileHow::kWritten},
  };
  for (const auto& [name, how] : expected) {
    ASSERT_TRUE(hows.count(name)) << ToUtf8(name);
    EXPECT_EQ(hows[name], how) << ToUtf8(name);
  }
  // Renamed away, or made and removed again within the run.
  for (const wchar_t* gone : {L"D12.TXT", L"G50.TXT", L"N7_WK.TXT", L"N4_WK.TXT", L"G31.TXT"}) {
    EXPECT_FALSE(hows.count(gone)) << ToUtf8(gone);
  }
  // Every file of the destination is told, with its size as the run left it.
  std::set<std::wstring> in_destination;
  for (const auto& path : fs_.AllPaths()) {
    if (path.rfind(kOut, 0) == 0 && path.back() != L'\\') in_destination.insert(path.substr(std::size(kOut) - 1));
  }
  std::set<std::wstring> told;
  for (const auto& file : report_.files()) {
    told.insert(file.name);
    EXPECT_EQ(file.bytes, fs_.Content(kOut + file.name).value_or("(missing)").size()) << ToUtf8(file.name);
  }
  EXPECT_EQ(told, in_destination);

  // No N11.TXT, N3.TXT, G30.TXT, D40.txt or G40.txt: their steps were skipped.
  auto skipped = [&](const std::wstring& output, const std::wstring& source) {
    return std::any_of(report_.skipped.begin(), report_.skipped.end(), [&](const SkippedStep& step) {
      return step.output == output && step.source == source;
    });
  };
  EXPECT_TRUE(skipped(L"X11.txt", L"N11.TXT"));
  EXPECT_TRUE(skipped(L"X3.txt", L"N3.TXT"));
  EXPECT_TRUE(skipped(L"R30.txt", L"G30.TXT"));
  EXPECT_TRUE(skipped(L"X6.txt", L"D40.txt,G40.txt"));
  EXPECT_FALSE(skipped(L"X4.txt", L"N4.TXT"));

  // The new description, added to both lists under its new code.
  const std::vector<std::wstring> added_texts = [&] {
    std::vector<std::wstring> texts;
    for (const auto& record : report_.added) texts.push_back(record.table + L" " + record.code + L" " + record.name);
    return texts;
  }();
  EXPECT_EQ(added_texts, (std::vector<std::wstring>{L"XKISHITU.TXT 1000 礫混り砂質粘性土",
                                                     L"KISHITU.TXT 1000 礫混り砂質粘性土"}));
}

TEST_F(RunReportTest, ARefusedOrFailedRunTellsItsMessagesAndWhatItDidUpToThen) {
  // Refused: the question answered No. Nothing made.
  EXPECT_EQ(Run(), RunOutcome::kRefused);
  EXPECT_EQ(report_.outcome, RunOutcome::kRefused);
  EXPECT_EQ(report_.messages, std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(report_.answers, (std::map<std::size_t, Answer>{{0, Answer::kNo}}));
  EXPECT_EQ(report_.StopReason(), kQuestion);
  EXPECT_TRUE(report_.files().empty());

  // Failed: N4.TXT's record cut short stops the run at the N4 rework.
  fs_.PutFile(L"D:\\GANBAN\\D12.TXT", "1,3.45,");
  report_ = RunReport{};
  prompter_.answers = {Answer::kYes};
  EXPECT_EQ(Run(), RunOutcome::kFailed);
  EXPECT_EQ(report_.outcome, RunOutcome::kFailed);
  ASSERT_EQ(report_.messages.size(), 2u);
  EXPECT_EQ(report_.messages[1],
            L"変換中にエラーが発生しました。\nD:\\DATA\\B-1\\N4.TXT\n1 件目のデータが足りません。");
  EXPECT_EQ(report_.answers, (std::map<std::size_t, Answer>{{0, Answer::kYes}, {1, Answer::kOk}}));
  EXPECT_EQ(report_.StopReason(),
            L"変換中にエラーが発生しました。 D:\\DATA\\B-1\\N4.TXT 1 件目のデータが足りません。");
  auto hows = Hows();
  EXPECT_EQ(hows[L"N4.TXT"], FileHow::kRenamed);  // renamed, never reworked
  EXPECT_EQ(hows[L"N7.TXT"], FileHow::kReworked);
  EXPECT_FALSE(hows.count(L"X1.txt"));            // a later step
  EXPECT_TRUE(report_.added.empty());
}


// Each line written with bytes that form no character is told once, with
// the first of them, however the line was written.
TEST(ReportingFileSystemTest, LinesCarryingBytesThatAreNotShiftJisAreTold) {
  test::MemoryFileSystem disk(L"D");
  disk.PutFolder(L"D:\\OUT");
  RunReport report;
  ReportingFileSystem fs(disk, report);
  fs.SetDestination(L"D:\\OUT\\");
  const std::wstring bad = DecodeCp932("\x85\x86");
  TextOutput output = TextOutput::Create(fs, L"D:\\OUT\\A.TXT");
  output.WriteLine(L"ok");
  output.Write(L"a");
  output.Write(bad);
  output.WriteLine(bad);
  output.WriteLine(L"あ");
  output.WriteLine(L"x" + DecodeCp932("\x81"));
  output.Close();
  std::vector<std::pair<long, bool>> told;
  for (const auto& finding : report.findings) {
    told.push_back({finding.record, finding.text.find(finding.record == 2 ? L"0x85" : L"0x81") !=
                                        std::wstring::npos});
  }
  EXPECT_EQ(told, (std::vector<std::pair<long, bool>>{{2, true}, {4, true}}));
  EXPECT_EQ(disk.Content(L"D:\\OUT\\A.TXT"), "ok\r\na\x85\x86\x85\x86\r\n\x82\xA0\r\nx\x81\r\n");
}

}  // namespace
}  // namespace mobu::run_report_test
