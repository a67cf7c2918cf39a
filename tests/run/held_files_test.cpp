// Files that another program holds open without sharing for a moment, as
// virus scanners, indexers and backup agents do on office PCs: Windows only,
// where such holds exist (the tests run under Wine).
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/file_system.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"

namespace mobu {
namespace {

namespace fs = std::filesystem;

// Holds a file open without sharing from a thread of its own, for the given
// time from the moment the constructor returns, or until it goes.
class HeldFile {
 public:
  HeldFile(const fs::path& path, std::chrono::milliseconds hold) {
    handle_ = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path.string();
    releaser_ = std::thread([this, hold] {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, hold, [this] { return gone_; });
      ::CloseHandle(handle_);
    });
  }
  ~HeldFile() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      gone_ = true;
    }
    released_.notify_one();
    releaser_.join();
  }

 private:
  HANDLE handle_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool gone_ = false;
  std::thread releaser_;
};

constexpr auto kMoment = std::chrono::milliseconds(250);
constexpr auto kLong = std::chrono::milliseconds(2000);  // longer than all the pauses

class HeldFilesTest : public ::testing::Test {
 protected:
  HeldFilesTest() : base_(scratch_.path().wstring() + L"\\"), fs_(MakeNativeFileSystem()) {}

  fs::path H(const std::wstring& name) const { return scratch_.path() / name; }
  std::wstring P(const std::wstring& name) const { return base_ + name; }

  test::ScratchFolder scratch_;
  std::wstring base_;
  std::unique_ptr<FileSystem> fs_;
};

TEST_F(HeldFilesTest, AnOperationWaitsOutAHoldOfAMomentAndFailsOnALongerOne) {
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::wstring named;  // the file a refusal names
    FailureReason reason;
  } cases[] = {
      {"replace by renaming", [&] { fs_->RenameReplacing(P(L"NEW.TXT"), P(L"HELD.TXT")); },
       P(L"HELD.TXT"), FailureReason::kCannotWrite},
      {"copy over", [&] { fs_->CopyFile(P(L"NEW.TXT"), P(L"HELD.TXT")); }, P(L"HELD.TXT"),
       FailureReason::kCannotWrite},
      {"delete", [&] { fs_->DeleteFile(P(L"HELD.TXT")); }, P(L"HELD.TXT"),
       FailureReason::kCannotWrite},
      {"open for writing", [&] { fs_->OpenForWriting(P(L"HELD.TXT"))->Close(); },
       P(L"HELD.TXT"), FailureReason::kCannotWrite},
      {"open for appending", [&] { fs_->OpenForAppend(P(L"HELD.TXT"))->Close(); },
       P(L"HELD.TXT"), FailureReason::kCannotWrite},
      {"read", [&] { fs_->ReadFile(P(L"HELD.TXT")); }, P(L"HELD.TXT"),
       FailureReason::kCannotRead},
      {"the presence test", [&] { fs_->OpenCreatingLength(P(L"HELD.TXT")); }, P(L"HELD.TXT"),
       FailureReason::kCannotRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteHostFile(H(L"HELD.TXT"), "old");
    test::WriteHostFile(H(L"NEW.TXT"), "new");
    {
      HeldFile held(H(L"HELD.TXT"), kMoment);
      EXPECT_NO_THROW(c.operation());
    }
    test::WriteHostFile(H(L"HELD.TXT"), "old");
    test::WriteHostFile(H(L"NEW.TXT"), "new");
    HeldFile held(H(L"HELD.TXT"), kLong);
    try {
      c.operation();
      ADD_FAILURE() << "a file held throughout did not stop the operation";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.named);
      EXPECT_EQ(error.reason(), c.reason);
    }
  }
}

// A run whose destination holds a file from an earlier run that the copy
// step replaces, while another program holds it.
class HeldDuringARunTest : public HeldFilesTest {
 protected:
  HeldDuringARunTest() {
    test::WriteHostFile(H(L"GANBAN\\G10.TXT"), "1,2.5,300,600\r\n");
    test::WriteHostFile(H(L"PATDAT\\KONNYU.TXT"), "3,SAND,,,0,0\r\n");
    test::WriteHostFile(H(L"PATDAT\\KISHITU.TXT"), "");
    test::WriteHostFile(H(L"PATDAT\\XKISHITU.TXT"), "");
    test::WriteHostFile(H(L"B-1\\G10.TXT"), "from an earlier run");
    prompter_.source_text = P(L"GANBAN");
    prompter_.destination_text = P(L"B-1");
  }
  RunOutcome Run() { return RunConversion(*fs_, StartupSettings{P(L"PATDAT\\")}, prompter_.Request(), prompter_).outcome; }

  test::RecordingPrompter prompter_;
};

TEST_F(HeldDuringARunTest, AHoldOfAMomentIsWaitedOut) {
  {
    HeldFile held(H(L"B-1\\G10.TXT"), kMoment);
    EXPECT_EQ(Run(), RunOutcome::kCompleted);
  }
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(test::ReadHostFile(H(L"B-1\\G10.TXT")), "1,2.5,300,600\r\n");
}

TEST_F(HeldDuringARunTest, AHoldLongerThanThePausesStopsTheRunNamingTheFile) {
  HeldFile held(H(L"B-1\\G10.TXT"), kLong);
  EXPECT_EQ(Run(), RunOutcome::kFailed);
  // A copy that its target refuses names the target, the file a user can free.
  const RunMessage failure{L"変換中にエラーが発生しました。\n" + P(L"B-1\\G10.TXT") +
                                       L"\nファイルに書き込めません。",
                                   L"StravoTR Mobu", MessageButtons::kOk, MessageIcon::kExclamation};
  EXPECT_EQ(prompter_.messages, std::vector<RunMessage>{failure});
}

}  // namespace
}  // namespace mobu
#endif
