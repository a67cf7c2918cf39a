// The report files of mobu-convert: where a name on the command line leads,
// what is refused before the run, and a report written whole or not at all.
#include "cli/report_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/codec.h"
#include "tests/faulty_file_system.h"
#include "tests/memory_file_system.h"

namespace mobu {
namespace {

const std::wstring kReports = L"D:\\REPORTS";

Options WithReports(std::vector<std::string> reports, std::wstring source = L"D:\\GANBAN") {
  Options options;
  options.source = std::move(source);
  options.destination = L"D:\\OUT";
  options.reports = std::move(reports);
  return options;
}

// A disk with the source folder, a folder for reports holding an earlier
// report, a folder named like a report and a read-only report, and E: as a
// second letter for D:.
test::MemoryFileSystem Disk() {
  test::MemoryFileSystem fs(L"CDE");
  fs.PutFolder(L"D:\\GANBAN");
  fs.PutFile(kReports + L"\\old.json", "old report");
  fs.PutFolder(kReports + L"\\taken.json");
  fs.PutFile(kReports + L"\\kept.html", "kept page");
  fs.MakeReadOnly(kReports + L"\\kept.html");
  fs.AddDriveAlias(L'E', L'D');
  return fs;
}

// The names in the folder of reports, sorted.
std::vector<std::wstring> Names(test::MemoryFileSystem& fs) {
  std::vector<std::wstring> names;
  for (const DirEntry& entry : fs.FindFiles(kReports + L"\\*.*")) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

// A host path as ReportPath gives it.
std::wstring Text(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.wstring();
#else
  return FromUtf8(path.string());
#endif
}

TEST(ReportFilesTest, ADriveLetterAndAColonMakeTheDriveFormAnythingElseIsAHostPath) {
  EXPECT_EQ(ReportPath("D:\\REPORTS\\set20.html"), L"D:\\REPORTS\\set20.html");
  EXPECT_EQ(ReportPath("d:/reports/set20.json"), L"d:/reports/set20.json");
  EXPECT_EQ(ReportPath("D:set20.htm"), L"D:set20.htm");
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EQ(ReportPath("set20.html"), Text(here / "set20.html"));
  EXPECT_EQ(ReportPath("\xE5\xA0\xB1\xE5\x91\x8A.json"), Text(here / std::filesystem::path(u8"報告.json")));
  // A path of the host from its root stays as it is.
  EXPECT_EQ(ReportPath(ToUtf8(Text(here / "r.json"))), Text(here / "r.json"));
}

TEST(ReportFilesTest, RefusesAReportThatCannotBeWrittenWhereAskedBeforeTheRun) {
  struct Case {
    std::vector<std::string> reports;
    std::wstring source;
    std::optional<std::wstring> problem;
  };
  const Case cases[] = {
      {{"D:\\REPORTS\\new.json", "D:\\REPORTS\\new.html"}, L"D:\\GANBAN", std::nullopt},
      {{"d:\\reports\\OLD.JSON"}, L"D:\\GANBAN", std::nullopt},  // replaced, whatever the case
      {{"D:\\REPORTS\\new.json", "D:\\NONE\\r.json"}, L"D:\\GANBAN",
       kReportFolderMissingMessage + L"D:\\NONE\\r.json"},
      {{"Q:\\r.json"}, L"D:\\GANBAN", kReportFolderMissingMessage + L"Q:\\r.json"},  // no such drive
      {{"D:\\REPORTS\\taken.json"}, L"D:\\GANBAN", kReportNotWrittenMessage + L"D:\\REPORTS\\taken.json"},
      {{"D:\\REPORTS\\kept.html"}, L"D:\\GANBAN", kReportNotWrittenMessage + L"D:\\REPORTS\\kept.html"},
      {{"E:\\ganban\\r.html"}, L"D:\\GANBAN", kReportInSourceMessage + L"E:\\ganban\\r.html"},
      {{"D:\\REPORTS\\r.json"}, L"E:\\", kReportInSourceMessage + L"D:\\REPORTS\\r.json"},  // a batch's root
      {{"D:\\REPORTS\\r.json"}, L"D:\\NONE", std::nullopt},  // the run refuses the source itself
  };
  for (const Case& check : cases) {
    const std::string what = testing::PrintToString(check.reports);
    test::MemoryFileSystem fs = Disk();
    const std::vector<std::wstring> before = fs.AllPaths();
    EXPECT_EQ(ReportFileProblem(WithReports(check.reports, check.source), fs), check.problem) << what;
    // The check leaves nothing behind: no work file, no report made.
    EXPECT_EQ(fs.AllPaths(), before) << what;
    EXPECT_EQ(fs.Content(kReports + L"\\old.json"), "old report") << what;
  }
}

TEST(ReportFilesTest, WritesEachReportInTheFormatOfItsNameInPlaceOfTheOldOne) {
  test::MemoryFileSystem fs = Disk();
  Options options = WithReports({"D:\\REPORTS\\old.json", "D:\\REPORTS\\page.HTM"});
  options.dry_run = true;
  ASSERT_TRUE(WriteReports(fs, options, {}, ReportHeading{.batch = true}));
  const std::string json = fs.Content(kReports + L"\\old.json").value_or("");
  EXPECT_TRUE(json.starts_with("{")) << json;
  EXPECT_NE(json.find("\"dry_run\": true"), std::string::npos) << json;
  EXPECT_TRUE(fs.Content(kReports + L"\\page.HTM").value_or("").starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(Names(fs), (std::vector<std::wstring>{L"kept.html", L"old.json", L"page.HTM", L"taken.json"}));
}

// Each operation of writing a report failed in turn (the open of the work
// file, each write, the flush, the close, the rename): the report is not
// written and says so, the old report is whole, and no work file is left.
TEST(ReportFilesTest, AReportThatCannotBeWrittenLeavesTheOldOneAndNoWorkFile) {
  const Options options = WithReports({"D:\\REPORTS\\old.json"});
  test::MemoryFileSystem counted_disk = Disk();
  test::FaultyFileSystem counted(counted_disk);
  ASSERT_TRUE(WriteReports(counted, options, {}));
  int faults = 0;
  for (test::OperationKind kind : test::kOperationKinds) {
    for (int ordinal = 1; ordinal <= counted.Count(kind); ++ordinal, ++faults) {
      const std::string what = std::string(test::KindName(kind)) + " " + std::to_string(ordinal);
      test::MemoryFileSystem disk = Disk();
      const std::vector<std::wstring> before = disk.AllPaths();
      test::FaultyFileSystem fs(disk, test::Fault{kind, ordinal});
      EXPECT_FALSE(WriteReports(fs, options, {})) << what;
      EXPECT_TRUE(fs.injected().has_value()) << what;
      EXPECT_EQ(disk.Content(kReports + L"\\old.json"), "old report") << what;
      EXPECT_EQ(disk.AllPaths(), before) << what;
    }
  }
  EXPECT_GE(faults, 5);
}

}  // namespace
}  // namespace mobu
