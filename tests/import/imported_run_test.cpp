// The source folder built from the Ministry's 4.00 example, converted by the
// unchanged Execute run: what the target files must then hold, as the rules
// of the import give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/messages.h"
#include "faulty_file_system.h"
#include "import/boring_xml.h"
#include "import/import_refusal.h"
#include "import/imported_run.h"
#include "import/source_files.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "tables/soil_code_tables.h"
#include "test_support.h"

namespace mobu {
namespace {

std::vector<std::wstring> LinesOf(const std::string& bytes) {
  std::vector<std::wstring> lines;
  std::wstring text = DecodeCp932(bytes);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(L"\r\n", start);
    EXPECT_NE(end, std::wstring::npos) << "a line without CR LF";
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

constexpr wchar_t kXml[] = L"D:\\IMPORT\\XML\\2026\\BED0400.XML";

std::string ExampleBytes() {
  return test::ReadHostFile(std::filesystem::path(MOBU_IMPORT_TEST_DATA) / "samples/BED0400.XML");
}

class ImportedRunTest : public ::testing::Test {
 protected:
  ImportedRunTest() : fs_(L"CD") {
    fs_.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs_.PutFile(L"D:\\PATDAT\\KISHITU.TXT", "");
    fs_.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
    fs_.PutFolder(L"D:\\DATA");
    fs_.PutFile(kXml, ExampleBytes());
    // The file lies deep enough for the folder above it to be the base
    // folder of a boring folder there: its tables are not the import's.
    fs_.PutFile(L"D:\\IMPORT\\XML\\2026\\G10A.TXT", "1001,,礫,\r\n");
    fs_.PutFile(L"D:\\IMPORT\\XML\\2026\\D12A.TXT", "1,X\r\n");
    prompter_.source_text = kXml;
    prompter_.destination_text = L"D:\\DATA\\B-1";
    prompter_.answers = {Answer::kYes};  // make the destination
    outcome_ = RunImportedConversion(fs_, StartupSettings{L"D:\\PATDAT\\"}, prompter_.Request(),
                                     prompter_)
                   .outcome;
  }

  std::vector<std::wstring> Destination(const std::wstring& name) {
    return LinesOf(fs_.ReadFile(L"D:\\DATA\\B-1\\" + name));
  }

  test::MemoryFileSystem fs_;
  test::RecordingPrompter prompter_;
  RunOutcome outcome_ = RunOutcome::kRefused;
};

TEST_F(ImportedRunTest, LayersGetTheirNamesAndCodes) {
  ASSERT_EQ(outcome_, RunOutcome::kCompleted);
  const ImportedSource source =
      BuildSourceFiles(ReadBoringFile(ExampleBytes()), BuiltInSoilCodeTables(), kXml);
  EXPECT_EQ(fs_.ReadFile(L"D:\\DATA\\B-1\\D10B.TXT"), test::Lines(*source.files.d10b));
  // The new main names lie in the base folder, which is not the boring's
  // folder here: the copy of the folder holds no G10A.TXT.
  EXPECT_FALSE(fs_.Attributes(L"D:\\DATA\\B-1\\G10A.TXT").has_value());
  // Nothing is written beside the exchange file.
  EXPECT_EQ(fs_.FindFiles(L"D:\\IMPORT\\XML\\2026\\*.*").size(), 3u);
  // Each description's code is that of its record in KISHITU.TXT after the run.
  std::map<std::wstring, std::wstring> codes;
  for (const auto& fields : test::CommaRecords(fs_.ReadFile(L"D:\\PATDAT\\KISHITU.TXT"))) {
    codes.emplace(fields.at(1), fields.at(0));
  }
  const std::pair<const wchar_t*, const wchar_t*> layers[] = {
      {L"1.80", L"埋土（砂）"},    {L"3.00", L"シルト質砂"},    {L"7.40", L"シルト混り砂"},
      {L"10.60", L"シルト質砂"},   {L"22.45", L"シルト"},       {L"23.70", L"粘性土"},
      {L"24.55", L"シルト混り砂"}, {L"27.95", L"砂・シルト互層"}, {L"30.15", L"礫"},
      {L"32.15", L"軟岩"},
  };
  const auto x1 = test::CommaRecords(fs_.ReadFile(L"D:\\DATA\\B-1\\X1.txt"));
  ASSERT_EQ(x1.size(), std::size(layers));
  for (std::size_t k = 0; k < x1.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const std::vector<std::wstring>& fields = x1[k];
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], test::RightAligned(L" " + std::to_wstring(k + 1), 3));
    EXPECT_EQ(fields[1], test::RightAligned(layers[k].first, 7));
    EXPECT_EQ(fields[3], layers[k].second);
    ASSERT_TRUE(codes.count(fields[3]));
    EXPECT_EQ(fields[2], codes[fields[3]]);
  }
}

TEST_F(ImportedRunTest, PenetrationTestsNotesAndThePosition) {
  ASSERT_EQ(outcome_, RunOutcome::kCompleted);
  // Depth, blows, the N-value (30 blows over the penetration in cm, the
  // integer part), the penetration in cm; the further fields blank.
  const std::wstring blank = L",   ,   ,   ,   ,   ,   ";
  EXPECT_EQ(Destination(L"X5.txt"),
            (std::vector<std::wstring>{
                L"  1,   1.15,  3,  2, 45" + blank,  L"  2,   2.15,  4,  3, 40" + blank,
                L"  3,   3.15, 17, 17, 30" + blank,  L"  4,   4.15, 12, 12, 30" + blank,
                L"  5,   5.15,  3,  2, 36" + blank,  L"  6,   6.15,  0,  0, 34" + blank,
                L"  7,   7.15,  8,  8, 30" + blank,  L"  8,   8.15, 26, 26, 30" + blank,
                L"  9,   9.15, 24, 24, 30" + blank,  L" 10,  10.15, 27, 27, 30" + blank,
                L" 11,  11.15, 33, 33, 30" + blank,  L" 12,  12.15, 44, 44, 30" + blank,
                L" 13,  13.15, 50, 75, 20" + blank,  L" 14,  14.15, 50,115, 13" + blank,
                L" 15,  15.15, 50,100, 15" + blank,
            }));
  EXPECT_EQ(Destination(L"X12.TXT"),
            (std::vector<std::wstring>{
                L"  1,   0.00,\"含水量少ない。 木片混入。\"",
                L"  2,   1.80,\"含水量多い。 腐植物混入。\"",
                L"  3,   3.00,\"含水量多い。 腐植物混入。 部分的に砂を挟む。\"",
                L"  4,   7.40,\"含水量多い。 所々、腐植物混入。\"",
                L"  5,  10.60,\"含水量中位。 部分的に凝固している。\"",
                L"  6,  22.45,\"含水量中位。 部分的にシルトを挟む。\"",
                L"  7,  23.70,\"含水量中位。 部分的に砂を挟む。\"",
                L"  8,  24.55,\"砂岩\"",
                L"  9,  27.95,\"シルト岩\"",
            }));
  std::vector<std::wstring> title = Destination(L"titl01.txt");
  ASSERT_GE(title.size(), 16u);
  const std::vector<std::wstring> wanted = {L"", L"", L"", L"    ", L"  ", L"  ", L"    ", L"  ",
                                            L"  ", L"", L" 34", L"59", L"53.20", L"135", L"49",
                                            L"58.20"};
  for (std::size_t i = 0; i < title.size(); ++i) {
    EXPECT_EQ(title[i], i < wanted.size() ? wanted[i] : L"") << "line " << i + 1;
  }
}

#ifdef _WIN32
// What the import says of a file it refuses.
std::wstring ReadersRefusal(const std::string& bytes) {
  try {
    ReadBoringFile(bytes);
  } catch (const ImportRefused& refusal) {
    return refusal.text();
  }
  return L"read without complaint";
}
#endif

// What a run on an exchange file says when it stops before its steps: the
// source box's refusals name the file as typed, the run's own refusals name
// the file and never the folder built from it, and the report keeps it all.
TEST(ImportedRunStops, EachStopNamesTheFile) {
  const std::string empty_boring =
      "<?xml version=\"1.0\"?><ボーリング情報 DTD_version=\"4.00\"><コア情報/></ボーリング情報>";
  struct Case {
    const char* what;
    std::wstring source, destination;
    std::vector<RunMessage> messages;
    RunOutcome outcome;
    std::optional<PathBox> box;
    bool titled;  // the file was read: the report has its title values
  };
  const std::wstring xml = L"D:\\XML\\B-1.xml";
  const std::string bad_xml = "<?xml version=\"1.0\"?>\n<";
  // Where the XML reader finds a fault out is its own (xml_tree_test.cpp):
  // libxml2 (Linux) at the '<' left open, MSXML (Windows) where it stood.
#ifdef _WIN32
  const std::wstring not_well_formed = ReadersRefusal(bad_xml);
#else
  const std::wstring not_well_formed = L"XML として読めません（2 行 1 桁目）。";
#endif
  const auto refused = [](std::wstring text, std::wstring title) {
    return RunMessage{std::move(text), std::move(title), MessageButtons::kOk, MessageIcon::kExclamation};
  };
  const Case cases[] = {
      {"missing", L" D:\\XML\\NONE.xml ", L"D:\\OUT",
       {refused(kBadPathMessage, L"D:\\XML\\NONE.xml")}, RunOutcome::kRefused, PathBox::kSource, false},
      {"no drive", L"XML\\B-1.xml", L"D:\\OUT",
       {{kDriveNameMessage, kApplicationTitle, MessageButtons::kOk, MessageIcon::kInformation},
        refused(kBadPathMessage, L"XML\\B-1.xml")},
       RunOutcome::kRefused, PathBox::kSource, false},
      {"not well-formed", L"D:\\XML\\BAD.xml", L"D:\\OUT",
       {refused(not_well_formed, L"D:\\XML\\BAD.xml")}, RunOutcome::kRefused, PathBox::kSource, false},
      {"no layer", L"D:XML\\EMPTY.xml", L"D:\\OUT", {refused(kNoDataMessage, L"D:\\XML\\EMPTY.xml")},
       RunOutcome::kRefused, std::nullopt, true},
      {"the file as destination", xml, L"d:\\xml\\b-1.XML", {refused(kSameFolderMessage, xml)},
       RunOutcome::kRefused, std::nullopt, true},
      {"a destination inside the file", xml, xml + L"\\OUT",
       {{kCreateFoldersQuestion, kApplicationTitle, MessageButtons::kYesNo, MessageIcon::kQuestion},
        {kFailedMessage + L"\n" + xml + L"\\OUT\n" + FileError(L"", FailureReason::kCannotMakeFolder).ReasonText(),
         kApplicationTitle, MessageButtons::kOk, MessageIcon::kExclamation}},
       RunOutcome::kFailed, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryFileSystem fs(L"CD");
    fs.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs.PutFile(xml, ExampleBytes());
    fs.PutFile(L"D:\\XML\\BAD.xml", bad_xml);
    fs.PutFile(L"D:\\XML\\EMPTY.xml", empty_boring);
    const auto before = fs.AllPaths();
    test::RecordingPrompter prompter;
    prompter.answers = {Answer::kYes};
    RunReport report;
    const RunResult result = RunImportedConversion(fs, StartupSettings{L"D:\\PATDAT\\"},
                                                   {c.source, c.destination}, prompter, &report);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.refused_box, c.box);
    EXPECT_EQ(prompter.messages, c.messages);
    EXPECT_EQ(fs.AllPaths(), before);
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.title.has_value(), c.titled);
    ASSERT_EQ(report.messages.size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(report.messages[i], c.messages[i].text);
  }
}

// Whatever any file operation of a run on an exchange file throws, the run
// ends with the message of a failed run (or a refusal of the file it could
// not read), and nothing escapes it.
TEST(ImportedRunStops, AnythingThrownAtAnyOperationEndsTheRunWithItsMessage) {
  const auto disk = [] {
    auto fs = std::make_unique<test::MemoryFileSystem>(L"CD");
    fs->PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs->PutFile(L"D:\\PATDAT\\KISHITU.TXT", "");
    fs->PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
    fs->PutFolder(L"D:\\DATA");
    fs->PutFile(kXml, ExampleBytes());
    return fs;
  };
  const RunRequest request{kXml, L"D:\\DATA\\B-1"};
  auto clean = disk();
  test::FaultyFileSystem counting(*clean);
  test::RecordingPrompter yes;
  yes.answers = {Answer::kYes};
  ASSERT_EQ(RunImportedConversion(counting, StartupSettings{L"D:\\PATDAT\\"}, request, yes).outcome,
            RunOutcome::kCompleted);
  int cases = 0;
  for (test::OperationKind kind : test::kOperationKinds) {
    for (int k = 1; k <= counting.Count(kind); ++k) {
      for (test::Thrown thrown : test::kThrownKinds) {
        const std::string what = std::string(test::KindName(kind)) + " " + std::to_string(k) + ", " +
                                 test::ThrownName(thrown);
        auto fs = disk();
        test::FaultyFileSystem faulty(*fs, test::Fault{kind, k, thrown});
        test::RecordingPrompter prompter;
        prompter.answers = {Answer::kYes};
        RunReport report;
        RunResult result;
        EXPECT_NO_THROW(result = RunImportedConversion(faulty, StartupSettings{L"D:\\PATDAT\\"},
                                                       request, prompter, &report))
            << what;
        ASSERT_TRUE(faulty.injected()) << what;
        ++cases;
        EXPECT_EQ(report.outcome, result.outcome) << what;
        if (result.outcome == RunOutcome::kCompleted) {
          // Only the size the report asks for once the run is done, and the
          // marker of an added name, which no one needs to make.
          const std::wstring& path = faulty.injected()->path();
          const bool marker = thrown == test::Thrown::kFileError && path.find(L"PATADD") != std::wstring::npos;
          const bool measured = kind == test::OperationKind::kQuery && path.rfind(L"D:\\DATA\\B-1\\", 0) == 0;
          EXPECT_TRUE(marker || measured) << what << ": " << ToUtf8(path);
          continue;
        }
        ASSERT_FALSE(report.messages.empty()) << what;
        if (result.outcome == RunOutcome::kRefused) {  // the file or its path could not be read
          EXPECT_EQ(thrown, test::Thrown::kFileError) << what;
          continue;
        }
        const std::wstring& message = report.messages.back();
        EXPECT_EQ(message.rfind(kFailedMessage + L"\n", 0), 0u) << what << ": " << ToUtf8(message);
        if (thrown == test::Thrown::kOutOfMemory) {
          EXPECT_EQ(message.substr(message.size() - kOutOfMemoryReason.size()), kOutOfMemoryReason) << what;
        } else if (thrown == test::Thrown::kInternalError) {
          EXPECT_EQ(message.substr(message.size() - kInternalErrorReason.size()), kInternalErrorReason)
              << what;
        }
      }
    }
  }
  EXPECT_GT(cases, 100);
}

// A folder whose name ends in ".xml" is a folder; a file so named, wherever
// the text names it, an exchange file.
TEST(ImportedRunStops, OnlyAFileNamedXmlIsAnExchangeFile) {
  test::MemoryFileSystem fs(L"D");
  fs.PutFile(L"D:\\A.xml\\D10A.TXT", "x");
  fs.PutFile(L"D:\\B.XML", "x");
  EXPECT_FALSE(IsBoringXml(fs, L"D:\\A.xml"));
  EXPECT_TRUE(IsBoringXml(fs, L" D:\\B.XML "));
  EXPECT_TRUE(IsBoringXml(fs, L"D:\\C.Xml"));  // missing: refused as an exchange file
  EXPECT_FALSE(IsBoringXml(fs, L"D:\\B.XML\\"));
  EXPECT_FALSE(IsBoringXml(fs, L"D:\\B.xmlx"));
}

}  // namespace
}  // namespace mobu
