#include "common/folder_setting.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"

namespace mobu {
namespace {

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
  EXPECT_FALSE(fs.Content(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini"));
  fs.PutFile(L"C:\\WINDOWS\\SYSTEM32\\PATDAT.INI", "");
  EXPECT_EQ(ReadFolderSetting(fs, L"Patdat.ini"), L"");
  EXPECT_EQ(fs.Content(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini"), "");
}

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

TEST(ReadFolderSetting, AFolderOfThatNameHoldsNoSetting) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFolder(L"C:\\WINDOWS\\SYSTEM32\\Patdat.ini");
  EXPECT_EQ(ReadFolderSetting(fs, L"Patdat.ini"), L"");
}

}  // namespace
}  // namespace mobu
