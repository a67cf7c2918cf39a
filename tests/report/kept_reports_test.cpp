/*
 * Checks how report pages are named, written, pruned and found. KeepReport writes a page into
 * kFolder, making any missing folders, under a name built from the local time to the millisecond
 * and a run's folder name. LatestReport then finds the newest such page in that folder. The tests
 * build their times with At and list the folder through Names, so the order FindFiles returns does
 * not matter. Pages beyond kReportsKept are removed oldest first, and files not named like pages
 * are left alone.
 */
#include "report/kept_reports.h"

#include <gtest/gtest.h>

#include "tests/faulty_file_system.h"
#include "tests/memory_file_system.h"

namespace mobu::kept_reports_test {
namespace {

const std::wstring kFolder = L"C:\\USERS\\ME\\LOCAL\\mobu\\reports";

// Every time falls on one day and minute, so names differ only in their seconds and milliseconds:
// At(7, 45) gives the stamp 090507-045.
LocalTime At(int second, int millisecond = 0) { return {2026, 12, 3, 9, 5, second, millisecond}; }

std::vector<std::wstring> Names(test::MemoryFileSystem& fs) {
  std::vector<std::wstring> names;
  for (const DirEntry& entry : fs.FindFiles(kFolder + L"\\*.*")) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

// The millisecond is zero-padded, so 45 becomes 045. Each character that a file name cannot hold,
// the tab included, becomes '_', and full-width text stays as it is.
TEST(KeptReportsTest, NamesAPageByTheTimeThenTheFolder) {
  EXPECT_EQ(KeptReportName(At(7, 45), L"B-1"), L"20261203-090507-045-B-1.html");
  EXPECT_EQ(KeptReportName(At(7), L"a:b*c?\"<>|/\\\td"), L"20261203-090507-000-a_b_c________d.html");
  EXPECT_EQ(KeptReportName(At(7), L"ボーリング１"), L"20261203-090507-000-ボーリング１.html");
}

// A trailing backslash is ignored, an empty destination falls back to the source, and a bare drive
// gives its letter.
TEST(KeptReportsTest, KnowsARunByItsDestinationElseItsSource) {
  struct Case {
    std::wstring source, destination, expected;
  };
  const Case cases[] = {
      {L"D:\\GANBAN", L"D:\\DATA\\B-1", L"B-1"},
      {L"D:\\GANBAN", L"D:\\DATA\\B-1\\", L"B-1"},
      {L"D:\\SITE\\B-2", L"", L"B-2"},
      {L"D:\\GANBAN", L"E:\\", L"E"},
      {L"", L"", L""},
  };
  for (const Case& run : cases) {
    EXPECT_EQ(RunFolderName(run.source, run.destination), run.expected) << run.destination;
  }
  EXPECT_EQ(BatchFolderName(L"D:\\ARCHIVE\\2025"), L"一括-2025");
}

TEST(KeptReportsTest, WritesThePageIntoFoldersItMakes) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFolder(L"C:\\USERS\\ME\\LOCAL");
  const std::wstring path = KeepReport(fs, kFolder, At(7), L"B-1", "<html>1</html>");
  EXPECT_EQ(path, kFolder + L"\\20261203-090507-000-B-1.html");
  EXPECT_EQ(fs.Content(path), "<html>1</html>");
  EXPECT_EQ(LatestReport(fs, kFolder), path);
}

// When a page's time is not later than the newest page's, it takes one millisecond past it.
// Writing at 07-999 three times gives 07-999, 08-000 and 08-001, so the names stay unique and sort
// in the order the pages were written.
TEST(KeptReportsTest, RunsOfOneMillisecondEachKeepTheirPageInTheirOrder) {
  test::MemoryFileSystem fs(L"C");
  KeepReport(fs, kFolder, At(7, 999), L"B-2", "first");
  KeepReport(fs, kFolder, At(7, 999), L"B-2", "second");
  const std::wstring third = KeepReport(fs, kFolder, At(7, 999), L"B-1", "third");
  EXPECT_EQ(Names(fs), (std::vector<std::wstring>{L"20261203-090507-999-B-2.html",
                                                  L"20261203-090508-000-B-2.html",
                                                  L"20261203-090508-001-B-1.html"}));
  EXPECT_EQ(LatestReport(fs, kFolder), third);
  EXPECT_EQ(fs.Content(third), "third");
}

// The day rolls over too: one millisecond past 23:59:59.999 is midnight of the next day.
TEST(KeptReportsTest, APageAfterTheClockWentBackStillComesLast) {
  test::MemoryFileSystem fs(L"C");
  KeepReport(fs, kFolder, {2026, 12, 3, 23, 59, 59, 999}, L"B-1", "first");
  const std::wstring second = KeepReport(fs, kFolder, At(7), L"B-2", "second");
  EXPECT_EQ(second, kFolder + L"\\20261204-000000-000-B-2.html");
  EXPECT_EQ(LatestReport(fs, kFolder), second);
}

// Only entries whose whole name has the page form count toward kReportsKept, so a folder with such
// a name and the user's files survive the pruning.
TEST(KeptReportsTest, KeepsTheNewestPagesAndTheUsersOwnFiles) {
  test::MemoryFileSystem fs(L"C");
  fs.PutFile(kFolder + L"\\my notes.html", "mine");
  fs.PutFile(kFolder + L"\\20261203.html", "mine too");
  fs.PutFolder(kFolder + L"\\20261203-090500-000-folder.html");
  for (int i = 0; i < static_cast<int>(kReportsKept) + 5; ++i) {
    KeepReport(fs, kFolder, {2026, 12, 3, 10, i / 60, i % 60, 0}, L"B", std::to_string(i));
  }
  const std::vector<std::wstring> names = Names(fs);
  // kReportsKept pages remain, plus the three entries put in by hand.
  ASSERT_EQ(names.size(), kReportsKept + 3);
  EXPECT_EQ(names.front(), L"20261203-090500-000-folder.html");
  EXPECT_EQ(names[1], L"20261203-100005-000-B.html");  // the five oldest pages went
  EXPECT_EQ(names[names.size() - 2], L"20261203.html");
  EXPECT_EQ(names.back(), L"my notes.html");
  EXPECT_EQ(fs.Content(*LatestReport(fs, kFolder)), std::to_string(kReportsKept + 4));
}

// An empty or missing folder gives no page, and so does a folder holding only files not named like
// pages.
TEST(KeptReportsTest, NoPageBeforeTheFirstRun) {
  test::MemoryFileSystem fs(L"C");
  EXPECT_EQ(LatestReport(fs, kFolder), std::nullopt);
  fs.PutFile(kFolder + L"\\readme.html", "");
  EXPECT_EQ(LatestReport(fs, kFolder), std::nullopt);
}

// Whether writing or renaming fails, KeepReport throws FileError and the folder on disk is left
// empty, so no partial page remains.
TEST(KeptReportsTest, APageThatCannotBeWrittenLeavesNothingBehind) {
  for (test::OperationKind kind : {test::OperationKind::kWrite, test::OperationKind::kRename}) {
    test::MemoryFileSystem disk(L"C");
    disk.PutFolder(kFolder);
    test::FaultyFileSystem fs(disk, test::Fault{kind, 1});
    EXPECT_THROW(KeepReport(fs, kFolder, At(7), L"B-1", "page"), FileError) << test::KindName(kind);
    EXPECT_EQ(Names(disk), std::vector<std::wstring>{}) << test::KindName(kind);
  }
}

}  // namespace
}  // namespace mobu::kept_reports_test
