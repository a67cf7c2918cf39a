// The POSIX backend's own picture of Windows: drives as folders under
// MOBU_ROOT, the current drive and folders, names matched without regard to
// letter case on a host that tells case apart, and UTF-8 host names.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/codec.h"
#include "platform/file_system.h"
#include "test_support.h"

namespace mobu {
namespace {

namespace fs = std::filesystem;

// A new file with these bytes, written through the backend.
void WriteThrough(FileSystem& backend, const std::wstring& path, std::string_view bytes) {
  auto file = backend.OpenForWriting(path);
  file->Append(bytes);
  file->Close();
}

// Sets or clears an environment variable for the life of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~ScopedCwd() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

class PosixDrivesTest : public ::testing::Test {
 protected:
  // A backend over MOBU_ROOT = the scratch folder, with these drive folders.
  std::unique_ptr<FileSystem> BackendWith(std::initializer_list<const char*> drives) {
    for (const char* drive : drives) fs::create_directories(root() / drive);
    ScopedEnv env("MOBU_ROOT", root().string());
    return MakeNativeFileSystem();
  }

  const fs::path& root() const { return scratch_.path(); }

  test::ScratchFolder scratch_;
};

// The letters whose drives are ready, in order.
std::vector<wchar_t> ReadyDrives(FileSystem& backend) {
  std::vector<wchar_t> drives;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if (backend.DriveReady(letter)) drives.push_back(letter);
  }
  return drives;
}

TEST_F(PosixDrivesTest, DrivesAreTheLetterFoldersOfTheRoot) {
  test::WriteHostFile(root() / "b", "a file is no drive");
  fs::create_directories(root() / "notadrive");
  auto backend = BackendWith({"a", "d"});
  EXPECT_EQ(ReadyDrives(*backend), (std::vector<wchar_t>{L'A', L'D'}));
  EXPECT_TRUE(backend->DriveReady(L'd'));
  EXPECT_FALSE(backend->DriveReady(L'1'));
  fs::create_directories(root() / "z");
  EXPECT_EQ(ReadyDrives(*backend), (std::vector<wchar_t>{L'A', L'D', L'Z'}));
  fs::remove_all(root() / "a");  // a drive taken away
  EXPECT_FALSE(backend->DriveReady(L'A'));
}

TEST_F(PosixDrivesTest, WithoutARootTheHomeFolderHoldsTheDrivesAndZIsTheHostRoot) {
  fs::create_directories(root() / ".mobu" / "c");
  ScopedEnv no_root("MOBU_ROOT", std::nullopt);
  ScopedEnv home("HOME", root().string());
  auto backend = MakeNativeFileSystem();
  EXPECT_EQ(ReadyDrives(*backend), (std::vector<wchar_t>{L'C', L'Z'}));
  test::WriteHostFile(root() / "host.txt", "through Z");
  std::wstring through_z = L"Z:" + FromUtf8(root().string()) + L"/HOST.TXT";
  for (auto& c : through_z) {
    if (c == L'/') c = L'\\';
  }
  EXPECT_EQ(backend->ReadFile(through_z), "through Z");

  fs::create_directories(root() / ".mobu" / "z");
  test::WriteHostFile(root() / ".mobu" / "z" / "own.txt", "own Z");
  auto with_own_z = MakeNativeFileSystem();
  EXPECT_EQ(with_own_z->ReadFile(L"Z:\\OWN.TXT"), "own Z");
}

// A path without a drive, or without a "\" after it, is taken from the folder
// the process started in, as Windows takes it from the current folder.
TEST_F(PosixDrivesTest, PathsWithoutTheirDriveOrRootStartInTheStartingFolder) {
  fs::create_directories(root() / "d" / "Data" / "Site1");
  fs::create_directories(root() / "a");
  {
    ScopedCwd cwd(root() / "d" / "Data" / "Site1");
    auto backend = BackendWith({});
    WriteThrough(*backend, L"REL.TXT", "here");
    EXPECT_EQ(test::ReadHostFile(root() / "d" / "Data" / "Site1" / "REL.TXT"), "here");
    WriteThrough(*backend, L"d:..\\UP.TXT", "up");
    EXPECT_EQ(test::ReadHostFile(root() / "d" / "Data" / "UP.TXT"), "up");
    WriteThrough(*backend, L"\\ROOT.TXT", "root of the starting drive");
    EXPECT_EQ(test::ReadHostFile(root() / "d" / "ROOT.TXT"), "root of the starting drive");
    WriteThrough(*backend, L"A:OTHER.TXT", "another drive's root");
    EXPECT_EQ(test::ReadHostFile(root() / "a" / "OTHER.TXT"), "another drive's root");
  }
  {
    ScopedCwd cwd(root());  // under no drive, and no Z for the host root: the first drive
    auto backend = BackendWith({});
    WriteThrough(*backend, L"FIRST.TXT", "first drive");
    EXPECT_EQ(test::ReadHostFile(root() / "a" / "FIRST.TXT"), "first drive");
  }
  {
    ScopedCwd cwd(root() / "a");
    ScopedEnv no_root("MOBU_ROOT", std::nullopt);
    ScopedEnv home("HOME", (root() / "nohome").string());
    auto backend = MakeNativeFileSystem();
    WriteThrough(*backend, L"HOST.TXT", "through Z");
    EXPECT_EQ(test::ReadHostFile(root() / "a" / "HOST.TXT"), "through Z");
  }
}

TEST_F(PosixDrivesTest, TheExactSpellingWinsElseTheFirstInByteOrder) {
  auto backend = BackendWith({"d"});
  test::WriteHostFile(root() / "d" / "N7.txt", "lower");
  test::WriteHostFile(root() / "d" / "N7.TXT", "upper");
  EXPECT_EQ(backend->ReadFile(L"D:\\N7.txt"), "lower");
  EXPECT_EQ(backend->ReadFile(L"D:\\N7.TXT"), "upper");
  EXPECT_EQ(backend->ReadFile(L"D:\\n7.Txt"), "upper");  // "N7.TXT" sorts first
  WriteThrough(*backend, L"D:\\N7.txt", "lower again");
  EXPECT_EQ(test::ReadHostFile(root() / "d" / "N7.txt"), "lower again");
  EXPECT_EQ(test::ReadHostFile(root() / "d" / "N7.TXT"), "upper");
  EXPECT_EQ(backend->FindFiles(L"D:\\n7.txt").size(), 2u);
}

TEST_F(PosixDrivesTest, PathsAreReadAsWindowsReadsThem) {
  auto backend = BackendWith({"d"});
  test::WriteHostFile(root() / "d" / "Data" / "X.TXT", "x");
  for (const wchar_t* path : {L"D:\\Data\\X.TXT", L"d:\\\\DATA\\\\x.txt", L"D:\\.\\Data\\.\\X.TXT",
                              L"D:\\Other\\..\\Data\\X.TXT", L"D:\\..\\..\\Data\\X.TXT",
                              L"D:/Data/X.TXT", L"D:\\Data\\X.TXT.", L"D:\\Data \\X.TXT  "}) {
    EXPECT_EQ(backend->ReadFile(path), "x") << ToUtf8(path);
  }
  // Names that Windows refuses are refused here too, and nothing is made.
  for (const wchar_t* path : {L"D:\\A?.TXT", L"D:\\A*.TXT", L"D:\\A:B", L"D:\\A|B", L"D:\\A\"B"}) {
    EXPECT_THROW(backend->OpenForWriting(path), FileError) << ToUtf8(path);
    EXPECT_EQ(backend->Attributes(path), std::nullopt) << ToUtf8(path);
  }
  EXPECT_THROW(backend->ReadFile(L"Q:\\X.TXT"), FileError);  // no such drive
  EXPECT_THROW(backend->ReadFile(L""), FileError);
  EXPECT_EQ(std::distance(fs::directory_iterator(root() / "d"), fs::directory_iterator()), 1);
}

TEST_F(PosixDrivesTest, HostPathsAreTakenAsTheyAre) {
  auto backend = BackendWith({"d"});
  test::WriteHostFile(root() / "Patdat.ini", "settings");
  std::wstring host = FromUtf8(root().string());
  EXPECT_EQ(backend->ReadFile(host + L"/Patdat.ini"), "settings");
  EXPECT_EQ(backend->ReadFile(host + L"/PATDAT.INI"), "settings");
  EXPECT_EQ(backend->FileLength(host + L"/Patdat.ini"), 8u);
  std::wstring program = backend->ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.front(), L'/');
  EXPECT_EQ(program.back(), L'/');
  EXPECT_TRUE(fs::exists(ToUtf8(program) + "mobu_core_tests"));
}

