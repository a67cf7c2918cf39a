// Which folders of an archive are borings, in which order they come, and
// where each goes.
#include "batch/borings.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "platform/codec.h"

namespace mobu {
namespace {

struct Expected {
  std::wstring source;
  std::wstring destination;
  std::wstring refusal{};
  bool exchange_file = false;
};

// A boring exchange file as far as the walk reads it: its root element.
const std::string kBoringXml = "<?xml version=\"1.0\"?>\n<ボーリング情報 DTD_version=\"4.00\"/>\n";

class BoringsTest : public ::testing::Test {
 protected:
  BoringsTest() : fs_(L"D") {}

  void Put(const std::wstring& path, const std::string& bytes = "1,1.00\r\n") {
    fs_.PutFile(path, bytes);
  }

  void ExpectBorings(const std::wstring& source_root, const std::wstring& destination_root,
                     const std::vector<Expected>& expected) {
    const auto borings = FindBorings(fs_, source_root, destination_root);
    ASSERT_EQ(borings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(borings[i].source, expected[i].source) << i;
      EXPECT_EQ(borings[i].destination, expected[i].destination) << ToUtf8(borings[i].source);
      EXPECT_EQ(borings[i].refusal, expected[i].refusal) << ToUtf8(borings[i].source);
      EXPECT_EQ(borings[i].exchange_file, expected[i].exchange_file) << ToUtf8(borings[i].source);
    }
  }

