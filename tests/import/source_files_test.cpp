#include "import/source_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "memory_file_system.h"
#include "tables/soil_code_tables.h"
#include "test_support.h"

namespace mobu::source_files_test {
namespace {

std::vector<std::wstring> Split(const std::wstring& record) {
  std::vector<std::wstring> fields(1);
  for (wchar_t c : record) {
    if (c == L',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The files built, held where the exchange file is; its base folder is the
// folder itself, so short is its path.
struct Built {
  test::MemoryFileSystem disk;
  ShadowFileSystem fs{disk};
  std::vector<Finding> findings;

  explicit Built(const std::string& bytes) {
    ImportedSource source = BuildSourceFiles(ReadBoringFile(bytes), BuiltInSoilCodeTables(), L"B-1.xml");
    findings = source.findings;
    HoldSourceFiles(fs, L"C:\\IMPORT\\B-1.xml", source.files);
  }
  bool Has(const std::wstring& path) { return fs.FileLength(path).has_value(); }
  std::string File(const std::wstring& path) { return fs.ReadFile(path); }
};

void ExpectFindings(const std::vector<Finding>& findings,
                    const std::vector<std::tuple<Severity, long, std::wstring>>& wanted) {
  ASSERT_EQ(findings.size(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(findings[i].file, L"B-1.xml");
    EXPECT_EQ(findings[i].severity, std::get<0>(wanted[i]));
    EXPECT_EQ(findings[i].record, std::get<1>(wanted[i]));
    EXPECT_EQ(findings[i].text, std::get<2>(wanted[i]));
  }
}

// The Ministry's 4.00 example, file by file, as the rules of the import
// give it.
TEST(SourceFiles, TheMinistrys400Example) {
  Built built(
      test::ReadHostFile(std::filesystem::path(MOBU_IMPORT_TEST_DATA) / "samples/BED0400.XML"));
  const std::vector<std::wstring> layers = {
      L",1.80,,,,,,,,,1001,,,,,,,,,",  L",3.00,,,,,,,,20,300,,,,,,,,,",
      L",7.40,,,,,,,4,,300,,,,,,,,,",  L",10.60,,,,,,,,20,300,,,,,,,,,",
      L",22.45,,,,,,,,,500,,,,,,,,,",  L",23.70,,,,,,,,,600,,,,,,,,,",
      L",24.55,,,,,,,4,,300,,,,,,,,,", L",27.95,,,,,,,,,1002,,,,,,,,,",
      L",30.15,,,,,,,,,100,,,,,,,,,",  L",32.15,,,,,,,,,93,,,,,,,,,",
  };
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\D10A.TXT"), test::Lines(layers));
  std::vector<std::wstring> one_field_a_line;
  for (const auto& record : layers) {
    std::vector<std::wstring> fields = Split(record);
    ASSERT_EQ(fields.size(), 20u);
    one_field_a_line.insert(one_field_a_line.end(), fields.begin(), fields.end());
  }
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\D10B.TXT"), test::Lines(one_field_a_line));
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\G10A.TXT"),
            test::Lines({L"1001,,埋土（砂）,", L"1002,,砂・シルト互層,"}));
  // Penetration in millimetres, written in centimetres.
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\N5.TXT"),
            test::Lines({L",1.15,3,45,,,,,,", L",2.15,4,40,,,,,,", L",3.15,17,30,,,,,,",
                         L",4.15,12,30,,,,,,", L",5.15,3,36,,,,,,", L",6.15,0,34,,,,,,",
                         L",7.15,8,30,,,,,,", L",8.15,26,30,,,,,,", L",9.15,24,30,,,,,,",
                         L",10.15,27,30,,,,,,", L",11.15,33,30,,,,,,", L",12.15,44,30,,,,,,",
                         L",13.15,50,20,,,,,,", L",14.15,50,13,,,,,,", L",15.15,50,15,,,,,,"}));
  EXPECT_EQ(
      built.File(L"C:\\IMPORT\\B-1.xml\\N12.TXT"),
      test::Lines({L",0.00,\"含水量少ない。 木片混入。\"", L",1.80,\"含水量多い。 腐植物混入。\"",
                   L",3.00,\"含水量多い。 腐植物混入。 部分的に砂を挟む。\"",
                   L",7.40,\"含水量多い。 所々、腐植物混入。\"",
                   L",10.60,\"含水量中位。 部分的に凝固している。\"",
                   L",22.45,\"含水量中位。 部分的にシルトを挟む。\"",
                   L",23.70,\"含水量中位。 部分的に砂を挟む。\"", L",24.55,\"砂岩\"",
                   L",27.95,\"シルト岩\""}));
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\TITL2.TXT"),
            test::Lines({L"", L"", L"", L"", L"34", L"59", L"53.20", L"135", L"49", L"58.20"}));
  std::vector<DirEntry> folder = built.fs.FindFiles(L"C:\\IMPORT\\B-1.xml\\*.*");
  // The five and the base folder's G10A.TXT, the base folder being the
  // folder itself; nothing else: no TITL1.TXT, G10.TXT, D30.TXT, …
  EXPECT_EQ(folder.size(), 6u);
  // Shift_JIS as declared, the datum JGD2011: the soil names are told, each
  // after the place of its layer; then the ground elevation and each
  // groundwater level, as warnings; then each other kind of data left out,
  // with its count, after the place of its first element.
  const std::wstring layer = L"コア情報/工学的地質区分名現場土質名 ";
  ASSERT_EQ(built.findings.size(), 5u + 3u + 72u);
  ExpectFindings(
      std::vector<Finding>(built.findings.begin(), built.findings.begin() + 8),
      {{Severity::kInfo, 103, layer + L"1 件目：土質名「　埋土（砂）」を「埋土（砂）」と読み替えました。"},
       {Severity::kInfo, 103,
        layer + L"1 件目：土質名「埋土（砂）」は組み込みの土質名にないため、新しい土質名としてコード 1001 "
                L"を付けました（G10A.TXT）。"},
       {Severity::kInfo, 131, layer + L"3 件目：土質名「シルト混じり砂」を「シルト混り砂」と読み替えました。"},
       {Severity::kInfo, 187, layer + L"7 件目：土質名「シルト混じり砂」を「シルト混り砂」と読み替えました。"},
       {Severity::kInfo, 201,
        layer + L"8 件目：土質名「砂・シルト互層」は組み込みの土質名にないため、新しい土質名としてコード 1002 "
                L"を付けました（G10A.TXT）。"},
       {Severity::kWarning, 75,
        L"標題情報/ボーリング基本情報/孔口標高：孔口標高 0.23 m は変換先のファイルに入れる場所がないため、"
        L"写しませんでした。"},
       {Severity::kWarning, 1209,
        L"コア情報/孔内水位 1 件目：孔内水位 -99.99 m（測定日 2001-05-20、2、水位無し）は変換先のファイルに"
        L"入れる場所がないため、写しませんでした。"},
       {Severity::kWarning, 1216,
        L"コア情報/孔内水位 2 件目：孔内水位 5.05 m（測定日 2001-05-21、2、清水位、被圧）は変換先のファイルに"
        L"入れる場所がないため、写しませんでした。"}});
  auto left_out = [&](long line, const std::wstring& place, const std::wstring& kind, long count) {
    Finding wanted{Severity::kInfo, L"B-1.xml", line, std::nullopt,
                   place + L"「" + kind + L"」（" + std::to_wstring(count) +
                       L" 件）は変換先のファイルに入れる場所がないため、写しませんでした。"};
    return std::any_of(built.findings.begin() + 8, built.findings.end(), [&](const Finding& f) {
      return f.severity == wanted.severity && f.file == wanted.file && f.record == wanted.record &&
             f.text == wanted.text;
    });
  };
  EXPECT_TRUE(left_out(5, L"基礎情報/適用規格 1 件目ほか：", L"適用規格", 2));
  EXPECT_TRUE(left_out(29, L"標題情報/経度緯度情報/取得方法コード：", L"取得方法コード", 1));
  // Without the elevation, told apart.
  EXPECT_TRUE(left_out(74, L"標題情報/ボーリング基本情報：", L"ボーリング基本情報", 1));
  EXPECT_TRUE(left_out(249, L"コア情報/色調 1 件目ほか：", L"色調", 9));
  EXPECT_TRUE(left_out(287, L"コア情報/観察記事 1 件目/観察記事_下端深度ほか：", L"観察記事_下端深度", 9));
  EXPECT_TRUE(left_out(359, L"コア情報/標準貫入試験 1 件目/標準貫入試験_0_100打撃回数ほか：",
                       L"標準貫入試験_0_100打撃回数", 15));
  // One test has nothing in its second 100 mm.
  EXPECT_TRUE(left_out(361, L"コア情報/標準貫入試験 1 件目/標準貫入試験_100_200打撃回数ほか：",
                       L"標準貫入試験_100_200打撃回数", 14));
  // The levels' codes; the levels themselves are told above.
  EXPECT_TRUE(left_out(1211, L"コア情報/孔内水位 1 件目/孔内水位_削孔状況コードほか：",
                       L"孔内水位_削孔状況コード", 2));
  EXPECT_FALSE(left_out(1209, L"コア情報/孔内水位 1 件目ほか：", L"孔内水位", 2));
}

std::string Boring(const std::string& version, const std::string& title, const std::string& core) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<ボーリング情報 DTD_version=\"" +
         version + "\">\n<標題情報>" + title + "</標題情報>\n<コア情報>\n" + core +
         "</コア情報>\n</ボーリング情報>";
}

std::string Layer(const std::string& depth, const std::string& name) {
  return "<岩石土区分><岩石土区分_下端深度>" + depth +
         "</岩石土区分_下端深度><岩石土区分_岩石土名>" + name +
         "</岩石土区分_岩石土名></岩石土区分>\n";
}

std::string Spt(const std::string& depth, const std::string& blows,
                const std::string& penetration) {
  return "<標準貫入試験><標準貫入試験_開始深度>" + depth + "</標準貫入試験_開始深度>" +
         "<標準貫入試験_合計打撃回数>" + blows + "</標準貫入試験_合計打撃回数>" +
         "<標準貫入試験_合計貫入量>" + penetration + "</標準貫入試験_合計貫入量></標準貫入試験>\n";
}

std::string Note(const std::string& depth, const std::string& text) {
  return "<観察記事><観察記事_上端深度>" + depth + "</観察記事_上端深度><観察記事_記事>" + text +
         "</観察記事_記事></観察記事>\n";
}

std::string Position(const std::string& latitude, const std::string& longitude,
                     const std::string& datum) {
  auto dms = [](const std::string& what, const std::string& values) {
    std::string d = values.substr(0, values.find('/'));
    std::string rest = values.substr(values.find('/') + 1);
    std::string m = rest.substr(0, rest.find('/'));
    std::string s = rest.substr(rest.find('/') + 1);
    return "<" + what + "_度>" + d + "</" + what + "_度><" + what + "_分>" + m + "</" + what +
           "_分><" + what + "_秒>" + s + "</" + what + "_秒>";
  };
  return "<経度緯度情報>" + dms("経度", longitude) + dms("緯度", latitude) + "<測地系>" + datum +
         "</測地系></経度緯度情報>";
}

// Records without a numeric depth are told and left out; numbers in other
// forms are read; a 3.00 penetration is in centimetres already.
TEST(SourceFiles, RecordsNumbersAndNotes) {
  Built built(Boring("3.00", Position("35/5/1.456", "136/10/0.5", "0"),
                     Layer("１．５", "礫混じり砂") + Layer("-", "砂") + Layer(" 3 ", "") +
                         Spt("1.0", "50", "0") + Spt("2", "30", "27.5") + Spt("3.15", "-", "") +
                         Spt("", "10", "30") + Note("0.5", "\"a\"\tb\r\n\r\nc\\nd\x7F  ") +
                         Note("x", "深度なし") + Note("1", "　") + Note("2", "\xF0\xA0\xAE\x9F")));
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\D10A.TXT"),
            test::Lines({L",1.50,,,,,,,2,,300,,,,,,,,,", L",3.00,,,,,,,,,,,,,,,,,,"}));
  EXPECT_FALSE(built.Has(L"C:\\IMPORT\\B-1.xml\\G10A.TXT"));  // no new main name
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\N5.TXT"),
            test::Lines({L",1.00,50,0,,,,,,", L",2.00,30,27.5,,,,,,", L",3.15,,,,,,,,"}));
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\N12.TXT"),
            test::Lines({L",0.50,\"”a” b c d\"", L",2.00,\"？\""}));
  EXPECT_EQ(built.File(L"C:\\IMPORT\\B-1.xml\\TITL2.TXT"),
            test::Lines({L"", L"", L"", L"", L"35", L"5", L"1.45", L"136", L"10", L"0.50"}));
  // Each finding of a record after its place; the Tokyo datum warned of.
  ExpectFindings(
      built.findings,
      {{Severity::kInfo, 1,
        L"文字コードは Shift_JIS と宣言されていますが、中身は UTF-8 なので UTF-8 "
        L"として読みました。"},
       {Severity::kInfo, 5, L"コア情報/岩石土区分 1 件目：土質名「礫混じり砂」を「礫混り砂」と読み替えました。"},
       {Severity::kWarning, 6,
        L"コア情報/岩石土区分 2 件目：層の下端深度が数値でない（「-」）ため、この層は読み込みませんでした。"},
       {Severity::kWarning, 11,
        L"コア情報/標準貫入試験 4 件目：標準貫入試験の開始深度が数値でない（「」）ため、この試験は読み込み"
        L"ませんでした。"},
       {Severity::kWarning, 15,
        L"コア情報/観察記事 2 件目：観察記事の上端深度が数値でない（「x」）ため、この記事は読み込みません"
        L"でした。"},
       {Severity::kInfo, 16, L"コア情報/観察記事 3 件目：記事のない観察記事（1 件）は写しませんでした。"},
       {Severity::kWarning, 3,
        L"標題情報/経度緯度情報/測地系：測地系は日本測地系（コード「0」）です。緯度・経度は換算せず、"
        L"書かれているまま写しました。日本測地系の位置は、世界測地系（JGD2000、JGD2011）の同じ緯度・経度"
        L"の位置から 400～500 m ほど離れています。"}});
}

