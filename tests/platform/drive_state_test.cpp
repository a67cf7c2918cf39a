// The window's drives and current folders on Windows (the tests run under
// Wine), and the process's current directory, which only they change: never
// a conversion, also one on another drive.
#ifdef _WIN32
#include "platform/win32/drive_state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <filesystem>

#include "batch/batch_run.h"
#include "platform/file_system.h"
#include "test_support.h"

namespace mobu {
namespace {

namespace fs = std::filesystem;

// A scratch folder, in Windows form, and the process's current directory
// and drive folders put back as they were.
class DriveStateTest : public ::testing::Test {
 protected:
  DriveStateTest() : base_(scratch_.path().wstring() + L"\\"), saved_cwd_(fs::current_path()) {}
  ~DriveStateTest() override { fs::current_path(saved_cwd_); }  // a folder in use cannot go

  std::wstring P(const std::wstring& name) const { return base_ + name; }
  fs::path H(const std::wstring& name) const { return scratch_.path() / name; }
  wchar_t ScratchDrive() const { return static_cast<wchar_t>(std::towupper(base_[0])); }
  // A ready drive other than the scratch folder's; 0 when there is none.
  wchar_t OtherDrive() {
    for (wchar_t drive : drives_.Drives()) {
      if (drive != ScratchDrive() && NativeFileSystem().DriveReady(drive)) return drive;
    }
    return 0;
  }

  test::ScratchFolder scratch_;
  std::wstring base_;
  fs::path saved_cwd_;
  DriveState drives_;
};

TEST_F(DriveStateTest, ChangeFolderSetsTheDrivesCurrentFolder) {
  fs::create_directories(H(L"Work\\Inner"));
  test::WriteHostFile(H(L"A FILE"), "x");
  const wchar_t drive = ScratchDrive();
  ASSERT_TRUE(drives_.ChangeDrive(drive));
  EXPECT_EQ(drives_.CurrentDrive(), drive);
  EXPECT_FALSE(drives_.ChangeFolder(P(L"MISSING")));
  EXPECT_FALSE(drives_.ChangeFolder(P(L"A FILE")));
  ASSERT_TRUE(drives_.ChangeFolder(P(L"WORK")));
  EXPECT_TRUE(NativeFileSystem().SameFolder(drives_.CurrentFolder(drive), P(L"Work")));
  // A path without its folder is taken from there.
  EXPECT_EQ(NativeFileSystem().Attributes(std::wstring{drive, L':'} + L"Inner")->directory, true);
  ASSERT_TRUE(drives_.ChangeFolder(L"inner"));
  const std::wstring inner = drives_.CurrentFolder(drive);
  EXPECT_EQ(inner.substr(0, 3), (std::wstring{drive, L':', L'\\'}));
  EXPECT_TRUE(NativeFileSystem().SameFolder(inner, P(L"Work\\Inner")));
}

// Each drive keeps its own current folder; leaving a drive and coming back
// finds its folder again; a drive that is not there is refused.
TEST_F(DriveStateTest, AnotherDriveLeavesThisDrivesFolderInPlace) {
  fs::create_directories(H(L"Work"));
  const wchar_t here = ScratchDrive();
  ASSERT_TRUE(drives_.ChangeDrive(here));
  ASSERT_TRUE(drives_.ChangeFolder(P(L"Work")));
  const std::wstring work = drives_.CurrentFolder(here);
  const wchar_t other = OtherDrive();
  if (!other) GTEST_SKIP() << "no second drive";
  ASSERT_TRUE(drives_.ChangeFolder(std::wstring{other, L':', L'\\'}));
  EXPECT_EQ(drives_.CurrentDrive(), here);
  EXPECT_EQ(drives_.CurrentFolder(other), (std::wstring{other, L':', L'\\'}));
  ASSERT_TRUE(drives_.ChangeDrive(other));
  EXPECT_EQ(drives_.CurrentDrive(), other);
  EXPECT_EQ(drives_.CurrentFolder(here), work);
  ASSERT_TRUE(drives_.ChangeDrive(here));
  EXPECT_EQ(drives_.CurrentFolder(here), work);
  wchar_t missing = 0;
  const auto listed = drives_.Drives();
  for (wchar_t drive = L'Z'; drive >= L'A' && !missing; --drive) {
    if (std::find(listed.begin(), listed.end(), drive) == listed.end()) missing = drive;
  }
  ASSERT_NE(missing, 0);
  EXPECT_FALSE(drives_.ChangeDrive(missing));
  EXPECT_EQ(drives_.CurrentDrive(), here);
}

class NoProgress : public BatchProgress {
 public:
  void Started(std::size_t, const Boring&) override {}
  void Finished(std::size_t, const Boring&, const RunReport&) override {}
};

// The process stands on another drive than the borings; a batch of them on
// two threads checks their paths, converts them and leaves the process's
// current directory, and the folder it keeps for the borings' drive, alone.
TEST_F(DriveStateTest, ABatchLeavesTheProcesssCurrentDirectoryAsItWas) {
  const wchar_t other = OtherDrive();
  if (!other) GTEST_SKIP() << "no second drive";
  ASSERT_TRUE(drives_.ChangeDrive(ScratchDrive()));
  ASSERT_TRUE(drives_.ChangeFolder(base_));
  ASSERT_TRUE(drives_.ChangeDrive(other));
  const std::wstring current = drives_.CurrentFolder(other);
  const std::wstring kept = drives_.CurrentFolder(ScratchDrive());
  test::WriteHostFile(H(L"PATDAT\\KONNYU.TXT"), "3,SAND,,,0,0\r\n");
  test::WriteHostFile(H(L"PATDAT\\KISHITU.TXT"), "");
  test::WriteHostFile(H(L"PATDAT\\XKISHITU.TXT"), "");
  std::vector<Boring> borings;
  for (const wchar_t* name : {L"B-1", L"B-2"}) {
    test::WriteHostFile(H(std::wstring(L"ARCHIVE\\") + name + L"\\G10.TXT"), "1,2.5,300,600\r\n");
    borings.push_back({P(std::wstring(L"ARCHIVE\\") + name), P(std::wstring(L"OUT\\") + name), L""});
  }
  NoProgress progress;
  const std::atomic<bool> stop{false};
  const BatchOutcome outcome =
      RunBatch(NativeFileSystem(), StartupSettings{P(L"PATDAT\\")}, borings, 2, progress, stop);
  EXPECT_TRUE(AllCompleted(outcome));
  EXPECT_EQ(drives_.CurrentDrive(), other);
  EXPECT_EQ(drives_.CurrentFolder(other), current);
  EXPECT_EQ(drives_.CurrentFolder(ScratchDrive()), kept);
}

}  // namespace
}  // namespace mobu
#endif
