// A whole run over a small but complete boring, failed at each of its file
// operations in turn: every open, write, rename, delete, folder creation and
// query (counted as tests/faulty_file_system.h counts them). For each failure:
//
// - the run stops with the failure message (OK, exclamation icon, the
//   application title; "変換中にエラーが発生しました。", the file, the reason),
//   the pointer back to normal and the message line emptied; only the marker
//   PATADD.txt may fail without stopping the run (a missing optional file is
//   never opened, so no injected failure concerns one);
// - no later step runs: the run made exactly the calls that a complete run
//   makes up to the failed one, and after it only the writes and closes of
//   files that were open when it failed, and the removal of the destination
//   folders it had just made;
// - the reference tables of the PATDAT folder are whole (see TableGrowth);
// - the source folder, its base folder and the system folder are unchanged;
// - the file that the failure concerned was not deleted for it;
// - a rerun without failures completes with the destination folder of a
//   complete run: every soil description and title name keeps the code the
//   complete run gave it, and no table holds a code or a name twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/folder_setting.h"
#include "faulty_file_system.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "run/execute_run.h"
#include "test_support.h"

namespace mobu::injected_faults_test {
namespace {

using test::Lines;

using test::FaultyFileSystem;
using test::MemoryFileSystem;
using test::OperationKind;

constexpr wchar_t kSource[] = L"D:\\WORK\\SITE\\B\\GANBAN\\";
constexpr wchar_t kBase[] = L"D:\\WORK\\SITE\\B\\";
constexpr wchar_t kOut[] = L"D:\\OUT\\B-1\\";
constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";
constexpr wchar_t kSystem[] = L"C:\\WINDOWS\\SYSTEM32\\";
constexpr wchar_t kMarker[] = L"C:\\MOBU\\PATADD.txt";

const RunMessage kQuestion{L"ﾌｫﾙﾀﾞがありません。新規作成しますか？", L"StravoTR Mobu",
                             MessageButtons::kYesNo, MessageIcon::kQuestion};

// How a run may change a reference table, and so which states of it a failed
// run may leave: the states a complete run passes the table through, each
// made by one atomic write. "Before" is the table as the fixture lays it out;
// the complete result, "after", is the table byte for byte as a complete run
// without failures leaves it.
enum class TableGrowth {
  // Read only: before.
  kNone,
  // Replaced in one step, once in this run (the fixture has one new soil
  // description): before or after, never a mix, never missing.
  kReplaced,
  // Grown by appending whole records, one write each: before followed by the
  // first n of the records that the complete run appends, in their order, n
  // from 0 to all of them (so before and after included), each a whole line
  // ended by CR LF. With one record that is before or after.
  kAppended,
};
// Across the two soil lists: a record that KISHITU.TXT gained with the code
// of an added name (1000 to 3999) is in XKISHITU.TXT too, so that a rerun
// finds the name again rather than giving it a second code.

struct Table {
  std::wstring name;  // below the PATDAT folder
  std::vector<std::wstring> before;
  TableGrowth growth = TableGrowth::kNone;
  // The complete result, derived by hand: for an appended table the records
  // the complete run appends, in order; for a replaced one, all its lines.
  std::vector<std::wstring> result = {};
};

// Fifteen property texts numbered from 1, as the layer table builder reads them.
std::vector<std::wstring> PropertyTexts(const std::wstring& prefix) {
  std::vector<std::wstring> lines;
  for (int p = 1; p <= 15; ++p) {
    lines.push_back(std::to_wstring(p) + L"," + prefix + static_cast<wchar_t>(L'A' + p - 1));
  }
  return lines;
}

const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = {
      {L"KONNYU.TXT", {L"3,崖錐堆積物,斜面,,0,0", L"12,洪積粘性土,,,0,0"}},
      // The name found only among the added names comes over with the fields
      // as read (blank fields empty); then the new name.
      {L"KISHITU.TXT",
       {L"0300,砂,    ,    ,    ,0000", L"0500,シルト,    ,    ,    ,0000",
        L"0600,粘性土,    ,    ,    ,0000", L"0700,有機質土,    ,    ,    ,0000",
        L"0910,腐植土,    ,    ,    ,0000"},
       TableGrowth::kAppended,
       {L"1000,礫混り砂質粘性土,,,,0000", L"1002,砂とシルトの互層,    ,    ,    ,0000"}},
      // The new name after the last code below 4000.
      {L"XKISHITU.TXT",
       {L"1000,礫混り砂質粘性土,    ,    ,    ,0000", L"1001,砂礫混りシルト,    ,    ,    ,0000",
        L"4001,盛土（礫混り）,    ,    ,    ,0000"},
       TableGrowth::kReplaced,
       {L"1000,礫混り砂質粘性土,    ,    ,    ,0000", L"1001,砂礫混りシルト,    ,    ,    ,0000",
        L"1002,砂とシルトの互層,    ,    ,    ,0000", L"4001,盛土（礫混り）,    ,    ,    ,0000"}},
      // Each title value gives a name that its table does not hold yet: a
      // name cut to 8 bytes, a code without an entry, a name cut to 4 bytes.
      {L"L1.txt", {L"1,北海道", L"4,神奈川県横浜市"}, TableGrowth::kAppended, {L"5,神奈川県"}},
      {L"L2.txt", {L"1,ロータリー式機械ボーリング", L"2,オーガーボーリング"},
       TableGrowth::kAppended, {L"3,4"}},
      {L"L3.txt", {L"1,砂", L"2,粘土質", L"3,礫"}, TableGrowth::kAppended, {L"4,粘土"}},
      {L"l10.txt", {L"100,粘性土", L"120,シルト"}},
      {L"L4.txt", {L"1,礫", L"2,砂"}},
      {L"L13.txt", {L"3,黄褐"}},
      {L"L14.txt", {L"1,硬い"}},
      {L"L15.txt", {L"1,湿潤"}},
      {L"L16.txt", {L"1,緩い"}},
      {L"L17.txt", {L"1,2,均一"}},
      {L"L18b.txt", {L"4,ア"}},
      {L"L19.txt", {L"1,灰"}},
      {L"L23.txt", {L"1,砂,a,b", L"12,礫,x,y"}},
      {L"L100.txt", {L"1,粘土dA", L"2,gA砂", L"3,dBgB"}},
      // The folder that Patdat.ini names.
      {L"LTABLE\\L8.txt", {L"5,シルト,x", L"10,砂,x"}},
      {L"LTABLE\\L9.txt", PropertyTexts(L"d")},
      {L"LTABLE\\L22.txt", PropertyTexts(L"g")},
  };
  return tables;
}

void Put(MemoryFileSystem& fs, const std::wstring& folder, const std::wstring& name,
         const std::vector<std::wstring>& lines) {
  fs.PutFile(folder + name, Lines(lines));
}

// A boring of four layers, a title block, a sample and one record of each
// kind of test, with the reference tables it needs.
void LayOutBoring(MemoryFileSystem& fs) {
  Put(fs, kSystem, L"Patdat32.ini", {L"[PATDAT]", L"D:\\PATDAT\\"});
  Put(fs, kSystem, L"Patdat.ini", {L"[PATDAT]", L"\"D:\\PATDAT\\LTABLE\\\",layer tables"});
  fs.PutFolder(L"C:\\MOBU");  // the program's folder, where the marker goes
  fs.PutFolder(L"D:\\OUT");   // B-1 is made after the question

  // Layers: one description of the main list, one of the added names only, a
  // new one, and below the first G10 depth one whose name G10A.TXT gives.
  Put(fs, kSource, L"D10A.TXT",
      {L"1,1.20,,,,,,,0,0,300,,,,,,,,,", L"2,3.45,,,,,,,2,10,600,,,,,,,,,",
       L"3,7.80,,,,,,,0,0,300,0,0,500,,,,,,", L"4,12.30,,,,,,,0,0,700,,,,,,,,,"});
  Put(fs, kSource, L"G10.TXT", {L"1,10.00,710,"});
  Put(fs, kSource, L"D12.TXT", {L"1,3.45,,5", L"2,7.80,粘土,12"});
  Put(fs, kSource, L"CNT.TXT", {L"\"B-1\"", L"\"K17\"", L"\"SITE\"", L"\"\"", L"21", L"3"});
  Put(fs, kSource, L"TITL1.TXT",
      {L"県道１２号改良工事に伴う", L"  地質調査業務", L"第２工区", L"Ｂ－１",
       L"北山建設株式会社", L"南町地内", L"  字北浦", L"", L"2026", L"5", L"7", L"2026", L"5",
       L"9", L"4", L"12", L"2", L"大和田 一郎", L"山本 次郎", L"川村 三郎", L"", L"12.50",
       L"20.45", L"4", L"5", L"4"});
  Put(fs, kSource, L"TITL2.TXT",
      {L"ロータリー式", L"  ボーリング", L"YBM-05", L"ND-100", L"35", L"40", L"52.3", L"139",
       L"46", L"0.8", L"0", L"86", L"66", L"40", L"φ86mm"});
  // Test records, under the names of the source system.
  Put(fs, kSource, L"G90.TXT", {L"1,0.50,120,表土"});
  Put(fs, kSource, L"D20.TXT", {L"1,0.50,0102,02"});
  Put(fs, kSource, L"N13.TXT", {L"1,4.00,02"});
  Put(fs, kSource, L"D60.TXT", {L"1,1.20,湧水", L"2,,あり"});
  Put(fs, kSource, L"D30.TXT", {L"1,1.15,6,30,2,2,2,,,"});
  Put(fs, kSource, L"N5.hed", {L"hed"});
  Put(fs, kSource, L"G50.TXT", {L"1,0.00,10,1.00,2.00,abc,def"});
  Put(fs, kSource, L"G31.TXT", {L"1,1.00,3"});  // the older layout
  Put(fs, kSource, L"G41.TXT", {L"1,2.00,1,2,3"});
  Put(fs, kSource, L"G41A.txt", {L"1,2.00,4,5,6,7"});
  Put(fs, kSource, L"G72.TXT", {L"1,3.00,1,2,4,記事"});
  Put(fs, kSource, L"D40.txt", {L"1,粘土,1,1.0,2.5,12,3,1"});
  Put(fs, kSource, L"G40.txt", {L"1,礫,12,2.0,0.5,1.5,7,11"});
  // The source base folder.
  Put(fs, kBase, L"G10A.TXT", {L"710,Pt,腐植土,ふしょくど"});
  Put(fs, kBase, L"D12A.TXT", {L"5,崖錐堆積物,がいすい", L"12,洪積粘性土,"});

  for (const auto& table : Tables()) Put(fs, kPatdat, table.name, table.before);
}

// The display form of a path in the failure message: doubled separators
// collapsed, the spelling kept.
std::wstring Collapsed(std::wstring path) {
  for (auto at = path.find(L"\\\\"); at != std::wstring::npos; at = path.find(L"\\\\", at)) {
    path.erase(at, 1);
  }
  return path;
}

// A path as a key: collapsed, ASCII letters upper case.
std::wstring KeyOf(const std::wstring& path) {
  std::wstring key = Collapsed(path);
  for (auto& c : key) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return key;
}

// Every file (with its bytes) and folder (without) below a folder.
using Snapshot = std::map<std::wstring, std::optional<std::string>>;

Snapshot Under(const MemoryFileSystem& fs, const std::wstring& folder) {
  Snapshot snapshot;
  const std::wstring prefix = KeyOf(folder);
  for (const auto& path : fs.AllPaths()) {
    std::wstring key = KeyOf(path);
    if (key.rfind(prefix, 0) == 0) snapshot[key] = fs.Content(path);
  }
  return snapshot;
}

// What the run must never change: the source folder with its base folder,
// and the system folder with the settings files.
Snapshot SourceSide(const MemoryFileSystem& fs) {
  Snapshot snapshot = Under(fs, kBase);
  snapshot.merge(Under(fs, L"C:\\WINDOWS\\"));
  return snapshot;
}

// The paths that one snapshot holds and the other does not, or with other bytes.
std::vector<std::wstring> DifferingPaths(const Snapshot& a, const Snapshot& b) {
  std::vector<std::wstring> differing;
  for (const auto& [path, bytes] : a) {
    auto other = b.find(path);
    if (other == b.end() || other->second != bytes) differing.push_back(path);
  }
  for (const auto& [path, bytes] : b) {
    if (!a.count(path)) differing.push_back(path);
  }
  return differing;
}

// The lines of a text ended by CR LF each; nothing when the text does not end
// with one (a record cut short).
std::optional<std::vector<std::wstring>> WholeLines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(DecodeCp932(bytes.substr(start, end - start)));
    start = end + 2;
  }
  return lines;
}