TEST(SourceFiles, APositionThatDoesNotReadAndABoringWithoutRecords) {
  const std::pair<std::string, long> positions[] = {
      {Position("35/5.5/1", "136/10/0", "2"), 3},  // minutes not whole
      {Position("35/5/1", "136/10/", "2"), 3},     // seconds missing
      {"", 1},                                     // no position at all: told at the start
  };
  for (const auto& [position, line] : positions) {
    SCOPED_TRACE(position);
    Built built(Boring("3.00", position, ""));
    EXPECT_TRUE(built.fs.FindFiles(L"C:\\IMPORT\\B-1.xml\\*.*").empty());
    EXPECT_FALSE(built.Has(L"C:\\IMPORT\\B-1.xml\\G10A.TXT"));
    ExpectFindings(built.findings,
                   {{Severity::kInfo, 1,
                     L"文字コードは Shift_JIS と宣言されていますが、中身は UTF-8 "
                     L"なので UTF-8 として読みました。"},
                    {Severity::kInfo, line,
                     L"標題情報/経度緯度情報：緯度・経度が読めない（6 つの値のどれかが数値でないか、度・分が"
                     L"整数でない）ため、TITL2.TXT は作らず、緯度・経度は変換先に写しませんでした。"}});
  }
}

// The position is carried as given; a datum other than JGD2011 is told, the
// Tokyo datum as a warning with how far its positions lie from JGD ones.
TEST(SourceFiles, TheDatumOfThePosition) {
  const std::wstring kept = L"緯度・経度は換算せず、書かれているまま写しました。";
  const std::tuple<std::string, Severity, std::wstring> cases[] = {
      {"02", Severity::kInfo, L""},
      {"2", Severity::kInfo, L""},
      {"0", Severity::kWarning,
       L"測地系は日本測地系（コード「0」）です。" + kept +
           L"日本測地系の位置は、世界測地系（JGD2000、JGD2011）の同じ緯度・経度の位置から 400～500 m "
           L"ほど離れています。"},
      {"00", Severity::kWarning,
       L"測地系は日本測地系（コード「00」）です。" + kept +
           L"日本測地系の位置は、世界測地系（JGD2000、JGD2011）の同じ緯度・経度の位置から 400～500 m "
           L"ほど離れています。"},
      {"01", Severity::kInfo, L"測地系は世界測地系（JGD2000）（コード「01」）です。" + kept},
      {"", Severity::kInfo, L"測地系は不明（コード「」）です。" + kept},
  };
  for (const auto& [datum, severity, told] : cases) {
    SCOPED_TRACE(datum);
    Built built(Boring("3.00", Position("35/5/1", "136/10/0", datum), ""));
    EXPECT_TRUE(built.Has(L"C:\\IMPORT\\B-1.xml\\TITL2.TXT"));
    // After the encoding's finding.
    ASSERT_EQ(built.findings.size(), told.empty() ? 1u : 2u);
    if (!told.empty()) {
      EXPECT_EQ(built.findings.back().severity, severity);
      EXPECT_EQ(built.findings.back().record, 3);
      EXPECT_EQ(built.findings.back().text, L"標題情報/経度緯度情報/測地系：" + told);
    }
  }
}

