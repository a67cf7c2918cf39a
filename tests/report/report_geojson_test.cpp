// The GeoJSON report: a Feature a run, in order, with a Point where the run
// has a valid position (a Tokyo-datum one moved to JGD2000) and null where
// it has none, its properties as read, and the note on the datum taken for
// a folder only when one was taken.
#include "report/report_geojson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mobu {
namespace {

using Json = nlohmann::json;

RunReport RunAt(const std::wstring& source, std::optional<PositionTexts> position) {
  RunReport run;
  run.source = source;
  run.destination = L"D:\\OUT\\";
  run.outcome = RunOutcome::kCompleted;
  run.position = std::move(position);
  return run;
}

TEST(ReportGeoJsonTest, WritesAFeatureForEveryRunInOrder) {
  RunReport folder = RunAt(L"D:\\A\\GANBAN\\", PositionTexts{{L"35", L"30", L"0", L"139", L"45", L"0"}, std::nullopt});
  folder.log = BoringLog{L"工事", L"B-1", {{2.5, L"砂", L"1"}, {7.25, L"粘土", L"2"}}, {{1.15, 3}, {2.15, 62}}};
  folder.findings = {{Severity::kWarning, L"X5.txt", 1, 2, L"a"}, {Severity::kInfo, L"X1.txt", 1, 2, L"b"},
                     {Severity::kInfo, L"X1.txt", 2, 2, L"c"}};
  RunReport tokyo = RunAt(L"D:\\B.XML", PositionTexts{{L"35", L"39", L"17.5148", L"139", L"44", L"40.5020"}, L"0"});
  tokyo.outcome = RunOutcome::kRefused;
  tokyo.title = BoringTitle{L"B-2", L"調査", L"-1.60", L"23.00", L"総削孔長", L"1999-05-01", L"",
                            {{L"5.05", L"2001-05-21", L"作業開始時", L"清水位"}}};
  RunReport none = RunAt(L"D:\\C\\", std::nullopt);
  RunReport bad = RunAt(L"D:\\D\\", PositionTexts{{L"35", L"75", L"0", L"139", L"0", L"0"}, std::nullopt});

  const Json json = Json::parse(ReportGeoJson({folder, tokyo, none, bad}));
  ASSERT_EQ(json["type"], "FeatureCollection");
  EXPECT_TRUE(json.contains("datum_note"));
  const Json& features = json["features"];
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[0]["geometry"]["type"], "Point");
  EXPECT_NEAR(features[0]["geometry"]["coordinates"][0].get<double>(), 139.75, 1e-9);
  EXPECT_NEAR(features[0]["geometry"]["coordinates"][1].get<double>(), 35.5, 1e-9);
  const Json& p = features[0]["properties"];
  EXPECT_EQ(p["source"], "D:\\A\\GANBAN\\");
  EXPECT_EQ(p["outcome"], "completed");
  EXPECT_EQ(p["boring_name"], "B-1");
  EXPECT_EQ(p["deepest_layer_m"], 7.25);
  EXPECT_EQ(p["layers"], 2);
  EXPECT_EQ(p["n_values"], 2);
  EXPECT_EQ(p["max_n_value"], 62);
  EXPECT_EQ(p["warnings"], 1);
  EXPECT_EQ(p["infos"], 2);
  EXPECT_EQ(p["latitude_as_read"], "35 30 0");
  EXPECT_EQ(p["datum"], "JGD2011");
  EXPECT_EQ(p["datum_assumed"], true);
  EXPECT_TRUE(p["datum_code"].is_null());
  EXPECT_FALSE(p.contains("survey_name"));  // a folder has no title values

  // The geodetic origin's Tokyo-datum values, in JGD2000 (worked out apart).
  EXPECT_NEAR(features[1]["geometry"]["coordinates"][0].get<double>(), 139.7413528873, 1e-8);
  EXPECT_NEAR(features[1]["geometry"]["coordinates"][1].get<double>(), 35.6581064615, 1e-8);
  const Json& t = features[1]["properties"];
  EXPECT_EQ(t["outcome"], "refused");
  EXPECT_EQ(t["boring_name"], "B-2");
  EXPECT_TRUE(t["layers"].is_null());
  EXPECT_EQ(t["datum"], "Tokyo");
  EXPECT_EQ(t["datum_code"], "0");
  EXPECT_EQ(t["survey_name"], "調査");
  EXPECT_EQ(t["ground_elevation_m"], -1.6);
  EXPECT_EQ(t["total_length_m"], 23.0);
  EXPECT_EQ(t["survey_start"], "1999-05-01");
  EXPECT_TRUE(t["survey_end"].is_null());
  EXPECT_EQ(t["groundwater_levels"], "5.05 m（測定日 2001-05-21、作業開始時、清水位）");

  EXPECT_TRUE(features[2]["geometry"].is_null());
  EXPECT_TRUE(features[2]["properties"]["latitude_as_read"].is_null());
  EXPECT_TRUE(features[3]["geometry"].is_null());
  EXPECT_EQ(features[3]["properties"]["latitude_as_read"], "35 75 0");
}

TEST(ReportGeoJsonTest, NotesTheDatumTakenOnlyWhenOneWasTaken) {
  const std::string text =
      ReportGeoJson({RunAt(L"D:\\B.XML", PositionTexts{{L"35", L"0", L"0", L"139", L"0", L"0"}, L"2"}),
                     RunAt(L"D:\\C\\", std::nullopt)});
  EXPECT_FALSE(Json::parse(text).contains("datum_note"));
  // At least 7 decimals, whatever the number.
  EXPECT_NE(text.find("[139.00000000, 35.00000000]"), std::string::npos) << text;
  EXPECT_EQ(Json::parse(ReportGeoJson({}))["features"], Json::array());
}

}  // namespace
}  // namespace mobu
