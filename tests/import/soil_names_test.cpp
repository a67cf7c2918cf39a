#include "import/soil_names.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "tables/soil_code_tables.h"

namespace mobu {
namespace {

struct NameCase {
  std::wstring name;
  std::wstring normalised;
  SoilCodes first;
  SoilCodes second;
  std::vector<std::wstring> new_names;  // given 1001, 1002, … in this order
};

void ExpectReading(const SoilNameReading& reading, const NameCase& c) {
  EXPECT_EQ(reading.normalised, c.normalised);
  EXPECT_EQ(reading.first, c.first);
  EXPECT_EQ(reading.second, c.second);
  ASSERT_EQ(reading.new_names.size(), c.new_names.size());
  for (std::size_t i = 0; i < c.new_names.size(); ++i) {
    EXPECT_EQ(reading.new_names[i].code, 1001 + static_cast<long long>(i));
    EXPECT_EQ(reading.new_names[i].name, c.new_names[i]);
  }
}

void ExpectEach(const std::vector<NameCase>& cases) {
  SoilCodeTables tables = BuiltInSoilCodeTables();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "name #" << (&c - cases.data()));
    SoilNameReader reader(tables);  // each name as the first of its boring
    ExpectReading(reader.Read(c.name), c);
  }
}

const std::wstring G = L"1001";
const std::wstring G2 = L"1002";

// Names as the public borings write them, with the codes they read into.
TEST(SoilNames, RealNamesOfPublicBorings) {
  ExpectEach({
      {L"シルト", L"シルト", {L"", L"", L"500"}, {}, {}},
      {L"表土", L"表土", {L"", L"", L"0"}, {}, {}},
      {L"砂質シルト", L"砂質シルト", {L"", L"10", L"500"}, {}, {}},
      {L"シルト質砂", L"シルト質砂", {L"", L"20", L"300"}, {}, {}},
      {L"礫質土", L"礫質土", {L"", L"", L"200"}, {}, {}},
      {L"礫混じり砂", L"礫混り砂", {L"2", L"", L"300"}, {}, {}},
      {L"砂混じりシルト", L"砂混りシルト", {L"3", L"", L"500"}, {}, {}},
      {L"礫混じりシルト質砂", L"礫混りシルト質砂", {L"2", L"20", L"300"}, {}, {}},
      {L"礫混じり粘土質砂", L"礫混り粘土質砂", {L"2", L"30", L"300"}, {}, {}},
      {L"粘土質礫質土", L"粘土質礫質土", {L"", L"30", L"200"}, {}, {}},
      {L"砂混り粘土質礫質土", L"砂混り粘土質礫質土", {L"3", L"30", L"200"}, {}, {}},
      {L"シルト質砂質土", L"シルト質砂質土", {L"", L"20", L"400"}, {}, {}},
      {L"玉石混り砂質シルト", L"玉石混り砂質シルト", {L"1", L"10", L"500"}, {}, {}},
      {L"火山灰質砂", L"火山灰質砂", {L"", L"50", L"300"}, {}, {}},
      {L"有機質シルト", L"有機質シルト", {L"", L"40", L"500"}, {}, {}},
      // The longest main: 有機質土, not the quality 有機質 and 土.
      {L"砂混り有機質土", L"砂混り有機質土", {L"3", L"", L"700"}, {}, {}},
      {L"有機質土混りシルト質粘性土", L"有機質土混りシルト質粘性土", {L"6", L"20", L"600"}, {}, {}},
      // Blanks inside the name.
      {L"砂\u3000質シルト", L"砂質シルト", {L"", L"10", L"500"}, {}, {}},
      {L"シルト混\u3000り砂", L"シルト混り砂", {L"4", L"", L"300"}, {}, {}},
      {L"砂\u3000\u3000混じりシルト", L"砂混りシルト", {L"3", L"", L"500"}, {}, {}},
      {L"", L"", {}, {}, {}},
      // Main names the tables lack.
      {L"砂礫", L"砂礫", {L"", L"", G}, {}, {L"砂礫"}},
      {L"玉石混り砂礫", L"玉石混り砂礫", {L"1", L"", G}, {}, {L"砂礫"}},
      {L"シルト混じり砂礫", L"シルト混り砂礫", {L"4", L"", G}, {}, {L"砂礫"}},
      {L"ｼﾙﾄ質粘土", L"シルト質粘土", {L"", L"20", G}, {}, {L"粘土"}},
      {L"礫混じり土砂", L"礫混り土砂", {L"2", L"", G}, {}, {L"土砂"}},
      {L"チャート", L"チャート", {L"", L"", G}, {}, {L"チャート"}},
      {L"シルト混砂", L"シルト混砂", {L"", L"", G}, {}, {L"シルト混砂"}},
      // A second modifier after the first: the whole name is the main name.
      {L"粘土質砂質礫", L"粘土質砂質礫", {L"", L"", G}, {}, {L"粘土質砂質礫"}},
      {L"高有機質土(腐植土)", L"高有機質土（腐植土）", {L"", L"", G}, {},
       {L"高有機質土（腐植土）"}},
      {L"盛土(砂礫)", L"盛土（砂礫）", {L"", L"", G}, {}, {L"盛土（砂礫）"}},
      {L"軟岩､風化岩", L"軟岩、風化岩", {L"", L"", G}, {}, {L"軟岩、風化岩"}},
      // Alternations not written 「…と…の互層」 are names of their own.
      {L"シルト(Ｍ)・礫(G)互層", L"シルト（Ｍ）・礫（Ｇ）互層", {L"", L"", G}, {},
       {L"シルト（Ｍ）・礫（Ｇ）互層"}},
      {L"軟岩・風化岩", L"軟岩・風化岩", {L"", L"", G}, {}, {L"軟岩・風化岩"}},
      {L"表土（砂利・礫混り砂）・礫混り砂互層", L"表土（砂利・礫混り砂）・礫混り砂互層",
       {L"", L"", G}, {}, {L"表土（砂利・礫混り砂）・礫混り砂互層"}},
      {L"砂礫～粘土混じり砂礫", L"砂礫～粘土混り砂礫", {L"", L"", G}, {}, {L"砂礫～粘土混り砂礫"}},
  });
}

