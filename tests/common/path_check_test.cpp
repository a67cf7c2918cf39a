/*
 * Checks CheckFolderPath, which rewrites a typed folder path in place and says whether it can be
 * used, on a file system with drives C and D. In these cases a usable path is trimmed and gets a
 * trailing backslash, even after a bare drive or "D:DATA". A malformed drive part brings up
 * exactly one information message through the prompter; other refusals are silent.
 */
#include "common/path_check.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"

namespace mobu {
namespace {

// The exact text the check must show, compared whole along with the title, buttons and icon.
const std::wstring kDriveNameMessage =
    L"規定値のドライブ名が正しくありません。ドライブ名は１文字のアルファベットと \":\" "
    L"でなければいけません。  例 \"C:\", \"D:\"...";

// typed is the input; usable is the expected result; left_as is how the string reads afterwards;
// drive_message says whether the drive-name message is expected.
struct PathCase {
  const wchar_t* typed;
  bool usable;
  const wchar_t* left_as;
  bool drive_message;
};

// A refused path is not always left as typed. "D:\DATA\\B" gets its backslash before the empty
// component refuses it, and blanks are trimmed to nothing. A well-formed but absent drive such as
// Q: and a digit drive are refused without a message.
TEST(CheckFolderPath, NormalisesOrRefusesAPath) {
  const PathCase cases[] = {
      {L"  D:\\DATA\\B-1  ", true, L"D:\\DATA\\B-1\\", false},
      {L"D:", true, L"D:\\", false},
      {L"d:", true, L"d:\\", false},
      {L"D:\\", true, L"D:\\", false},
      {L"D:DATA", true, L"D:\\DATA\\", false},
      {L"D:\\DATA\\", true, L"D:\\DATA\\", false},
      {L"D:\\DATA\\\\B", false, L"D:\\DATA\\\\B\\", false},
      {L"D:\\*.TXT", false, L"D:\\*.TXT", false},
      {L"D:\\A?", false, L"D:\\A?", false},
      {L"Q:\\DATA", false, L"Q:\\DATA", false},  // no such drive
      {L"1:\\DATA", false, L"1:\\DATA", false},
      {L"", false, L"", true},
      {L"   ", false, L"", true},
      {L"DATA", false, L"DATA", true},
      {L"Ｄ:\\DATA", false, L"Ｄ:\\DATA", true},  // full-width letter
      {L"\\\\server\\share", false, L"\\\\server\\share", true},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh file system and a fresh prompter, so the recorded messages are that
    // case's only.
    test::MemoryFileSystem fs(L"CD");
    test::RecordingPrompter prompter;
    std::wstring path = c.typed;
    EXPECT_EQ(CheckFolderPath(fs, path, prompter), c.usable) << ToUtf8(c.typed);
    EXPECT_EQ(path, c.left_as) << ToUtf8(c.typed);
    if (c.drive_message) {
      ASSERT_EQ(prompter.messages.size(), 1u) << ToUtf8(c.typed);
      EXPECT_EQ(prompter.messages[0], (RunMessage{kDriveNameMessage, L"StravoTR Mobu",
                                                      MessageButtons::kOk,
                                                      MessageIcon::kInformation}));
    } else {
      EXPECT_TRUE(prompter.messages.empty()) << ToUtf8(c.typed);
    }
  }
}

}  // namespace
}  // namespace mobu