TEST_F(PosixDrivesTest, TheSystemFolderLiesOnDriveC) {
  auto backend = BackendWith({"c"});
  EXPECT_EQ(backend->SystemFolder(), L"C:\\WINDOWS\\SYSTEM32");
  EXPECT_EQ(backend->FileLength(backend->SystemFolder() + L"\\Patdat32.ini"), std::nullopt);
  test::WriteHostFile(root() / "c" / "windows" / "system32" / "Patdat32.ini", "[x]");
  EXPECT_EQ(backend->ReadFile(backend->SystemFolder() + L"\\Patdat32.ini"), "[x]");
  EXPECT_EQ(backend->ReadFile(backend->SystemFolder() + L"\\PATDAT32.INI"), "[x]");
}

TEST_F(PosixDrivesTest, JapaneseNamesAreUtf8OnTheHost) {
  auto backend = BackendWith({"d"});
  backend->MakeFolder(L"D:\\現場");
  WriteThrough(*backend, L"D:\\現場\\ﾎﾞｰﾘﾝｸﾞ柱状図.TXT", "jp");
  EXPECT_EQ(test::ReadHostFile(root() / "d" / "現場" / "ﾎﾞｰﾘﾝｸﾞ柱状図.TXT"), "jp");
  test::WriteHostFile(root() / "d" / "現場" / "地質.txt", "from the host");
  EXPECT_EQ(backend->ReadFile(L"D:\\現場\\地質.TXT"), "from the host");
  std::set<std::wstring> names;
  for (const auto& entry : backend->FindFiles(L"D:\\現場\\*.TXT")) names.insert(entry.name);
  EXPECT_EQ(names, (std::set<std::wstring>{L"ﾎﾞｰﾘﾝｸﾞ柱状図.TXT", L"地質.txt"}));
}