// The examples of the rules, and the edges of the normalisation.
TEST(SoilNames, AlternationsAndNormalisation) {
  ExpectEach({
      {L"礫混り砂質シルト", L"礫混り砂質シルト", {L"2", L"10", L"500"}, {}, {}},
      {L"火山灰質粘性土", L"火山灰質粘性土", {L"", L"", L"800"}, {}, {}},
      {L"礫混り砂質　粘性土", L"礫混り砂質粘性土", {L"2", L"10", L"600"}, {}, {}},
      {L"ｼﾙﾄ混じり砂礫", L"シルト混り砂礫", {L"4", L"", G}, {}, {L"砂礫"}},
      {L"盛土,砂礫", L"盛土，砂礫", {L"", L"", G}, {}, {L"盛土，砂礫"}},
      {L"砂まじりシルト", L"砂混りシルト", {L"3", L"", L"500"}, {}, {}},
      {L"砂交じりシルト", L"砂混りシルト", {L"3", L"", L"500"}, {}, {}},
      {L"砂質", L"砂質", {L"", L"10", L""}, {}, {}},
      // Half-width kana: sound marks join the kana before them in the run only.
      {L"ｶﾞﾗｽ混りﾊﾟﾐｽ", L"ガラス混りパミス", {L"", L"", G}, {}, {L"ガラス混りパミス"}},
      {L"カﾞ", L"カ？", {L"", L"", G}, {}, {L"カ？"}},
      {L"ｱﾞ", L"ア？", {L"", L"", G}, {}, {L"ア？"}},
      // Characters Shift-JIS lacks: look-alikes, or ？.
      {L"砂\u301C礫\u2212", L"砂～礫－", {L"", L"", G}, {}, {L"砂～礫－"}},
      {L"\U00020B9F砂", L"？砂", {L"", L"", G}, {}, {L"？砂"}},
      // 「…と…の互層」: the first と whose sides the tables read.
      {L"砂と粘性土の互層", L"砂と粘性土の互層", {L"", L"", L"300"}, {L"", L"", L"600"}, {}},
      {L"シルト質砂と礫混り粘性土の互層", L"シルト質砂と礫混り粘性土の互層", {L"", L"20", L"300"},
       {L"2", L"", L"600"}, {}},
      {L"凝灰岩と軽石質凝灰岩の互層", L"凝灰岩と軽石質凝灰岩の互層", {L"", L"", G}, {L"", L"", G2},
       {L"凝灰岩", L"軽石質凝灰岩"}},
      {L"砂と砂礫の互層", L"砂と砂礫の互層", {L"", L"", L"300"}, {L"", L"", G}, {L"砂礫"}},
      // No と reads both sides: the first と, the rest a new name.
      {L"シルトと砂と礫の互層", L"シルトと砂と礫の互層", {L"", L"", L"500"}, {L"", L"", G},
       {L"砂と礫"}},
      {L"粘土と砂と礫の互層", L"粘土と砂と礫の互層", {L"", L"", G}, {L"", L"", G2},
       {L"粘土", L"砂と礫"}},
      {L"との互層", L"との互層", {L"", L"", G}, {}, {L"との互層"}},
      {L"砂と表土の互層", L"砂と表土の互層", {L"", L"", L"300"}, {L"", L"", L"0"}, {}},
  });
}