// Whether a call of a log, up to the one at index last, names a file (given
// by its key) as one of its paths.
bool NamedUpTo(const std::vector<std::wstring>& log, std::size_t last, const std::wstring& key) {
  for (std::size_t i = 0; i <= last && i < log.size(); ++i) {
    const std::wstring call = KeyOf(log[i]) + L" ";
    if (call.find(L" " + key + L" ") != std::wstring::npos) return true;
  }
  return false;
}

// The rewrites in place, each through its work file beside the file.
const std::map<std::wstring, std::wstring>& RewrittenThrough() {
  static const std::map<std::wstring, std::wstring> work_files = {
      {L"N7_WK.TXT", L"N7.TXT"},   {L"N4_WK.TXT", L"N4.TXT"},   {L"G31.TMP", L"G31.TXT"},
      {L"G32.TMP", L"G32.TXT"},    {L"G33.TMP", L"G33.TXT"},    {L"G34.TMP", L"G34.TXT"},
      {L"G35.TMP", L"G35.TXT"},    {L"XKISHITU.TMP", L"XKISHITU.TXT"}};
  return work_files;
}

// The file a failure concerns as the user is told: a failure of a work file
// is one of the file it rewrites.
std::wstring ConcernedFile(const std::wstring& path) {
  auto found = RewrittenThrough().find(KeyOf(FileNamePart(path)));
  return found == RewrittenThrough().end() ? path : FolderPart(path) + found->second;
}