// The ground elevation and each groundwater level that holds something are
// warned of, with their values as the file gives them: a level without a
// depth or a date says so; an empty level is no data left out.
TEST(SourceFiles, TheElevationAndTheGroundwaterLevels) {
  const std::string title =
      "<ボーリング基本情報><孔口標高> -1.60 </孔口標高><総掘進長>5</総掘進長></ボーリング基本情報>";
  auto level = [](const std::string& date, const std::string& state, const std::string& depth,
                  const std::string& note) {
    return "<孔内水位><孔内水位_測定年月日>" + date + "</孔内水位_測定年月日><孔内水位_掘削状況>" + state +
           "</孔内水位_掘削状況><孔内水位_孔内水位>" + depth + "</孔内水位_孔内水位><孔内水位_水位種別備考>" +
           note + "</孔内水位_水位種別備考></孔内水位>\n";
  };
  Built built(Boring("3.00", title,
                     Layer("1", "砂") + level("2020-10-22", "作業中", "1.90", "清水位") +
                         level("", "", "", "") + level("", "", "002.70", "") +
                         level("2021-01-26", "作業開始時", "", "")));
  const std::wstring not_placed = L"は変換先のファイルに入れる場所がないため、写しませんでした。";
  // After the findings of the encoding and of the missing position; the
  // 総掘進長 of ボーリング基本情報 is left out as a kind.
  ASSERT_EQ(built.findings.size(), 7u);
  ExpectFindings(
      std::vector<Finding>(built.findings.begin() + 2, built.findings.end()),
      {{Severity::kWarning, 3, L"標題情報/ボーリング基本情報/孔口標高：孔口標高 -1.60 m " + not_placed},
       {Severity::kWarning, 6,
        L"コア情報/孔内水位 1 件目：孔内水位 1.90 m（測定日 2020-10-22、作業中、清水位）" + not_placed},
       {Severity::kWarning, 8, L"コア情報/孔内水位 3 件目：孔内水位 002.70 m " + not_placed},
       {Severity::kWarning, 9,
        L"コア情報/孔内水位 4 件目：孔内水位 深度なし（測定日 2021-01-26、作業開始時）" + not_placed},
       {Severity::kInfo, 3,
        L"標題情報/ボーリング基本情報：「ボーリング基本情報」（1 件）は変換先のファイルに入れる場所が"
        L"ないため、写しませんでした。"}});
}

}  // namespace
}  // namespace mobu::source_files_test