// The main names given codes so far are read like the tables' own: the
// same name keeps its code, and an alternation of two of them reads.
TEST(SoilNames, NewNamesKeepTheirCodesWithinABoring) {
  SoilNameReader reader(BuiltInSoilCodeTables());
  ExpectReading(reader.Read(L"砂礫"), {L"", L"砂礫", {L"", L"", G}, {}, {L"砂礫"}});
  SoilNameReading mixed = reader.Read(L"シルト混じり砂礫");
  EXPECT_EQ(mixed.first, (SoilCodes{L"4", L"", G}));
  EXPECT_TRUE(mixed.new_names.empty());
  SoilNameReading clay = reader.Read(L"粘土");
  EXPECT_EQ(clay.first, (SoilCodes{L"", L"", G2}));
  SoilNameReading both = reader.Read(L"粘土質砂礫と粘土の互層");
  EXPECT_EQ(both.first, (SoilCodes{L"", L"30", G}));
  EXPECT_EQ(both.second, (SoilCodes{L"", L"", G2}));
  EXPECT_TRUE(both.new_names.empty());
  ASSERT_EQ(reader.new_names().size(), 2u);
  EXPECT_EQ(reader.new_names()[0].name, L"砂礫");
  EXPECT_EQ(reader.new_names()[1].code, 1002);
  EXPECT_EQ(reader.new_names()[1].name, L"粘土");
}

TEST(SoilNames, FindingsTellTheNormalisationAndEachNewName) {
  SoilNameReader reader(BuiltInSoilCodeTables());
  SoilNameReading reading = reader.Read(L"シルト混じり砂礫");
  std::vector<Finding> findings = SoilNameFindings(L"B-1.xml", 120, L"シルト混じり砂礫", reading);
  ASSERT_EQ(findings.size(), 2u);
  for (const auto& finding : findings) {
    EXPECT_EQ(finding.severity, Severity::kInfo);
    EXPECT_EQ(finding.file, L"B-1.xml");
    EXPECT_EQ(finding.record, 120);
  }
  EXPECT_EQ(findings[0].text, L"土質名「シルト混じり砂礫」を「シルト混り砂礫」と読み替えました。");
  EXPECT_EQ(findings[1].text,
            L"土質名「砂礫」は組み込みの土質名にないため、新しい土質名としてコード 1001 "
            L"を付けました（G10A.TXT）。");
  // A name that reads as it is tells nothing.
  EXPECT_TRUE(SoilNameFindings(L"B-1.xml", 130, L"砂礫", reader.Read(L"砂礫")).empty());
}

}  // namespace
}  // namespace mobu
