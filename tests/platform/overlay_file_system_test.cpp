// The overlay a dry run converts on: every change stays in memory, what lies
// below is read but never changed. (That it behaves as a file system is shown
// by the file system suite, which it passes too.)
#include "platform/overlay_file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "memory_file_system.h"

namespace mobu {
namespace {

// Every kind of change goes through the overlay. The paths and contents below are recorded first,
// so they can be compared once the changes are done.
TEST(OverlayFileSystemTest, ChangesStayAboveAndReadsSeeThem) {
  test::MemoryFileSystem below(L"D");
  below.PutFile(L"D:\\GANBAN\\G50.TXT", "g50");
  below.PutFile(L"D:\\PATDAT\\L2.txt", "1,A\r\n");
  below.PutFile(L"D:\\PATDAT\\N4.TXT", "old");
  below.PutFile(L"D:\\PATDAT\\GONE.TXT", "x");
  const auto paths_before = below.AllPaths();
  std::map<std::wstring, std::optional<std::string>> contents_before;
  for (const auto& path : paths_before) contents_before[path] = below.Content(path);

  OverlayFileSystem overlay(below);
  overlay.MakeFolder(L"D:\\OUT");
  overlay.CopyFile(L"D:\\GANBAN\\G50.TXT", L"D:\\OUT\\G50.TXT");
  overlay.RenameFile(L"D:\\OUT\\G50.TXT", L"D:\\OUT\\N7.TXT");
  auto appended = overlay.OpenForAppend(L"D:\\PATDAT\\L2.txt");
  appended->Append("2,B\r\n");
  appended->Close();
  auto work = overlay.OpenForWriting(L"D:\\PATDAT\\N4_WK.TXT");
  work->Append("new");
  work->Close();
  overlay.RenameReplacing(L"D:\\PATDAT\\N4_WK.TXT", L"D:\\PATDAT\\N4.TXT");
  overlay.DeleteFile(L"D:\\PATDAT\\GONE.TXT");
  // A file that is not there is created empty, so its length is 0, and D11.TXT appears in the OUT
  // listing further down.
  EXPECT_EQ(overlay.OpenCreatingLength(L"D:\\OUT\\D11.TXT"), 0u);

  // Nothing below changed.
  EXPECT_EQ(below.AllPaths(), paths_before);
  for (const auto& [path, bytes] : contents_before) EXPECT_EQ(below.Content(path), bytes);

  // Reads see the changes.
  EXPECT_EQ(overlay.ReadFile(L"D:\\OUT\\N7.TXT"), "g50");
  // The copy was renamed away, so its first name no longer answers.
  EXPECT_FALSE(overlay.FileLength(L"D:\\OUT\\G50.TXT"));
  EXPECT_EQ(overlay.ReadFile(L"D:\\PATDAT\\L2.txt"), "1,A\r\n2,B\r\n");
  EXPECT_EQ(overlay.ReadFile(L"D:\\PATDAT\\N4.TXT"), "new");
  EXPECT_THROW(overlay.ReadFile(L"D:\\PATDAT\\GONE.TXT"), FileError);
  std::set<std::wstring> listed;
  // GONE.TXT was deleted and N4_WK.TXT was renamed onto N4.TXT, so neither is listed.
  for (const auto& entry : overlay.FindFiles(L"D:\\PATDAT\\*.*")) listed.insert(entry.name);
  EXPECT_EQ(listed, (std::set<std::wstring>{L"L2.txt", L"N4.TXT"}));
  listed.clear();
  for (const auto& entry : overlay.FindFiles(L"D:\\OUT\\*.*")) listed.insert(entry.name);
  EXPECT_EQ(listed, (std::set<std::wstring>{L"N7.TXT", L"D11.TXT"}));
}

// A file read-only below cannot be appended to or deleted above, an unreadable one cannot be
// opened, and no file can be written in a folder that is missing.
TEST(OverlayFileSystemTest, WhatWindowsRefusesBelowIsRefusedAbove) {
  test::MemoryFileSystem below(L"D");
  below.PutFile(L"D:\\PATDAT\\L2.txt", "1,A\r\n");
  below.MakeReadOnly(L"D:\\PATDAT\\L2.txt");
  below.PutFile(L"D:\\PATDAT\\L1.txt", "1,A\r\n");
  below.MakeUnreadable(L"D:\\PATDAT\\L1.txt");
  OverlayFileSystem overlay(below);
  EXPECT_THROW(overlay.OpenForAppend(L"D:\\PATDAT\\L2.txt"), FileError);
  EXPECT_THROW(overlay.DeleteFile(L"D:\\PATDAT\\L2.txt"), FileError);
  EXPECT_THROW(overlay.OpenCreatingLength(L"D:\\PATDAT\\L1.txt"), FileError);
  EXPECT_THROW(overlay.OpenForWriting(L"D:\\NOFOLDER\\A.TXT"), FileError);
  // The refused append left the read-only file's bytes below as they were.
  EXPECT_EQ(below.Content(L"D:\\PATDAT\\L2.txt"), "1,A\r\n");
}

}  // namespace
}  // namespace mobu
