/*
 * Tests splitting text at separator characters, numbered path components, separator counting,
 * folder listing on an in-memory file system, and the small helpers its callers take from outside.
 */
#include "common/listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/outside_library.h"
#include "memory_file_system.h"

namespace mobu {
namespace {

// Every separator cuts: a trailing separator adds an empty last field, a doubled one leaves an
// empty field between, and empty input gives one empty field. Each character of the separator
// string counts on its own. With 300 separators the result holds 301 fields, so the count has no
// small cap.
TEST(SplitFields, CutsAtEverySeparator) {
  using Fields = std::vector<std::wstring>;
  EXPECT_EQ(SplitFields(L"D:\\DATA\\SITE1\\", L"\\"), (Fields{L"D:", L"DATA", L"SITE1", L""}));
  EXPECT_EQ(SplitFields(L"a\\\\b", L"\\"), (Fields{L"a", L"", L"b"}));
  EXPECT_EQ(SplitFields(L"", L"\\"), (Fields{L""}));
  EXPECT_EQ(SplitFields(L"a,b;c", L",;"), (Fields{L"a", L"b", L"c"}));
  std::wstring text;
  for (int i = 0; i < 300; ++i) text += L"x\\";
  EXPECT_EQ(SplitFields(text, L"\\").size(), 301u);
}

// Components are numbered from 1 at the drive. For "D:\DATA\SITE1\", number 4 is the empty field
// after the trailing backslash, and both 0 and 5 give an empty string.
TEST(PathComponent, NumbersFromTheDriveAndIsEmptyBeyondThePath) {
  const std::wstring path = L"D:\\DATA\\SITE1\\";
  EXPECT_EQ(PathComponent(path, 1), L"D:");
  EXPECT_EQ(PathComponent(path, 3), L"SITE1");
  EXPECT_EQ(PathComponent(path, 4), L"");
  EXPECT_EQ(PathComponent(path, 5), L"");
  EXPECT_EQ(PathComponent(path, 0), L"");
}

TEST(CountSeparators, CountsCharactersOfEverySeparator) {
  // 表 is 0x95 0x5C in Shift-JIS: its second byte is the code of "\", but it
  // is no separator.
  EXPECT_EQ(CountSeparators(L"D:\\表\\", L"\\"), 2);
  // Two commas and a semicolon make 3.
  EXPECT_EQ(CountSeparators(L"a,b;c,d", L",;"), 3);
  EXPECT_EQ(CountSeparators(L"", L"\\"), 0);
}

// Of the three files given attributes, only READONLY.TXT is listed. The zero-length G10.TXT is
// listed, and the subfolder is not. The pattern's doubled backslash still lists the folder, and
// FCount agrees with the length of the list.
TEST(ListFolderFiles, ListsPlainFilesOnly) {
  test::MemoryFileSystem fs(L"CD");
  fs.PutFile(L"D:\\GANBAN\\D10A.TXT", "1");
  fs.PutFile(L"D:\\GANBAN\\G10.TXT", "");
  fs.PutFile(L"D:\\GANBAN\\HIDDEN.TXT", "x", FileAttributes{false, true, false, false});
  fs.PutFile(L"D:\\GANBAN\\SYSTEM.TXT", "x", FileAttributes{false, false, true, false});
  fs.PutFile(L"D:\\GANBAN\\READONLY.TXT", "x", FileAttributes{false, false, false, true});
  fs.PutFolder(L"D:\\GANBAN\\SUB");

  std::vector<std::wstring> names = ListFolderFiles(fs, L"D:\\GANBAN\\\\*.*");
  // The names are sorted because the test does not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"D10A.TXT", L"G10.TXT", L"READONLY.TXT"}));
  EXPECT_EQ(FCount(fs, L"D:\\GANBAN\\\\*.*"), 3);
}

// A folder that holds only a subfolder and a folder that does not exist both list nothing, and
// neither fails.
TEST(ListFolderFiles, AnEmptyOrMissingFolderListsNothing) {
  test::MemoryFileSystem fs(L"CD");
  fs.PutFolder(L"D:\\EMPTY\\SUB");
  EXPECT_TRUE(ListFolderFiles(fs, L"D:\\EMPTY\\*.*").empty());
  EXPECT_TRUE(ListFolderFiles(fs, L"D:\\NONE\\*.*").empty());
  EXPECT_EQ(FCount(fs, L"D:\\NONE\\*.*"), 0);
}

// SysDir gives the system folder on drive C. QPRTrim trims outer blanks and keeps inner ones.
// InCount counts every separator, doubled ones included. FileSize matches names whatever their
// case and gives 0 for a missing file.
TEST(OutsideLibrary, AnswersWhatItsCallersRelyOn) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFile(L"C:\\A\\FIVE.TXT", "12345");
  EXPECT_EQ(SysDir(fs), L"C:\\WINDOWS\\SYSTEM32");
  EXPECT_EQ(QPRTrim(L"  C:\\X Y\\  "), L"C:\\X Y\\");
  EXPECT_EQ(InCount(L"a\\b\\\\c", L"\\"), 3);
  EXPECT_EQ(InCount(L"abc", L"\\"), 0);
  EXPECT_EQ(FileSize(fs, L"c:\\a\\five.txt"), 5);
  EXPECT_EQ(FileSize(fs, L"C:\\A\\NONE.TXT"), 0);
  EXPECT_FALSE(fs.Content(L"C:\\A\\NONE.TXT"));  // asking creates nothing
}

}  // namespace
}  // namespace mobu
