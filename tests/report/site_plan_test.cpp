// The site plan of a batch's page and a run's position line.
#include "report/site_plan.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/messages.h"
#include "platform/codec.h"

namespace mobu {
namespace {

// Builds a run whose source is D:\SITE\<name>\GANBAN\; the six texts are degrees, minutes and
// seconds of latitude, then of longitude, and the nullopt datum means none was given.
RunReport At(const std::wstring& name, std::optional<std::array<std::wstring, 6>> values,
             RunOutcome outcome = RunOutcome::kCompleted) {
  RunReport run;
  run.source = L"D:\\SITE\\" + name + L"\\GANBAN\\";
  run.outcome = outcome;
  if (values) run.position = PositionTexts{*values, std::nullopt};
  return run;
}

// Each search resumes one character after the last match, so overlapping matches are counted too.
std::size_t Count(const std::wstring& text, const std::wstring& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Run links are numbered by place in the list from 1, counting runs without a position, so B-3 is
// run-3; failed and refused runs still get a mark.
TEST(SitePlanTest, MarksEveryPositionedBoringWithALinkAndListsTheOthers) {
  const std::vector<RunReport> runs = {
      At(L"B-1", std::array<std::wstring, 6>{L"35", L"0", L"0.0", L"136", L"0", L"0.0"}),
      At(L"B-2", std::array<std::wstring, 6>{L"35", L"0", L"1.0", L"136", L"0", L"0.5"}, RunOutcome::kFailed),
      At(L"B-3", std::nullopt),
      At(L"B-4", std::array<std::wstring, 6>{L"35", L"0", L"0.5", L"136", L"0", L"1.2"}, RunOutcome::kRefused),
      // Some 450 m off the rest.
      At(L"B-5", std::array<std::wstring, 6>{L"34", L"59", L"46.0", L"136", L"0", L"10.0"}),
  };
  const std::wstring html = SitePlanHtml(runs);
  // Four of the five runs have a position, so four marks are drawn; B-3 is only listed.
  EXPECT_EQ(Count(html, L"class=\"boring\""), 4u);
  for (const wchar_t* link : {L"<a href=\"#run-1\">", L"<a href=\"#run-2\">", L"<a href=\"#run-4\">", L"<a href=\"#run-5\">"}) {
    EXPECT_EQ(Count(html, link), 1u) << ToUtf8(link);
  }
  // Only B-5, some 450 m from the group, is drawn with class "far".
  EXPECT_EQ(Count(html, L"class=\"far\""), 1u);
  // The far mark's title gives the name, the outcome and then its distance from the group's
  // centre.
  EXPECT_NE(html.find(L"<a href=\"#run-5\"><title>B-5（完了）（ボーリング群の中心から約 "), std::wstring::npos);
  EXPECT_NE(html.find(kWithoutPositionLabel + L"<a href=\"#run-3\">B-3</a></p>"), std::wstring::npos);
  EXPECT_NE(html.find(L"fill=\"#b00020\""), std::wstring::npos);  // the failed one
  EXPECT_NE(html.find(L"class=\"scale-bar\""), std::wstring::npos);
  EXPECT_NE(html.find(L"class=\"north\""), std::wstring::npos);
}

// Labels that would cover one another: five borings at one place get
// their labels right, left, above and below, in their order, and the fifth
// none; every mark and its link stays.
TEST(SitePlanTest, LeavesOutALabelThatWouldCoverAnother) {
  const std::array<std::wstring, 6> here{L"35", L"0", L"0", L"136", L"0", L"0"};
  const std::wstring html =
      SitePlanHtml({At(L"B-1", here), At(L"B-2", here), At(L"B-3", here), At(L"B-4", here), At(L"B-5", here)});
  EXPECT_EQ(Count(html, L"class=\"boring\""), 5u);
  for (const wchar_t* label : {L">B-1</text>", L">B-2</text>", L">B-3</text>", L">B-4</text>"}) {
    EXPECT_EQ(Count(html, label), 1u) << ToUtf8(label);
  }
  EXPECT_EQ(Count(html, L">B-5</text>"), 0u);
  // Every label lies inside the picture's 620 px.
  const std::wregex label(LR"re(<text x="([0-9.]+)" y="[0-9.]+" text-anchor="start">)re");
  for (std::wsregex_iterator it(html.begin(), html.end(), label), end; it != end; ++it) {
    EXPECT_LT(std::stod((*it)[1].str()), 600);
  }
}

// When no run has a position, the page carries kNoPositionsText and draws no svg.
TEST(SitePlanTest, SaysSoWhenNoBoringHasAPosition) {
  const std::wstring html = SitePlanHtml({At(L"B-1", std::nullopt)});
  EXPECT_NE(html.find(kNoPositionsText), std::wstring::npos);
  EXPECT_EQ(html.find(L"<svg"), std::wstring::npos);
}

TEST(SitePlanTest, GivesARunsPositionWithItsDatum) {
  RunReport tokyo = At(L"B-1", std::nullopt);
  // Datum code "0" is converted to JGD2000 before it is shown as decimal degrees to seven places.
  tokyo.position = PositionTexts{{L"35", L"39", L"17.5148", L"139", L"44", L"40.5020"}, L"0"};
  EXPECT_EQ(PositionHtml(tokyo),
            L"<p class=\"position\">位置：北緯 35度39分17.5148秒、東経 139度44分40.5020秒（日本測地系（コード 0）。"
            L"三つのパラメータで JGD2000 に換算）：35.6581065, 139.7413529</p>");
  // Without a datum, JGD2011 is assumed and no shift is applied, so 35°30'0" shows as 35.5000000.
  EXPECT_EQ(PositionHtml(At(L"B-2", std::array<std::wstring, 6>{L"35", L"30", L"0", L"139", L"0", L"0"})),
            L"<p class=\"position\">位置：北緯 35度30分0秒、東経 139度0分0秒（測地系の記載がないため JGD2011 "
            L"とみなしました）：35.5000000, 139.0000000</p>");
  // A run without a position gives the label followed by kNoPositionText.
  EXPECT_EQ(PositionHtml(At(L"B-3", std::nullopt)), L"<p class=\"position\">" + kPositionLabel + kNoPositionText + L"</p>");
}

}  // namespace
}  // namespace mobu