  test::MemoryFileSystem fs_;
};

TEST_F(BoringsTest, BoringFoldersInTheOrderOfTheirPathsEachBelowTheDestinationRoot) {
  Put(L"D:\\ARCH\\site2\\B-1\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\SITE1\\B-2\\ganban\\G10.TXT");
  Put(L"D:\\ARCH\\SITE1\\B-10\\TITL1.TXT");  // no GANBAN folder: the boring's own name stays
  Put(L"D:\\ARCH\\SITE1\\B_3\\GANBAN\\n5.hed");  // names in any letter case
  Put(L"D:\\ARCH\\SITE1\\B-2\\ganban\\OLD\\D10A.TXT");  // below a boring: not searched
  ExpectBorings(L"D:\\ARCH", L"D:\\OUT",
                {{L"D:\\ARCH\\SITE1\\B-10", L"D:\\OUT\\SITE1\\B-10"},
                 {L"D:\\ARCH\\SITE1\\B-2\\ganban", L"D:\\OUT\\SITE1\\B-2"},
                 {L"D:\\ARCH\\SITE1\\B_3\\GANBAN", L"D:\\OUT\\SITE1\\B_3"},
                 {L"D:\\ARCH\\site2\\B-1\\GANBAN", L"D:\\OUT\\site2\\B-1"}});
}

TEST_F(BoringsTest, OnlyAFileOfABoringsDataWithSomethingInItMakesABoring) {
  Put(L"D:\\ARCH\\EMPTY\\GANBAN\\D10A.TXT", "");       // an empty file, as a presence test leaves
  Put(L"D:\\ARCH\\BASE\\G10A.TXT");                    // the base folder's own files
  Put(L"D:\\ARCH\\BASE\\D12A.TXT");
  Put(L"D:\\ARCH\\OTHER\\README.TXT");
  Put(L"D:\\ARCH\\ONE\\GANBAN\\G40.txt");
  ExpectBorings(L"D:\\ARCH", L"D:\\OUT", {{L"D:\\ARCH\\ONE\\GANBAN", L"D:\\OUT\\ONE"}});
}

TEST_F(BoringsTest, TheSourceRootItselfMayBeTheBoring) {
  Put(L"D:\\GANBAN\\D10A.TXT");
  Put(L"D:\\GANBAN\\SUB\\D10A.TXT");
  ExpectBorings(L"D:\\GANBAN", L"D:\\OUT\\B-1", {{L"D:\\GANBAN", L"D:\\OUT\\B-1"}});
  ExpectBorings(L"D:\\", L"D:\\OUT", {{L"D:\\GANBAN", L"D:\\OUT"}});
}

// A boring exchange file in a folder searched is a boring of its own, going
// where its name without ".xml" says, among the folders in path order.
TEST_F(BoringsTest, ExchangeFilesAreBoringsBesideTheFolders) {
  Put(L"D:\\ARCH\\SITE1\\B-1.xml", kBoringXml);
  Put(L"D:\\ARCH\\SITE1\\GANBAN.XML", kBoringXml);  // the name stays, GANBAN or not
  Put(L"D:\\ARCH\\SITE1\\B-2\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\SITE1\\B-2.Xml", kBoringXml);  // the same destination as the folder
  Put(L"D:\\ARCH\\SITE2\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\SITE2\\GANBAN\\OLD.xml", "<x/>");  // in a boring folder: not searched
  Put(L"D:\\ARCH\\SITE2\\B-3.xml.bak", "<x/>");
  Put(L"D:\\ARCH\\SITE2\\B-4.xml\\D10A.TXT");  // a folder so named is a folder
  Put(L"D:\\ARCH\\SITE2\\B\xFFFD.xml", "<x/>");   // a name the system could not read
  const std::wstring same = L"ほかのボーリングと同じフォルダに変換されるため、変換しませんでした。変換先: ";
  ExpectBorings(
      L"D:\\ARCH", L"D:\\OUT",
      {{L"D:\\ARCH\\SITE1\\B-1.xml", L"D:\\OUT\\SITE1\\B-1", L"", true},
       {L"D:\\ARCH\\SITE1\\B-2.Xml", L"D:\\OUT\\SITE1\\B-2", same + L"D:\\OUT\\SITE1\\B-2", true},
       {L"D:\\ARCH\\SITE1\\B-2\\GANBAN", L"D:\\OUT\\SITE1\\B-2", same + L"D:\\OUT\\SITE1\\B-2"},
       {L"D:\\ARCH\\SITE1\\GANBAN.XML", L"D:\\OUT\\SITE1\\GANBAN", L"", true},
       {L"D:\\ARCH\\SITE2\\B-4.xml", L"D:\\OUT\\SITE2\\B-4.xml"},
       {L"D:\\ARCH\\SITE2\\B\xFFFD.xml", L"D:\\OUT\\SITE2\\B\xFFFD",
        L"ファイルの名前に Windows で使えない文字か変換できない文字があるため、変換しませんでした。ファイル: "
        L"D:\\ARCH\\SITE2\\B\xFFFD.xml",
        true},
       {L"D:\\ARCH\\SITE2\\GANBAN", L"D:\\OUT\\SITE2"}});
}

// A delivery disc holds, beside its borings, an index file, the management
// files of its folders, a definition and logs. Files named "*.xml" whose root
// element is another than a boring's are passed by, in path order, each
// naming its root element (also one cut short after its root's start tag);
// they go nowhere, so they take no boring's destination. A file that cannot
// be read as far as its root element is a boring, which its run refuses.
TEST_F(BoringsTest, OtherKindsOfXmlArePassedByAndWhatCannotBeReadStaysABoring) {
  Put(L"D:\\DISC\\INDEX_D.XML",
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE INDEXDATA SYSTEM \"INDE_D04.DTD\">\r\n"
      "<INDEXDATA DTD_version=\"4.0\"><a/></INDEXDATA>\r\n");
  Put(L"D:\\DISC\\INDEX_D\\D10A.TXT");  // a boring folder going where INDEX_D.XML would
  Put(L"D:\\DISC\\BORING\\BORING.XML", "<?xml version=\"1.0\"?>\n<BORINGDATA DTD_version=\"4.0\">");
  Put(L"D:\\DISC\\BORING\\DATA\\BED0001.XML", kBoringXml);
  Put(L"D:\\DISC\\BORING\\DATA\\BED0002.XML", kBoringXml.substr(0, kBoringXml.size() / 2));
  Put(L"D:\\DISC\\BORING\\DATA\\BED0003.XML", "\x89PNG\r\n\x1a\n");
  Put(L"D:\\DISC\\BORING\\DATA\\BED0004.XML", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><INDEXDATA/>");
  Put(L"D:\\DISC\\BORING\\DATA\\BED0005.XML", "<?xml version=\"1.0\"?><INDEXDATA/>");
  fs_.MakeUnreadable(L"D:\\DISC\\BORING\\DATA\\BED0005.XML");
  Put(L"D:\\DISC\\BORING\\DATA\\BED0400.DTD", "<!ELEMENT INDEXDATA ANY>");
  Put(L"D:\\DISC\\BORING\\LOG\\BED0001.PDF", "%PDF-1.4\n");
  Put(L"D:\\DISC\\REPORT\\REPORT.xml", "<?xml version=\"1.0\"?><REPORTDATA/>");
  const std::wstring data = L"D:\\DISC\\BORING\\DATA\\", out = L"D:\\OUT\\BORING\\DATA\\";
  ExpectBorings(L"D:\\DISC", L"D:\\OUT",
                {{data + L"BED0001.XML", out + L"BED0001", L"", true},
                 {data + L"BED0002.XML", out + L"BED0002", L"", true},
                 {data + L"BED0003.XML", out + L"BED0003", L"", true},
                 {data + L"BED0004.XML", out + L"BED0004", L"", true},
                 {data + L"BED0005.XML", out + L"BED0005", L"", true},
                 {L"D:\\DISC\\INDEX_D", L"D:\\OUT\\INDEX_D"}});
  const BatchPlan plan = PlanBatch(fs_, L"D:\\DISC", L"D:\\OUT");
  EXPECT_EQ(plan.refusal, L"");
  EXPECT_EQ(plan.borings.size(), 6u);
  const std::vector<PassedBy> passed = {
      {L"D:\\DISC\\BORING\\BORING.XML",
       L"ボーリング交換用データではないため、変換しませんでした（最上位の要素が「BORINGDATA」です）。"},
      {L"D:\\DISC\\INDEX_D.XML",
       L"ボーリング交換用データではないため、変換しませんでした（最上位の要素が「INDEXDATA」です）。"},
      {L"D:\\DISC\\REPORT\\REPORT.xml",
       L"ボーリング交換用データではないため、変換しませんでした（最上位の要素が「REPORTDATA」です）。"}};
  EXPECT_EQ(plan.passed_by, passed);

  // A disc of no boring is refused, telling what it passed by all the same.
  const BatchPlan none = PlanBatch(fs_, L"D:\\DISC\\REPORT", L"D:\\OUT");
  EXPECT_EQ(none.refusal, L"変換するボーリングのフォルダがありません。 D:\\DISC\\REPORT");
  EXPECT_EQ(none.passed_by, std::vector<PassedBy>(passed.end() - 1, passed.end()));
}

// Folders the walk cannot list come among the borings in path order,
// refused with the folder named; the system's own folders are passed by.
TEST_F(BoringsTest, AFolderThatCannotBeReadIsReportedInItsPlace) {
  Put(L"D:\\ARCH\\B-1\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\B-2\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\B-3\\GANBAN\\D10A.TXT");
  Put(L"D:\\ARCH\\SITE\\B-4\\D10A.TXT");
  Put(L"D:\\ARCH\\RECYCLER\\X\\D10A.TXT");
  fs_.MakeUnreadable(L"D:\\ARCH\\B-2\\GANBAN");  // a boring folder
  fs_.MakeUnreadable(L"D:\\ARCH\\SITE");          // a folder above one
  fs_.MakeHidden(L"D:\\ARCH\\RECYCLER");
  fs_.MakeSystem(L"D:\\ARCH\\RECYCLER");
  ExpectBorings(L"D:\\ARCH", L"D:\\OUT",
                {{L"D:\\ARCH\\B-1\\GANBAN", L"D:\\OUT\\B-1"},
                 {L"D:\\ARCH\\B-2\\GANBAN", L"D:\\OUT\\B-2",
                  L"フォルダを開けないか読み込めないため、変換しませんでした。フォルダ: D:\\ARCH\\B-2\\GANBAN"},
                 {L"D:\\ARCH\\B-3\\GANBAN", L"D:\\OUT\\B-3"},
                 {L"D:\\ARCH\\SITE", L"D:\\OUT\\SITE",
                  L"フォルダを開けないか読み込めないため、変換しませんでした。フォルダ: D:\\ARCH\\SITE"}});
}

// However often links lead back into the archive, each boring comes once,
// under its own path; a link out of the archive is not followed but told.
TEST_F(BoringsTest, LinksAreNotFollowedAndNoFolderIsWalkedTwice) {
  Put(L"D:\\ARCH\\A\\B-1\\D10A.TXT");
  Put(L"D:\\ARCH\\C\\B-2\\D10A.TXT");
  Put(L"D:\\ELSEWHERE\\B-9\\D10A.TXT");
  fs_.PutFolderLink(L"D:\\ARCH\\A\\LOOP", L"D:\\ARCH");        // back to the root
  fs_.PutFolderLink(L"D:\\ARCH\\C\\UP", L"D:\\ARCH\\C");      // to itself
  fs_.PutFolderLink(L"D:\\ARCH\\A\\TO-C", L"D:\\ARCH\\C\\B-2");  // to a boring walked later
  fs_.PutFolderLink(L"D:\\ARCH\\OUT-LINK", L"D:\\ELSEWHERE");
  ExpectBorings(L"D:\\ARCH", L"D:\\OUT",
                {{L"D:\\ARCH\\A\\B-1", L"D:\\OUT\\A\\B-1"},
                 {L"D:\\ARCH\\C\\B-2", L"D:\\OUT\\C\\B-2"},
                 {L"D:\\ARCH\\OUT-LINK", L"D:\\OUT\\OUT-LINK",
                  L"変換元のルートフォルダの外を指すリンクのため、その先は変換しませんでした。フォルダ: "
                  L"D:\\ARCH\\OUT-LINK"}});
}

TEST_F(BoringsTest, ABatchIsPlannedOrRefusedWithTheReasonWhy) {
  Put(L"D:\\ARCH\\B-1\\GANBAN\\D10B.TXT");
  fs_.PutFolder(L"D:\\EMPTY");
  fs_.PutFolder(L"D:\\ARCH\\INNER");
  fs_.PutFolderLink(L"D:\\LINKED", L"D:\\ARCH\\INNER");
  fs_.AddDriveAlias(L'E', L'D');
  const struct {
    std::wstring source, destination, refusal;
  } cases[] = {
      {L" d:\\arch\\ ", L"D:\\OUT", L""},
      {L"ARCH", L"D:\\OUT", L"指定されたパスは正しくありません。 ARCH"},
      {L"D:\\ARCH", L"", L"指定されたパスは正しくありません。 "},
      {L"D:\\ARCH", L"D:\\ARCH\\OUT", L"変換先のフォルダが変換元のフォルダの中にあります。"},
      {L"D:\\EMPTY", L"D:\\OUT", L"変換するボーリングのフォルダがありません。 D:\\EMPTY"},
      {L"D:\\NOWHERE", L"D:\\OUT", L"変換するボーリングのフォルダがありません。 D:\\NOWHERE"},
      // Inside by what the folders are, not how they are spelled.
      {L"D:\\ARCH", L"E:\\ARCH\\OUT", L"変換先のフォルダが変換元のフォルダの中にあります。"},
      {L"E:\\ARCH", L"D:\\ARCH", L"変換先のフォルダが変換元のフォルダの中にあります。"},
      {L"D:\\ARCH", L"D:\\LINKED\\NEW\\OUT", L"変換先のフォルダが変換元のフォルダの中にあります。"},
      {L"D:\\ARCH", L"E:\\OUT", L""},
      // A drive that is not there is no path.
      {L"Q:\\ARCH", L"D:\\OUT", L"指定されたパスは正しくありません。 Q:\\ARCH"},
      {L"D:\\ARCH", L"Q:\\OUT", L"指定されたパスは正しくありません。 Q:\\OUT"},
  };
  for (const auto& c : cases) {
    const BatchPlan plan = PlanBatch(fs_, c.source, c.destination);
    EXPECT_EQ(plan.refusal, c.refusal) << ToUtf8(c.source) << " " << ToUtf8(c.destination);
    EXPECT_EQ(plan.borings.empty(), !c.refusal.empty()) << ToUtf8(c.source);
  }
  const BatchPlan plan = PlanBatch(fs_, L"D:\\ARCH", L"D:\\OUT");
  EXPECT_EQ(plan.source_root, L"D:\\ARCH");
  ASSERT_EQ(plan.borings.size(), 1u);
  EXPECT_EQ(plan.borings[0].destination, L"D:\\OUT\\B-1");
}

TEST(BatchRoots, RootsAreTakenAsTypedInTheirPlainForm) {
  struct Case {
    std::wstring typed;
    std::optional<std::wstring> root;
  };
  const Case cases[] = {
      {L"D:\\ARCH", L"D:\\ARCH"},     {L"  D:\\ARCH\\ ", L"D:\\ARCH"}, {L"D:\\\\A\\\\B", L"D:\\A\\B"},
      {L"D:", L"D:\\"},               {L"D:\\", L"D:\\"},              {L"ARCH", std::nullopt},
      {L"D:ARCH", std::nullopt},      {L"", std::nullopt},             {L"1:\\A", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalisedRoot(c.typed), c.root) << ToUtf8(c.typed);
}

TEST(BatchRoots, AFolderIsInsideItselfAndItsAncestorsOnly) {
  EXPECT_TRUE(IsInside(L"D:\\ARCH", L"D:\\ARCH"));
  EXPECT_TRUE(IsInside(L"d:\\arch\\OUT", L"D:\\ARCH"));
  EXPECT_TRUE(IsInside(L"D:\\ARCH\\OUT", L"D:\\"));
  EXPECT_FALSE(IsInside(L"D:\\ARCHIVE", L"D:\\ARCH"));
  EXPECT_FALSE(IsInside(L"D:\\ARCH", L"D:\\ARCH\\OUT"));
  EXPECT_FALSE(IsInside(L"E:\\ARCH", L"D:\\ARCH"));
}

}  // namespace
}  // namespace mobu