bool IsWorkFile(const std::wstring& path) {
  return RewrittenThrough().count(KeyOf(FileNamePart(path))) > 0;
}

std::vector<std::wstring> FieldsOf(const std::wstring& line) {
  std::vector<std::wstring> fields{L""};
  for (wchar_t c : line) {
    if (c == L',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::wstring ReasonText(FailureReason reason) {
  switch (reason) {
    case FailureReason::kMissing: return L"ファイルがありません。";
    case FailureReason::kCannotRead: return L"ファイルを読み込めません。";
    case FailureReason::kCannotWrite: return L"ファイルに書き込めません。";
    case FailureReason::kCannotMakeFolder: return L"フォルダを作成できません。";
    default: return L"(a reason no file operation gives)";
  }
}

// One run over a freshly laid-out boring, with the prompter's answer Yes.
struct BoringRun {
  MemoryFileSystem fs{L"CD"};
  test::RecordingPrompter prompter;
  StartupSettings settings;
  RunOutcome outcome = RunOutcome::kRefused;
  Snapshot source_before;

  BoringRun() {
    LayOutBoring(fs);
    // The start-up of the window.
    settings.patdat_folder = ReadFolderSetting(fs, L"Patdat32.ini");
    prompter.source_text = L"D:\\WORK\\SITE\\B\\GANBAN";
    prompter.destination_text = L"D:\\OUT\\B-1";
    source_before = SourceSide(fs);
  }

  RunOutcome Convert(FileSystem& through) {
    prompter.answers = {Answer::kYes};
    outcome = RunConversion(through, settings, prompter.Request(), prompter).outcome;
    return outcome;
  }

  std::string TableBytes(const std::wstring& name) const {
    return fs.Content(kPatdat + name).value_or("(missing)");
  }
};

class InjectedFaultsTest : public ::testing::Test {
 protected:
  // The complete run, without failures, that every failed one is held to.
  static void SetUpTestSuite() {
    complete_.emplace();
    FaultyFileSystem counting(complete_->fs);
    complete_->Convert(counting);
    complete_log_ = counting.log();
    for (auto kind : test::kOperationKinds) counts_[static_cast<std::size_t>(kind)] = counting.Count(kind);
  }
  static void TearDownTestSuite() { complete_.reset(); }

  static bool CheckRunFailingAt(OperationKind kind, int k);
  static int CountOf(OperationKind kind) { return counts_[static_cast<std::size_t>(kind)]; }

  // A table in a state that the complete run passes it through (see
  // TableGrowth); appended tables only gain whole records, in their order.
  static void ExpectWholeTable(const BoringRun& run, const Table& table, const std::string& what) {
    const std::string now = run.TableBytes(table.name);
    const std::string name = ToUtf8(table.name);
    switch (table.growth) {
      case TableGrowth::kNone:
        EXPECT_EQ(now, Lines(table.before)) << name << " changed; " << what;
        break;
      case TableGrowth::kReplaced:
        EXPECT_TRUE(now == Lines(table.before) || now == Lines(table.result))
            << name << " torn or lost; " << what;
        break;
      case TableGrowth::kAppended: {
        std::vector<std::wstring> lines = table.before;
        bool matched = now == Lines(lines);
        for (const auto& record : table.result) {
          lines.push_back(record);
          matched = matched || now == Lines(lines);
        }
        EXPECT_TRUE(matched) << name << " is not its old content followed by whole records of "
                             << "the complete run, in their order; " << what;
        break;
      }
    }
  }

  // The added soil names are one unit: a record that reached the main list
  // with the code of an added name is in the list of added names too.
  static void ExpectAddedNamesListed(const BoringRun& run, const std::string& what) {
    auto main = WholeLines(run.TableBytes(L"KISHITU.TXT"));
    auto added = WholeLines(run.TableBytes(L"XKISHITU.TXT"));
    ASSERT_TRUE(main && added) << what;
    for (const auto& line : *main) {
      auto fields = FieldsOf(line);
      if (fields[0] < L"1000" || fields[0] >= L"4000") continue;
      bool listed = false;
      for (const auto& added_line : *added) {
        auto added_fields = FieldsOf(added_line);
        listed = listed || (added_fields[0] == fields[0] && added_fields[1] == fields[1]);
      }
      EXPECT_TRUE(listed) << ToUtf8(line) << " is in KISHITU.TXT but not in XKISHITU.TXT; "
                          << what;
    }
  }

  // No code and no name twice in a table that the run extends.
  static void ExpectNoCodeTwice(const BoringRun& run, const std::string& what) {
    for (const auto& table : Tables()) {
      if (table.growth == TableGrowth::kNone) continue;
      auto lines = WholeLines(run.TableBytes(table.name));
      ASSERT_TRUE(lines) << ToUtf8(table.name) << " " << what;
      std::map<std::wstring, int> codes, names;
      for (const auto& line : *lines) {
        auto fields = FieldsOf(line);
        EXPECT_EQ(++codes[fields[0]], 1) << ToUtf8(table.name) << ": code " << ToUtf8(fields[0])
                                         << " twice; " << what;
        EXPECT_EQ(++names[fields.at(1)], 1) << ToUtf8(table.name) << ": name "
                                            << ToUtf8(fields[1]) << " twice; " << what;
      }
    }
  }

  static void ExpectPatdatHoldsTheTablesOnly(const BoringRun& run, const std::string& what) {
    for (const auto& [path, bytes] : Under(run.fs, kPatdat)) {
      if (!bytes || (path.size() > 4 && path.substr(path.size() - 4) == L".LCK")) continue;
      bool known = false;
      for (const auto& table : Tables()) known = known || path == KeyOf(kPatdat + table.name);
      EXPECT_TRUE(known) << ToUtf8(path) << " appeared in the PATDAT folder; " << what;
    }
  }

  static inline std::optional<BoringRun> complete_;
  static inline std::vector<std::wstring> complete_log_;
  static inline std::array<int, test::kOperationKinds.size()> counts_{};
};

TEST_F(InjectedFaultsTest, TheCompleteRunExtendsEveryKindOfTable) {
  ASSERT_EQ(complete_->outcome, RunOutcome::kCompleted)
      << ToUtf8(complete_->prompter.messages.empty() ? L"" : complete_->prompter.messages.back().text);
  EXPECT_EQ(complete_->prompter.messages, std::vector<RunMessage>{kQuestion});
  // Every table as derived by hand: the complete result.
  for (const auto& table : Tables()) {
    std::vector<std::wstring> after = table.before;
    if (table.growth == TableGrowth::kReplaced) after = table.result;
    if (table.growth == TableGrowth::kAppended) {
      after.insert(after.end(), table.result.begin(), table.result.end());
    }
    EXPECT_EQ(complete_->TableBytes(table.name), Lines(after)) << ToUtf8(table.name);
  }
  EXPECT_EQ(complete_->fs.Content(std::wstring(kOut) + L"X1.txt"),
            Lines({L"  1,   1.20,0300,砂", L"  2,   3.45,1000,礫混り砂質粘性土",
                   L"  3,   7.80,1002,砂とシルトの互層", L"  4,  10.00,0910,腐植土"}));
  EXPECT_TRUE(complete_->fs.Content(kMarker));
  EXPECT_EQ(SourceSide(complete_->fs), complete_->source_before);
  ExpectPatdatHoldsTheTablesOnly(*complete_, "complete run");
  ExpectAddedNamesListed(*complete_, "complete run");
  ExpectNoCodeTwice(*complete_, "complete run");
  // Every kind of operation is there to fail.
  for (auto kind : test::kOperationKinds) {
    EXPECT_GT(CountOf(kind), 0) << test::KindName(kind);
  }
}

// A folder where a reference table should be is a table that cannot be read,
// whichever table it is and however the run reads it (a lookup, a list kept
// in memory, a table that grows): the run stops naming the table, and the
// folder is left as it was. The boring gets the layer properties it lacks, so
// that the step of every layer property table has its source.
TEST(TableFolderTest, AFolderInATablesPlaceStopsTheRunAsATableThatCannotBeRead) {
  for (const auto& table : Tables()) {
    const std::wstring path = kPatdat + table.name;
    SCOPED_TRACE(ToUtf8(path));
    BoringRun run;
    for (const wchar_t* properties : {L"G30.TXT", L"G32.TXT", L"G33.TXT", L"G34.TXT", L"G35.TXT"}) {
      Put(run.fs, kSource, properties, {L"1,1.00,1,1"});
    }
    run.fs.DeleteFile(path);
    run.fs.PutFolder(path);
    EXPECT_EQ(run.Convert(run.fs), RunOutcome::kFailed);
    const RunMessage failure{L"変換中にエラーが発生しました。\n" + path + L"\nファイルを読み込めません。",
                               L"StravoTR Mobu", MessageButtons::kOk, MessageIcon::kExclamation};
    EXPECT_EQ(run.prompter.messages, (std::vector<RunMessage>{kQuestion, failure}))
        << ToUtf8(run.prompter.messages.empty() ? L"(no message)" : run.prompter.messages.back().text);
    const auto attributes = run.fs.Attributes(path);
    EXPECT_TRUE(attributes && attributes->directory);
  }
}

// One run failing at the k-th operation of a kind, checked as the head of
// this file says; false when the failure was the marker's, which does not
// stop the run.
bool InjectedFaultsTest::CheckRunFailingAt(OperationKind kind, int k) {
  const std::string what = std::string("failing ") + test::KindName(kind) + " " +
                           std::to_string(k) + " of " + std::to_string(CountOf(kind));
  BoringRun run;
  FaultyFileSystem faulty(run.fs, test::Fault{kind, k});
  run.Convert(faulty);
  if (!faulty.injected()) {
    ADD_FAILURE() << what << ": the run made fewer operations than before";
    return true;
  }
  const FileError& error = *faulty.injected();
  const std::string at = what + " (" + ToUtf8(faulty.log()[faulty.failed_call()]) + ")";

  // Up to the failure, the calls of a complete run.
  for (std::size_t i = 0; i <= faulty.failed_call(); ++i) {
    if (i >= complete_log_.size() || faulty.log()[i] != complete_log_[i]) {
      ADD_FAILURE() << at << ": call " << i << " was " << ToUtf8(faulty.log()[i]);
      break;
    }
  }

  if (KeyOf(error.path()) == KeyOf(kMarker)) {
    // The marker is only a hint: the run goes on as a complete one.
    EXPECT_EQ(run.outcome, RunOutcome::kCompleted) << at;
    EXPECT_EQ(run.prompter.messages, std::vector<RunMessage>{kQuestion}) << at;
    EXPECT_EQ(run.prompter.steps_failed, 0) << at;
    EXPECT_TRUE(faulty.log() == complete_log_) << at << ": the run went another way";
    for (const auto& path : DifferingPaths(Under(run.fs, L"D:\\"), Under(complete_->fs, L"D:\\"))) {
      ADD_FAILURE() << at << ": " << ToUtf8(path) << " differs from a complete run";
    }
    return false;
  }

  // The run stops at the failure, with its message.
  EXPECT_EQ(run.outcome, RunOutcome::kFailed) << at;
  const std::wstring concerned = ConcernedFile(error.path());
  // A refused write names the file written, never the source it came from:
  // the run writes nothing on the source side.
  if (error.reason() == FailureReason::kCannotWrite) {
    EXPECT_NE(KeyOf(FolderPart(concerned)), KeyOf(kSource)) << at;
  }
  const RunMessage failure{L"変換中にエラーが発生しました。\n" + Collapsed(concerned) + L"\n" +
                                 ReasonText(error.reason()),
                             L"StravoTR Mobu", MessageButtons::kOk, MessageIcon::kExclamation};
  // The question about the missing destination comes first, unless the
  // failure came before it: it is asked once the first query finds B-1 missing.
  const auto asked = std::find(complete_log_.begin(), complete_log_.end(),
                               L"Attributes " + std::wstring(kOut, std::size(kOut) - 2));
  if (asked == complete_log_.end()) {
    ADD_FAILURE() << "the complete run never asked for " << ToUtf8(kOut);
    return true;
  }
  std::vector<RunMessage> shown{failure};
  if (faulty.failed_call() > static_cast<std::size_t>(asked - complete_log_.begin())) {
    shown.insert(shown.begin(), kQuestion);
  }
  EXPECT_EQ(run.prompter.messages, shown) << at;
  EXPECT_EQ(run.prompter.steps_failed, 1) << at;

  // No later step: after the failure nothing but the writes of files that
  // were open and the removal of a rewrite's work file, and no file that the
  // complete run makes only later. No work file is left behind.
  for (const auto& call : faulty.calls_after_failure()) {
    const std::wstring removal = L"DeleteFile ";
    if (call.rfind(removal, 0) == 0 && IsWorkFile(call.substr(removal.size()))) continue;
    if (call.rfind(L"RemoveFolder ", 0) == 0) continue;  // a level the run made, taken back
    ADD_FAILURE() << at << ", then " << ToUtf8(call);
  }
  for (const auto& [path, bytes] : Under(run.fs, kOut)) {
    EXPECT_TRUE(!bytes || NamedUpTo(complete_log_, faulty.failed_call(), path))
        << at << ": " << ToUtf8(path) << " belongs to a later step";
    EXPECT_FALSE(IsWorkFile(path)) << at << ": " << ToUtf8(path) << " was left behind";
  }

  // Whole tables, an untouched source side, nothing deleted for the failure.
  for (const auto& table : Tables()) ExpectWholeTable(run, table, at);
  ExpectAddedNamesListed(run, at);
  ExpectPatdatHoldsTheTablesOnly(run, at);
  EXPECT_EQ(SourceSide(run.fs), run.source_before) << at << ": the source side changed";
  if (faulty.failed_path_existed() || concerned != error.path()) {
    EXPECT_TRUE(run.fs.Attributes(concerned)) << at << ": the file is gone";
  }

  // A rerun without failures gives what a complete run gives.
  run.prompter.messages.clear();
  run.prompter.steps_failed = 0;
  if (run.Convert(run.fs) != RunOutcome::kCompleted) {
    ADD_FAILURE() << at << ", then a rerun: "
                  << ToUtf8(run.prompter.messages.empty() ? L"" : run.prompter.messages.back().text);
    return true;
  }
  for (const auto& path : DifferingPaths(Under(run.fs, kOut), Under(complete_->fs, kOut))) {
    ADD_FAILURE() << at << ", then a rerun: " << ToUtf8(path) << " differs from a complete run";
  }
  ExpectNoCodeTwice(run, at + ", then a rerun");
  ExpectAddedNamesListed(run, at + ", then a rerun");
  return true;
}

TEST_F(InjectedFaultsTest, EveryFailureStopsTheRunAndLeavesTheTablesWhole) {
  ASSERT_EQ(complete_->outcome, RunOutcome::kCompleted);
  int stopped = 0;
  int exempt = 0;
  for (auto kind : test::kOperationKinds) {
    for (int k = 1; k <= CountOf(kind); ++k) ++(CheckRunFailingAt(kind, k) ? stopped : exempt);
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(exempt, 0) << "the marker never failed";
}

}  // namespace
}  // namespace mobu::injected_faults_test