TEST_F(PosixDrivesTest, DotNamesAreHiddenAndTemporaryFilesLeaveNoTrace) {
  auto backend = BackendWith({"d"});
  test::WriteHostFile(root() / "d" / ".profile", "h");
  auto found = backend->FindFiles(L"D:\\*.*");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].attributes.hidden);
  WriteThrough(*backend, L"D:\\XKISHITU.TXT", "x");
  for (int i = 0; i < 20; ++i) backend->CopyFile(L"D:\\XKISHITU.TXT", L"D:\\COPY.TXT");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(root() / "d")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{".profile", "XKISHITU.TXT", "COPY.TXT"}));
}

TEST_F(PosixDrivesTest, OwnerWriteBitDecidesReadOnly) {
  auto backend = BackendWith({"d"});
  test::WriteHostFile(root() / "d" / "R.TXT", "r");
  fs::permissions(root() / "d" / "R.TXT", fs::perms::owner_read);
  EXPECT_TRUE(backend->Attributes(L"D:\\R.TXT")->read_only);
  EXPECT_THROW(backend->OpenForWriting(L"D:\\R.TXT"), FileError);
  WriteThrough(*backend, L"D:\\NEW.TXT", "x");
  EXPECT_THROW(backend->RenameReplacing(L"D:\\NEW.TXT", L"D:\\R.TXT"), FileError);
  EXPECT_EQ(backend->ReadFile(L"D:\\R.TXT"), "r");
  fs::permissions(root() / "d" / "R.TXT", fs::perms::owner_all);
  EXPECT_FALSE(backend->Attributes(L"D:\\R.TXT")->read_only);
}

// A folder on the way that the system cannot search (here a link that leads
// to itself, which even the superuser cannot follow) is no missing entry: a
// caller that took it for one would treat an existing table as empty.
TEST_F(PosixDrivesTest, AnEntryTheSystemCannotLookUpIsNotTakenForMissing) {
  auto backend = BackendWith({"d"});
  fs::create_directory_symlink("LOOP", root() / "d" / "LOOP");
  const std::wstring inside = L"D:\\LOOP\\L1.txt";
  auto reason_of = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const FileError& error) {
      return std::optional<FailureReason>(error.reason());
    }
    return std::optional<FailureReason>();
  };
  const struct {
    const char* call;
    std::function<void()> run;
  } calls[] = {
      {"Attributes", [&] { backend->Attributes(inside); }},
      {"FileLength", [&] { backend->FileLength(inside); }},
      {"FindFiles", [&] { backend->FindFiles(L"D:\\LOOP\\*.*"); }},
      {"FindFiles below", [&] { backend->FindFiles(L"D:\\LOOP\\SUB\\*.*"); }},
      {"ReadFile", [&] { backend->ReadFile(inside); }},
      {"CopyFile", [&] { backend->CopyFile(inside, L"D:\\COPY.TXT"); }},
  };
  for (const auto& c : calls) {
    EXPECT_EQ(reason_of(c.run), FailureReason::kCannotRead) << c.call;
  }
  // An entry that is simply not there stays missing.
  EXPECT_FALSE(backend->Attributes(L"D:\\NONE\\L1.txt"));
  EXPECT_FALSE(backend->FileLength(L"D:\\L1.txt"));
  EXPECT_TRUE(backend->FindFiles(L"D:\\NONE\\*.*").empty());
  EXPECT_EQ(reason_of([&] { backend->ReadFile(L"D:\\NONE\\L1.txt"); }), FailureReason::kMissing);
}

// Lowers the largest file this process may write for the life of a scope:
// a write that crosses it is cut short, and the next one fails, as on a disk
// that fills up in the middle of a record.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = nullptr;
};

TEST_F(PosixDrivesTest, AWriteThatOnlyPartlyReachesTheFileIsTakenBack) {
  auto backend = BackendWith({"d"});
  const struct {
    bool append;
    const char* before;  // the file before the write
    const char* after;   // the file once the write failed and the next succeeded
  } cases[] = {
      {true, "1,A\r\n", "1,A\r\n3,C\r\n"},
      {false, "1,A\r\n", "3,C\r\n"},
  };
  for (const auto& c : cases) {
    test::WriteHostFile(root() / "d" / "L1.txt", c.before);
    auto file = c.append ? backend->OpenForAppend(L"D:\\L1.txt") : backend->OpenForWriting(L"D:\\L1.txt");
    {
      ScopedFileSizeLimit limit(std::string_view(c.after).size() + 3);
      EXPECT_THROW(file->Append("2,BBBBBBBBBBBB\r\n"), FileError) << c.append;
      file->Append("3,C\r\n");
    }
    file->Close();
    EXPECT_EQ(test::ReadHostFile(root() / "d" / "L1.txt"), c.after) << c.append;
  }
}

}  // namespace
}  // namespace mobu

#endif  // _WIN32
