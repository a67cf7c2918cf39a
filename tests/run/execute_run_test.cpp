/*
 * RunConversion takes a file system, startup settings, a request and a prompter, and returns a
 * RunResult whose outcome is completed, failed or refused. It checks the typed paths first, and
 * any refusal shows its messages, begins no step and leaves every path as it was. It then asks
 * once before making a missing destination, refuses a destination another run holds, and copies
 * and renames the source's files. The first failed step stops the run with one exclamation box
 * titled with the program's name, naming the file concerned or else the destination.
 * RecordingPrompter supplies the typed texts and answers and records every message and step.
 */
#include "run/execute_run.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>

#include "faulty_file_system.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"

namespace mobu {
namespace {

const std::wstring kBadPath = L"指定されたパスは正しくありません。";
const std::wstring kCreate = L"ﾌｫﾙﾀﾞがありません。新規作成しますか？";

// An OK box with an exclamation icon; its title is the path being checked, or the program's name
// once a step has failed.
RunMessage Exclamation(const std::wstring& text, const std::wstring& title) {
  return {text, title, MessageButtons::kOk, MessageIcon::kExclamation};
}

// The folder given here holds the code tables the run reads, so it may not be a destination.
const StartupSettings kSettings{L"D:\\PATDAT\\"};

// A Yes/No question shown when the destination folder does not exist.
const RunMessage kQuestion{kCreate, L"StravoTR Mobu", MessageButtons::kYesNo,
                             MessageIcon::kQuestion};

class ExecuteRunTest : public ::testing::Test {
 protected:
  // The fixture has drives C, D and E; D:\DATA exists but D:\DATA\B-1 does not, so a default run
  // asks kQuestion.
  ExecuteRunTest() : fs_(L"CDE") {
    fs_.PutFile(L"D:\\GANBAN\\G10.TXT", "1,2.5,300,600\r\n");
    fs_.PutFolder(L"D:\\DATA");
    fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs_.PutFile(L"D:\\PATDAT\\KISHITU.TXT", "");
    fs_.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
    prompter_.source_text = L"D:\\GANBAN";
    prompter_.destination_text = L"D:\\DATA\\B-1";
  }

  // Gives only the outcome; the tests read messages and steps from prompter_.
  RunOutcome Run() { return RunConversion(fs_, kSettings, prompter_.Request(), prompter_).outcome; }

