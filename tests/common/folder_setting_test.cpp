/*
 * Checks how ReadFolderSetting picks a folder out of an ini file kept in the system folder of an
 * in-memory file system, and how ReadPatdatStartup turns that result, or a read failure, into a
 * folder plus a message. Each case builds its own MemoryFileSystem with drive C and puts the file
 * under C:\WINDOWS\SYSTEM32 before asking. The cases cover quoting, blanks, commas, line endings,
 * a leading Ctrl-Z byte and Shift-JIS bytes, and they separate a missing setting from a file that
 * cannot be read.
 */
#include "common/folder_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/messages.h"
#include "memory_file_system.h"

namespace mobu {
namespace {

// The folder is the first comma-separated field of the second line, with its surrounding blanks
// trimmed; a quoted field keeps its comma. So "x\r\nD:\A\,rest" gives "D:\A\". A lone LF ends a
// line, and a last line without an ending still counts. An empty second line, or a file of a
// single line, gives an empty folder.
TEST(ReadFolderSetting, TakesTheFirstFieldOfLineTwo) {
  const struct {
    const char* content;
    const wchar_t* folder;
  } cases[] = {
      {"[PATDAT]\r\nD:\\PATDAT\\\r\n", L"D:\\PATDAT\\"},
      {"x\r\n   D:\\PAT DAT\\   \r\nmore\r\n", L"D:\\PAT DAT\\"},
      {"x\r\n\"D:\\A,B\\\",rest of line\r\n", L"D:\\A,B\\"},
      {"x\r\nD:\\A\\,rest\r\n", L"D:\\A\\"},
      {"x\nD:\\A\\", L"D:\\A\\"},
      {"only one line\r\n", L""},
      {"only one line", L""},
      {"x\r\n\r\nD:\\A\\\r\n", L""},  // an empty second line
      {"\x1a" "x\r\nD:\\A\\\r\n", L""},
      {"\r\n\r\n", L""},
      {"x\r\n\x82\xa0\\\r\n", L"あ\\"},
  };
  // A new file system for each case keeps one case's file from being seen by the next.
  for (const auto& c : cases) {
    test::MemoryFileSystem fs(L"C");
    fs.PutFile(L"C:\\WINDOWS\\SYSTEM32\\Patdat32.ini", c.content);
    EXPECT_EQ(ReadFolderSetting(fs, L"Patdat32.ini"), c.folder) << c.content;
  }
}

TEST(ReadFolderSetting, AMissingOrEmptyFileNamesNoFolderAndIsNotCreated) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFolder(L"C:\\WINDOWS\\SYSTEM32");
  EXPECT_EQ(ReadFolderSetting(fs, L"Patdat.ini"), L"");
  // Asking for a missing file must not create it.
  EXPECT_FALSE(fs.Content(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini"));
  // The file is put under an upper-case name and asked for in mixed case, so the lookup has to
  // ignore case.
  fs.PutFile(L"C:\\WINDOWS\\SYSTEM32\\PATDAT.INI", "");
  EXPECT_EQ(ReadFolderSetting(fs, L"Patdat.ini"), L"");
  EXPECT_EQ(fs.Content(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini"), "");
}

// An unreadable file is not taken for a missing one: the reader throws a FileError with
// kCannotRead that names the full path under the system folder.
TEST(ReadFolderSetting, AFileThatCannotBeReadIsAFailure) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFile(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini", "x\r\nD:\\P\\\r\n");
  fs.MakeUnreadable(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini");
  try {
    ReadFolderSetting(fs, L"Patdat.ini");
    FAIL() << "read an unreadable file";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kCannotRead);
    EXPECT_EQ(error.path(), L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini");
  }
}

// A folder with the file's name reads as no setting, not as a failure.
TEST(ReadFolderSetting, AFolderOfThatNameHoldsNoSetting) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFolder(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini");
  EXPECT_EQ(ReadFolderSetting(fs, L"Patdat.ini"), L"");
}

// The start-up tells a missing setting from a file that cannot be read.
TEST(ReadPatdatStartup, GivesTheFolderOrWhyThereIsNone) {
  const std::wstring ini = L"C:\\WINDOWS\\SYSTEM32\\Patdat32.ini";
  const struct {
    const char* what;
    // nullopt means the file is never put, which gives the missing case.
    std::optional<std::string> content;
    bool unreadable;
    PatdatSetting expected;
  } cases[] = {
      {"set", "x\r\nD:\\P\\\r\n", false, {L"D:\\P\\", L""}},
      {"missing", std::nullopt, false, {L"", kNoPatdatMessage}},
      {"without a folder", "x\r\n", false, {L"", kNoPatdatMessage}},
      {"unreadable", "x\r\nD:\\P\\\r\n", true,
       {L"", ini + L"\nファイルを読み込めません。"}},
  };
  for (const auto& c : cases) {
    test::MemoryFileSystem fs(L"C");
    fs.PutFolder(L"C:\\WINDOWS\\SYSTEM32");
    if (c.content) fs.PutFile(ini, *c.content);
    if (c.unreadable) fs.MakeUnreadable(ini);
    // The message is empty when a folder was found; otherwise it is either the no-setting message
    // or the ini path followed by a read error.
    const PatdatSetting setting = ReadPatdatStartup(fs);
    EXPECT_EQ(setting.folder, c.expected.folder) << c.what;
    EXPECT_EQ(setting.message, c.expected.message) << c.what;
  }
}

}  // namespace
}  // namespace mobu
