#include "import/boring_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "common/messages.h"
#include "import/import_refusal.h"
#include "platform/codec.h"
#include "test_support.h"
#include "under_wine.h"

namespace mobu {
namespace {

std::string DataFile(const std::string& name) {
  return test::ReadHostFile(std::filesystem::path(MOBU_IMPORT_TEST_DATA) / name);
}

struct SampleCase {
  const char* file;
  std::wstring version;
  bool penetration_in_mm;
  std::size_t layers;
  BoringLayer first_layer, last_layer;
  std::size_t tests;
  PenetrationTest first_test, last_test;
  std::size_t notes;
  ObservationNote first_note;
};

void ExpectLayer(const BoringLayer& layer, const BoringLayer& wanted) {
  EXPECT_EQ(layer.depth, wanted.depth);
  EXPECT_EQ(layer.name, wanted.name);
}

void ExpectTest(const PenetrationTest& test, const PenetrationTest& wanted) {
  EXPECT_EQ(test.depth, wanted.depth);
  EXPECT_EQ(test.blows, wanted.blows);
  EXPECT_EQ(test.penetration, wanted.penetration);
}

// The Ministry's worked example of each version, read by the element names
// of that version.
TEST(BoringXml, TheMinistrysExampleOfEachVersion) {
  const SampleCase cases[] = {
      {"samples/BED0110.XML", L"1.10", false, 9, {L"1.80", L"埋土", 100}, {L"30.15", L"礫"}, 15,
       {L"0.35", L"3", L"45"}, {L"14.50", L"50", L"15"}, 9,
       {L"0.00", L"含水量少ない。 \\n 木片混入。"}},
      {"samples/BED0210.XML", L"2.10", false, 10, {L"1.80", L"埋土", 98}, {L"32.15", L"軟岩"}, 15,
       {L"1.15", L"3", L"45"}, {L"15.15", L"50", L"15"}, 9,
       {L"0.00", L"含水量少ない。\\n木片混入。"}},
      {"samples/BED0300.XML", L"3.00", false, 10, {L"1.80", L"埋土", 104}, {L"32.15", L"軟岩"},
       15, {L"1.15", L"3", L"45"}, {L"15.15", L"50", L"15"}, 9,
       {L"0.00", L"含水量少ない。\\n木片混入。"}},
      {"samples/BED0400.XML", L"4.00", true, 10, {L"1.80", L"　埋土（砂）", 103},
       {L"32.15", L"軟岩"}, 15, {L"1.15", L"3", L"450"}, {L"15.15", L"50", L"150"}, 9,
       {L"0.00", L"含水量少ない。\\n木片混入。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    BoringFile file = ReadBoringFile(DataFile(c.file));
    const BoringXml& boring = file.boring;
    EXPECT_EQ(file.decoded.read, XmlEncoding::kCp932);
    EXPECT_TRUE(file.decoded.declaration_agrees);
    EXPECT_EQ(boring.version, c.version);
    EXPECT_EQ(boring.penetration_in_mm, c.penetration_in_mm);
    ASSERT_EQ(boring.layers.size(), c.layers);
    ExpectLayer(boring.layers.front(), c.first_layer);
    EXPECT_EQ(boring.layers.front().line, c.first_layer.line);
    ExpectLayer(boring.layers.back(), c.last_layer);
    ASSERT_EQ(boring.tests.size(), c.tests);
    ExpectTest(boring.tests.front(), c.first_test);
    ExpectTest(boring.tests.back(), c.last_test);
    ASSERT_EQ(boring.notes.size(), c.notes);
    EXPECT_EQ(boring.notes.front().depth, c.first_note.depth);
    EXPECT_EQ(boring.notes.front().text, c.first_note.text);
    const BoringPosition& at = boring.position;
    EXPECT_EQ(at.latitude_degrees + L"/" + at.latitude_minutes + L"/" + at.latitude_seconds,
              L"34/59/53.2000");
    EXPECT_EQ(at.longitude_degrees + L"/" + at.longitude_minutes + L"/" + at.longitude_seconds,
              L"135/49/58.2000");
  }
}

struct TitleCase {
  const char* file;
  BoringTitle title;
  long elevation_line;
  std::vector<std::pair<long, std::wstring>> levels_at;
};

// The title values the target files cannot hold, as each version names
// them: 1.10 gives dates as year, month and day apart and names the kind of
// level 水位種別; 4.00 names the length 総削孔長 and the drilling's state
// 削孔状況. A level that holds anything is kept, even without a depth (the
// first of 2.10 and 3.00); the public files write -99.99 for none.
TEST(BoringXml, TheTitleValuesOfEachVersion) {
  const std::wstring survey = L"○○共同溝土質調査(その2)";
  const TitleCase cases[] = {
      {"samples/BED0110.XML",
       {L"B-2", L"○○共同溝土質調査（その２）", L"0.23", L"23.00", L"総掘進長", L"1999-5-1", L"1999-5-20",
        {{L"5.05", L"2001-05-20", L"", L""}, {L"0.65", L"2001-05-25", L"", L"被圧"}}},
       59,
       {{801, L"コア情報/孔内水位 1 件目"}, {809, L"コア情報/孔内水位 2 件目"}}},
      {"samples/BED0210.XML",
       {L"B-2", survey, L"0.23", L"23.00", L"総掘進長", L"1999-05-01", L"1999-05-20",
        {{L"", L"2001-05-20", L"", L""}, {L"5.05", L"2001-05-21", L"", L""}}},
       62,
       {{1022, L"コア情報/孔内水位 1 件目"}, {1030, L"コア情報/孔内水位 2 件目"}}},
      {"samples/BED0300.XML",
       {L"B-2", survey, L"0.23", L"23.00", L"総掘進長", L"1999-05-01", L"1999-05-20",
        {{L"", L"2001-05-20", L"", L""}, {L"5.05", L"2001-05-21", L"", L""}}},
       68,
       {{1102, L"コア情報/孔内水位 1 件目"}, {1110, L"コア情報/孔内水位 2 件目"}}},
      {"samples/BED0400.XML",
       {L"B-2", survey, L"0.23", L"23.00", L"総削孔長", L"1999-05-01", L"1999-05-20",
        {{L"-99.99", L"2001-05-20", L"2", L"水位無し"}, {L"5.05", L"2001-05-21", L"2", L"清水位、被圧"}}},
       75,
       {{1209, L"コア情報/孔内水位 1 件目"}, {1216, L"コア情報/孔内水位 2 件目"}}},
      {"real/BOREHOLE_FUKUI_BED10418000012777.xml",
       {L"K2BV-17", L"道路改良工事(地域連携推進(国道))地質調査設計業務委託その2", L"131.73", L"6.00",
        L"総掘進長", L"2005-11-07", L"2005-11-08", {{L"4.60", L"2005-11-08", L"掘削完了後", L"清水位、不圧"}}},
       52,
       {{227, L"コア情報/孔内水位 1 件目"}}},
      // A file on one line after its declaration, without a level.
      {"real/BOREHOLE_KIK-NET_BED10121000020005.xml",
       {L"GIFH05", L"防災科学技術研究所 高感度地震観測井掘削工事", L"839.00", L"103.20", L"総掘進長",
        L"1996-08-20", L"1996-10-25", {}},
       3,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const BoringXml boring = ReadBoringFile(DataFile(c.file)).boring;
    EXPECT_EQ(boring.title, c.title);
    EXPECT_EQ(boring.elevation_at.line, c.elevation_line);
    EXPECT_EQ(boring.elevation_at.path, L"標題情報/ボーリング基本情報/孔口標高");
    std::vector<std::pair<long, std::wstring>> levels_at;
    for (const auto& at : boring.levels_at) levels_at.emplace_back(at.line, at.path);
    EXPECT_EQ(levels_at, c.levels_at);
  }
}

// Each record read and the datum are named by their place: one file of the
// collection is written on one line after its declaration.
TEST(BoringXml, PlacesOfRecordsOnOneLine) {
  const BoringXml boring = ReadBoringFile(DataFile("real/BOREHOLE_KIK-NET_BED10121000020005.xml")).boring;
  ASSERT_GE(boring.layers.size(), 3u);
  EXPECT_EQ(boring.layers[2].line, 3);
  EXPECT_EQ(boring.layers[2].place, L"コア情報/土質岩種区分 3 件目");
  EXPECT_TRUE(boring.tests.empty());
  ASSERT_EQ(boring.notes.size(), 60u);
  EXPECT_EQ(boring.notes[59].line, 3);
  EXPECT_EQ(boring.notes[59].place, L"コア情報/観察記事 60 件目");
  EXPECT_EQ(boring.position.datum, L"0");
  EXPECT_EQ(boring.position.datum_at.line, 3);
  EXPECT_EQ(boring.position.datum_at.path, L"標題情報/経度緯度情報/測地系");
}

// A real file that declares Shift_JIS and holds UTF-8.
TEST(BoringXml, ARealFileDeclaringShiftJisInUtf8) {
  BoringFile file = ReadBoringFile(DataFile("real/BOREHOLE_FUKUI_18000230651914090-BED0001.xml"));
  EXPECT_EQ(file.decoded.read, XmlEncoding::kUtf8);
  EXPECT_FALSE(file.decoded.declaration_agrees);
  EXPECT_EQ(file.boring.version, L"3.00");
  EXPECT_FALSE(file.boring.layers.empty());
}

std::string Boring(const std::string& root, const std::string& attributes,
                   const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + attributes + ">" + inside +
         "</" + root + ">";
}

TEST(BoringXml, OtherVersionNamesAndMissingElements) {
  // 2.00 and 2.01 use the names of 2.10; a missing element is empty; only the
  // direct children of コア情報 count, in document order.
  BoringXml boring = ReadBoringFile(Boring("ボーリング情報", " DTD_version=\" 2.01 \"",
                                           "<コア情報>"
                                           "<土質岩種区分><土質岩種区分_下端深度>2.5</土質岩種区分_下端深度></土質岩種区分>"
                                           "<標準貫入試験><標準貫入試験_開始深度>1</標準貫入試験_開始深度></標準貫入試験>"
                                           "<土質岩種区分><土質岩種区分_土質岩種区分1>砂</土質岩種区分_土質岩種区分1></土質岩種区分>"
                                           "<フリー情報><観察記事/></フリー情報>"
                                           "</コア情報>"))
                         .boring;
  EXPECT_EQ(boring.version, L"2.01");
  ASSERT_EQ(boring.layers.size(), 2u);
  ExpectLayer(boring.layers[0], {L"2.5", L""});
  ExpectLayer(boring.layers[1], {L"", L"砂"});
  ASSERT_EQ(boring.tests.size(), 1u);
  ExpectTest(boring.tests[0], {L"1", L"", L""});
  EXPECT_TRUE(boring.notes.empty());
  EXPECT_EQ(boring.position.latitude_degrees, L"");
}

// Every element the import does not read is counted by name, when it holds
// something: the layer's other fields too, the tests' increments, the notes'
// bottom depths, the levels' codes; the datum, the ground elevation and the
// groundwater levels are not counted (they are told on their own), and
// ボーリング基本情報 only for what it holds besides the elevation. Each
// kind is named by the path of its first element, with its place among its
// kind where there are several or below コア情報.
TEST(BoringXml, WhatIsNotCarriedByKind) {
  BoringXml boring =
      ReadBoringFile(Boring("ボーリング情報", " DTD_version=\"3.00\"",
                            "\n<基礎情報><適用規格>A</適用規格>\n<適用規格>B</適用規格>"
                            "<公開フラグ> </公開フラグ></基礎情報>\n"
                            "<標題情報><調査基本情報><調査名>x</調査名></調査基本情報>\n"
                            "<経度緯度情報><緯度_度>35</緯度_度><取得方法コード>1</取得方法コード>"
                            "<測地系>0</測地系></経度緯度情報>\n"
                            "<ボーリング基本情報><孔口標高>5.2</孔口標高><総掘進長></総掘進長>"
                            "</ボーリング基本情報>\n"
                            "<ボーリング基本情報><孔口標高>5.2</孔口標高><地盤勾配>3</地盤勾配>"
                            "</ボーリング基本情報></標題情報>\n"
                            "<コア情報><岩石土区分><岩石土区分_下端深度>1</岩石土区分_下端深度>\n"
                            "<岩石土区分_岩石土記号>Sc</岩石土区分_岩石土記号></岩石土区分>\n"
                            "<色調><色調_下端深度>1</色調_下端深度></色調>\n"
                            "<標準貫入試験><標準貫入試験_0_10打撃回数></標準貫入試験_0_10打撃回数>"
                            "</標準貫入試験>\n"
                            "<色調><色調_下端深度>2</色調_下端深度></色調><孔内水位/>\n"
                            "<観察記事><観察記事_下端深度>3</観察記事_下端深度></観察記事>\n"
                            "<孔内水位><孔内水位_孔内水位>1.5</孔内水位_孔内水位>"
                            "<孔内水位_掘削状況コード>1</孔内水位_掘削状況コード></孔内水位>"
                            "</コア情報>"))
          .boring;
  std::vector<std::tuple<std::wstring, long, long, std::wstring>> kinds;
  for (const auto& kind : boring.not_carried) {
    kinds.emplace_back(kind.name, kind.count, kind.first_line, kind.first_place);
  }
  EXPECT_EQ(kinds, (std::vector<std::tuple<std::wstring, long, long, std::wstring>>{
                       {L"適用規格", 2, 3, L"基礎情報/適用規格 1 件目"},
                       {L"調査基本情報", 1, 5, L"標題情報/調査基本情報"},
                       {L"取得方法コード", 1, 6, L"標題情報/経度緯度情報/取得方法コード"},
                       {L"ボーリング基本情報", 1, 8, L"標題情報/ボーリング基本情報 2 件目"},
                       {L"岩石土区分_岩石土記号", 1, 10, L"コア情報/岩石土区分 1 件目/岩石土区分_岩石土記号"},
                       {L"色調", 2, 11, L"コア情報/色調 1 件目"},
                       {L"観察記事_下端深度", 1, 14, L"コア情報/観察記事 1 件目/観察記事_下端深度"},
                       {L"孔内水位_掘削状況コード", 1, 15,
                        L"コア情報/孔内水位 2 件目/孔内水位_掘削状況コード"},
                   }));
  EXPECT_EQ(boring.title.ground_elevation, L"5.2");  // the first
  EXPECT_EQ(boring.title.groundwater_levels, (std::vector<GroundwaterLevel>{{L"1.5", L"", L"", L""}}));
}

// The column of a fault is the XML reader's own (see xml_tree_test.cpp): on
// Windows the message is compared without it.
std::wstring WithoutReadersColumn(const std::wstring& message) {
#ifdef _WIN32
  std::size_t column = message.find(L" 行 ");
  std::size_t end = message.find(L" 桁目");
  if (column != std::wstring::npos && end != std::wstring::npos) {
    return message.substr(0, column + 3) + message.substr(end);
  }
#endif
  return message;
}

struct RefusalCase {
  const char* what;
  std::string bytes;
  std::wstring message;
};

TEST(BoringXml, FilesThatAreRefused) {
  const RefusalCase cases[] = {
      {"not well-formed", "<ボーリング情報 DTD_version=\"3.00\">\n<コア情報>\n</ボーリング情報>",
       L"XML として読めません（3 行 11 桁目）。"},
      {"another root", Boring("地質情報", " DTD_version=\"3.00\"", ""),
       L"ボーリング交換用データではありません（最上位の要素が「ボーリング情報」ではありません）。"},
      {"an unknown version", Boring("ボーリング情報", " DTD_version=\"5.00\"", ""),
       L"この版のボーリング交換用データは読めません（DTD_version \"5.00\"）。読める版は 1.10、2.00、"
       L"2.01、2.10、3.00、4.00 です。"},
      {"no version", Boring("ボーリング情報", "", ""),
       L"この版のボーリング交換用データは読めません（DTD_version がありません）。読める版は 1.10、"
       L"2.00、2.01、2.10、3.00、4.00 です。"},
      {"an encoding that is not read",
       "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<\xA5\xDC\xA1\xBC\xA5\xEA\xA5\xF3\xA5\xB0"
       "\xBE\xF0\xCA\xF3 DTD_version=\"3.00\"/>",
       L"文字コード EUC-JP（XML 宣言の encoding）のファイルは読めません。読める文字コードは "
       L"Shift_JIS、UTF-8、UTF-16 です。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadBoringFile(c.bytes);
      ADD_FAILURE() << "read without complaint";
    } catch (const ImportRefused& refusal) {
      EXPECT_EQ(WithoutReadersColumn(refusal.text()), WithoutReadersColumn(c.message));
    }
  }
}

// Whether a file named "*.xml" is a boring, by its root element in the
// bytes as the import decodes them: another root is named in the reason; a
// file that cannot be read as far as its root (cut short, garbage, bytes
// that do not decode, an encoding the import does not read) may be a boring.
TEST(BoringXml, AFileIsNoBoringByItsRootElement) {
  const std::string sample = DataFile("samples/BED0400.XML");
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<REPORTDATA/>")) {
    utf16 += c;
    utf16 += '\0';
  }
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::wstring> reason;
  } cases[] = {
      {"an index file in Shift_JIS",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE INDEXDATA SYSTEM \"INDE_D04.DTD\">\r\n"
       "<INDEXDATA DTD_version=\"4.0\"><" + EncodeCp932(L"適用要領基準") + "/></INDEXDATA>\r\n",
       XmlNotBoringReason(L"INDEXDATA")},
      {"a root named in Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><" + EncodeCp932(L"管理") + "/>",
       XmlNotBoringReason(L"管理")},
      {"a management file in UTF-16", utf16, XmlNotBoringReason(L"REPORTDATA")},
      {"a boring", sample, std::nullopt},
      {"a boring cut in the middle", sample.substr(0, sample.size() / 2), std::nullopt},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), std::nullopt},
      {"a root in bytes that do not decode", "<A\xFF\xFE/>", std::nullopt},
      {"an encoding the import does not read", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<INDEXDATA/>",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NotBoringReason(c.bytes), c.reason);
  }
}

// Under Wine, whose MSXML does not take in a document's own entities, the
// file is refused at the first use of one.
TEST(BoringXml, AFileWhoseEntitiesExpandTooFarIsRefused) {
  const std::string bytes =
      "<!DOCTYPE a [<!ENTITY l0 \"lol\">"
      "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
      "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
      "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
      "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
      "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
      "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
      "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
      "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
      "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">]>"
      "<a>&l9;</a>";
  try {
    ReadBoringFile(bytes);
    ADD_FAILURE() << "read without complaint";
  } catch (const ImportRefused& refusal) {
    if (test::UnderWine()) {
      EXPECT_TRUE(refusal.text().starts_with(L"XML として読めません（1 行 ")) << refusal.text();
    } else {
      EXPECT_EQ(refusal.text(),
                L"XML の中で定義された実体（<!ENTITY>）を展開すると大きくなりすぎるため読みません"
                L"（展開で増える文字数の上限は 100 万字です）。");
    }
  }
}

}  // namespace
}  // namespace mobu