  test::MemoryFileSystem fs_;
  test::RecordingPrompter prompter_;
};

// Each case is run on the shared file system, and AllPaths is compared before and after to prove a
// refusal writes nothing.
TEST_F(ExecuteRunTest, ChecksRefuseWithTheirMessagesAndTouchNothing) {
  // A boring of an archive, whose base folder holds the soil code tables.
  fs_.PutFile(L"D:\\ARCHIVE\\SITE01\\B-001\\GANBAN\\G10.TXT", "1,2.5,300,600\r\n");
  fs_.PutFile(L"D:\\ARCHIVE\\SITE01\\B-001\\G10A.TXT", "1,SAND\r\n");
  fs_.PutFolder(L"C:\\WINDOWS\\SYSTEM32");
  const std::wstring boring = L"D:\\ARCHIVE\\SITE01\\B-001\\GANBAN";
  const std::wstring read_folder = L"変換先に、変換で読み込むファイルのあるフォルダは指定できません。\n";
  const struct {
    const wchar_t* source;
    const wchar_t* destination;
    std::vector<RunMessage> messages;
    // Only the first three cases, where the path itself is bad, point back at the box to fix.
    std::optional<PathBox> refused_box;
  } cases[] = {
      {L"Q:\\GANBAN", L"D:\\DATA\\B-1", {Exclamation(kBadPath, L"Q:\\GANBAN")}, PathBox::kSource},
      {L"D:\\GANBAN", L"D:\\DATA\\\\B-1",
       {Exclamation(kBadPath, L"D:\\DATA\\\\B-1\\")}, PathBox::kDestination},
      {L"", L"D:\\DATA\\B-1",
       {{L"規定値のドライブ名が正しくありません。ドライブ名は１文字のアルファベットと \":\" "
         L"でなければいけません。  例 \"C:\", \"D:\"...",
         L"StravoTR Mobu", MessageButtons::kOk, MessageIcon::kInformation},
        Exclamation(kBadPath, L"")},
       PathBox::kSource},
      {L"D:\\GANBAN", L"D:\\DATA\\B-1\\",
       {Exclamation(L"最後のﾌｫﾙﾀﾞに「￥」は要りません。", L"D:\\GANBAN\\")}, std::nullopt},
      {L"D:\\DATA", L"D:\\DATA\\B-1", {Exclamation(L"データがありません。", L"D:\\DATA\\")}, std::nullopt},
      {L"D:\\GANBAN", L"d:\\ganban",
       {Exclamation(L"変換元と変換先に同じフォルダは指定できません。", L"D:\\GANBAN\\")}, std::nullopt},
      // A destination whose files the run reads, however it is spelled.
      {boring.c_str(), L"d:\\archive\\site01\\b-001",
       {Exclamation(read_folder + L"D:\\ARCHIVE\\SITE01\\B-001\\", boring + L"\\")}, std::nullopt},
      {boring.c_str(), L"D:\\ARCHIVE\\SITE01\\B-001\\GANBAN\\..",
       {Exclamation(read_folder + L"D:\\ARCHIVE\\SITE01\\B-001\\", boring + L"\\")}, std::nullopt},
      {L"D:\\GANBAN", L"D:\\patdat", {Exclamation(read_folder + L"D:\\PATDAT\\", L"D:\\GANBAN\\")}, std::nullopt},
      {L"D:\\GANBAN", L"C:\\Windows\\System32",
       {Exclamation(read_folder + L"C:\\WINDOWS\\SYSTEM32", L"D:\\GANBAN\\")}, std::nullopt},
  };
  for (const auto& c : cases) {
    test::RecordingPrompter prompter;
    prompter.source_text = c.source;
    prompter.destination_text = c.destination;
    // The snapshot is taken per case, so any write made by a refusal would show.
    auto before = fs_.AllPaths();
    const RunResult result = RunConversion(fs_, kSettings, prompter.Request(), prompter);
    EXPECT_EQ(result.outcome, RunOutcome::kRefused) << ToUtf8(c.source);
    EXPECT_EQ(prompter.messages, c.messages) << ToUtf8(c.source) << " " << ToUtf8(c.destination);
    EXPECT_EQ(result.refused_box, c.refused_box) << ToUtf8(c.source);
    // No step may begin once a check has refused.
    EXPECT_EQ(prompter.steps_begun, 0);
    EXPECT_EQ(fs_.AllPaths(), before) << "a refused run wrote something";
  }
}

TEST_F(ExecuteRunTest, GTenWithDataPassesTheDataCheckAndAMissingDTenBIsNotCreated) {
  // Yes answers the question about the missing B-1 folder.
  prompter_.answers = {Answer::kYes};
  EXPECT_EQ(Run(), RunOutcome::kCompleted);
  // The check reads G10.TXT's data without creating D10B.TXT in the source.
  EXPECT_FALSE(fs_.Content(L"D:\\GANBAN\\D10B.TXT"));
}

TEST_F(ExecuteRunTest, MissingLevelsAreMadeFromTheTopAfterOneQuestion) {
  // SITE1 and B-1 are both missing, yet the run asks only once and makes both levels.
  prompter_.destination_text = L"D:\\DATA\\SITE1\\B-1";
  prompter_.answers = {Answer::kYes};
  EXPECT_EQ(Run(), RunOutcome::kCompleted);
  EXPECT_EQ(prompter_.messages, std::vector<RunMessage>{kQuestion});
  EXPECT_TRUE(fs_.Attributes(L"D:\\DATA\\SITE1\\B-1"));
  EXPECT_EQ(fs_.Content(L"D:\\DATA\\SITE1\\B-1\\G10.TXT"), "1,2.5,300,600\r\n");
  EXPECT_EQ(prompter_.steps_begun, 1);
  EXPECT_EQ(prompter_.steps_failed, 0);
}

TEST_F(ExecuteRunTest, NoStopsBeforeAnyFileIsTouched) {
  prompter_.destination_text = L"D:\\DATA\\SITE1\\B-1";
  // Answering No refuses the run with only the question shown.
  prompter_.answers = {Answer::kNo};
  auto before = fs_.AllPaths();
  EXPECT_EQ(Run(), RunOutcome::kRefused);
  EXPECT_EQ(prompter_.messages, std::vector<RunMessage>{kQuestion});
  EXPECT_EQ(prompter_.steps_begun, 0);
  EXPECT_EQ(fs_.AllPaths(), before);
}

TEST_F(ExecuteRunTest, ADestinationThatAnotherRunHoldsIsRefusedAfterAWait) {
  fs_.PutFolder(L"D:\\DATA\\B-1");
  // With the lock held, the run refuses with a message titled with the destination, and writes
  // nothing.
  fs_.HoldLock(L"D:\\DATA\\B-1");
  auto before = fs_.AllPaths();
  EXPECT_EQ(Run(), RunOutcome::kRefused);
  EXPECT_EQ(prompter_.messages, std::vector<RunMessage>{Exclamation(
                                L"ほかの変換がこのフォルダに書き込んでいます。", L"D:\\DATA\\B-1\\")});
  EXPECT_EQ(fs_.AllPaths(), before);
}

// A level that cannot be made takes back those made before it: no empty
// folders are left, and the message names the destination.
TEST_F(ExecuteRunTest, ADestinationThatCannotBeMadeLeavesNoFoldersBehind) {
  // The injected fault fails a make-folder call while the levels are being made; faulty wraps fs_,
  // so fs_ must end as it began.
  test::FaultyFileSystem faulty(fs_, test::Fault{test::OperationKind::kMakeFolder, 2});
  prompter_.destination_text = L"D:\\DATA\\SITE1\\B-1";
  prompter_.answers = {Answer::kYes};
  auto before = fs_.AllPaths();
  EXPECT_EQ(RunConversion(faulty, kSettings, prompter_.Request(), prompter_).outcome, RunOutcome::kFailed);
  // The message names the destination as typed, without a trailing backslash, then the reason.
  EXPECT_EQ(prompter_.messages,
            (std::vector<RunMessage>{kQuestion, Exclamation(L"変換中にエラーが発生しました。\n"
                                                              L"D:\\DATA\\SITE1\\B-1\n"
                                                              L"フォルダを作成できません。",
                                                              L"StravoTR Mobu")}));
  EXPECT_EQ(fs_.AllPaths(), before);
}

TEST_F(ExecuteRunTest, AnExistingDestinationAsksNothing) {
  // A destination that already exists needs no question, so no message is shown.
  fs_.PutFolder(L"D:\\DATA\\B-1");
  EXPECT_EQ(Run(), RunOutcome::kCompleted);
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(ExecuteRunTest, ABareDriveIsAUsableDestination) {
  // A bare drive is taken as its root, so files land directly at E:\.
  prompter_.destination_text = L"E:";
  EXPECT_EQ(Run(), RunOutcome::kCompleted);
  EXPECT_EQ(fs_.Content(L"E:\\G10.TXT"), "1,2.5,300,600\r\n");
}

// Shows which files are copied, renamed and reworked, which are left out, and that the source
// stays as it was.
TEST_F(ExecuteRunTest, CopiesPlainFilesOnlyAndRenamesTheNineFiles) {
  fs_.PutFile(L"D:\\GANBAN\\G50.TXT", "1,AB,10,1.5,2.25,X,Y\r\n");
  fs_.PutFile(L"D:\\GANBAN\\N7.TXT", "old n7");
  fs_.PutFile(L"D:\\GANBAN\\N2.TXT", "own n2");
  fs_.PutFile(L"D:\\GANBAN\\D12.TXT", "1,3.45,,5\r\n");
  fs_.PutFile(L"D:\\GANBAN\\D30.TXT", "");
  // Put with its second attribute flag set, this file is not copied; the subfolder SUB and its
  // files are not copied either.
  fs_.PutFile(L"D:\\GANBAN\\SECRET.TXT", "x", FileAttributes{false, true, false, false});
  fs_.PutFile(L"D:\\GANBAN\\SUB\\IN.TXT", "x");
  fs_.PutFile(L"D:\\DATA\\B-1\\KEEP.TXT", "kept");
  // The renamed D12.TXT replaces this older N4.TXT, while KEEP.TXT, which no step writes, is kept.
  fs_.PutFile(L"D:\\DATA\\B-1\\N4.TXT", "older n4");
  EXPECT_EQ(Run(), RunOutcome::kCompleted);

  const std::wstring out = L"D:\\DATA\\B-1\\";
  // The former G50.TXT, reworked to fixed widths after the renaming.
  EXPECT_EQ(fs_.Content(out + L"N7.TXT"), "  1,AB    ,12,    1.5,   2.25,X       ,Y       \r\n");
  // The work file used while N7.TXT is reworked is not left behind, and neither is G50.TXT under
  // its old name.
  EXPECT_FALSE(fs_.Content(out + L"N7_WK.TXT"));
  EXPECT_FALSE(fs_.Content(out + L"G50.TXT"));
  EXPECT_EQ(fs_.Content(out + L"N4.TXT"), "  1,   3.45,       ,005\r\n");  // reworked
  EXPECT_EQ(fs_.Content(out + L"N2.TXT"), "own n2");
  EXPECT_EQ(fs_.Content(out + L"D11.TXT"), "");  // left by the presence test
  EXPECT_EQ(fs_.Content(out + L"D30.TXT"), "");
  // D30.TXT is empty, so no N5.TXT is made and D30.TXT is copied as it is.
  EXPECT_FALSE(fs_.Content(out + L"N5.TXT"));
  EXPECT_FALSE(fs_.Content(out + L"SECRET.TXT"));
  EXPECT_FALSE(fs_.Attributes(out + L"SUB"));
  EXPECT_EQ(fs_.Content(out + L"KEEP.TXT"), "kept");
  // The source stays as it was.
  EXPECT_EQ(fs_.Content(L"D:\\GANBAN\\G50.TXT"), "1,AB,10,1.5,2.25,X,Y\r\n");
  EXPECT_FALSE(fs_.Content(L"D:\\GANBAN\\D11.TXT"));
}

// The message names the file a user can act on: the destination's file that
// refused to be written, the source's file that could not be read.
TEST_F(ExecuteRunTest, AFailedStepStopsTheRunWithAMessageNamingTheFile) {
  // The fourth flag marks a file read-only.
  const FileAttributes read_only{false, false, false, true};
  const struct {
    const char* what;
    std::function<void(test::MemoryFileSystem&)> arrange;
    std::wstring text;
  } cases[] = {
      {"a read-only file in the destination that a copy replaces",
       [&](auto& fs) {
         // A copy onto a read-only file: the message names that file in the destination.
         fs.PutFile(L"D:\\GANBAN\\CNT.TXT", "cnt");
         fs.PutFile(L"D:\\DATA\\B-1\\CNT.TXT", "locked", read_only);
       },
       L"D:\\DATA\\B-1\\CNT.TXT\nファイルに書き込めません。"},
      {"a read-only file in the destination that a rename replaces",
       [&](auto& fs) {
         // D11.TXT renamed onto a read-only N2.TXT: the message names N2.TXT.
         fs.PutFile(L"D:\\GANBAN\\D11.TXT", "d11");
         fs.PutFile(L"D:\\DATA\\B-1\\N2.TXT", "locked", read_only);
       },
       L"D:\\DATA\\B-1\\N2.TXT\nファイルに書き込めません。"},
      {"a source file that cannot be read",
       [&](auto& fs) {
         // A source file that cannot be read: the message names it in the source.
         fs.PutFile(L"D:\\GANBAN\\D11.TXT", "d11");
         fs.MakeUnreadable(L"D:\\GANBAN\\D11.TXT");
       },
       L"D:\\GANBAN\\D11.TXT\nファイルを読み込めません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own file system with only drive D, so nothing carries over between cases.
    test::MemoryFileSystem fs(L"D");
    fs.PutFile(L"D:\\GANBAN\\G10.TXT", "1,2.5,300,600\r\n");
    fs.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs.PutFolder(L"D:\\DATA\\B-1");
    c.arrange(fs);
    test::RecordingPrompter prompter;
    prompter.source_text = L"D:\\GANBAN";
    prompter.destination_text = L"D:\\DATA\\B-1";
    EXPECT_EQ(RunConversion(fs, kSettings, prompter.Request(), prompter).outcome, RunOutcome::kFailed);
    EXPECT_EQ(prompter.messages, std::vector<RunMessage>{Exclamation(
                                 L"変換中にエラーが発生しました。\n" + c.text, L"StravoTR Mobu")});
    // Exactly one step fails, and the run stops there.
    EXPECT_EQ(prompter.steps_failed, 1);
  }
}

// A file system whose copies fail with an error that names no file.
class FailingCopies : public test::MemoryFileSystem {
 public:
  using MemoryFileSystem::MemoryFileSystem;
  std::exception_ptr error;
  // Every copy throws the stored exception, whatever its paths.
  std::optional<std::uint64_t> CopyFile(const std::wstring&, const std::wstring&) override {
    std::rethrow_exception(error);
  }
};

// An exception that carries no file name is reported against the destination folder, with its
// trailing backslash.
TEST_F(ExecuteRunTest, AnErrorThatNamesNoFileIsReportedAgainstTheDestination) {
  const struct {
    const char* what;
    std::exception_ptr error;
    std::wstring reason;
  } cases[] = {
      {"memory ran out", std::make_exception_ptr(std::bad_alloc()), L"メモリが足りません。"},
      {"a fault of the program", std::make_exception_ptr(std::length_error("vector")),
       L"プログラムの内部エラーです。"},
      {"not even an exception", std::make_exception_ptr(42), L"プログラムの内部エラーです。"},
  };
  for (const auto& c : cases) {
    FailingCopies fs(L"D");
    fs.PutFile(L"D:\\GANBAN\\G10.TXT", "1,2.5,300,600\r\n");
    fs.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs.PutFolder(L"D:\\DATA\\B-1");
    fs.error = c.error;
    test::RecordingPrompter prompter;
    prompter.source_text = L"D:\\GANBAN";
    prompter.destination_text = L"D:\\DATA\\B-1";
    EXPECT_EQ(RunConversion(fs, kSettings, prompter.Request(), prompter).outcome, RunOutcome::kFailed) << c.what;
    EXPECT_EQ(prompter.messages, std::vector<RunMessage>{Exclamation(
                                 L"変換中にエラーが発生しました。\nD:\\DATA\\B-1\\\n" + c.reason,
                                 L"StravoTR Mobu")})
        << c.what;
    EXPECT_EQ(prompter.steps_failed, 1) << c.what;
  }
}

}  // namespace
}  // namespace mobu
