#include "report/report_html.h"

#include <gtest/gtest.h>

#include "common/version.h"
#include "platform/codec.h"

namespace mobu {
namespace {

bool Holds(const std::string& page, const std::wstring& text) {
  return page.find(ToUtf8(text)) != std::string::npos;
}

// The page says above its runs why a batch converted nothing, or that it was
// stopped and which borings it left; a page of plain runs says neither.
TEST(ReportHtmlTest, TellsWhatStoppedOrRefusedTheWorkAsAWhole) {
  RunReport done;
  done.source = L"D:\\A\\B-1\\";
  done.destination = L"D:\\OUT\\B-1\\";
  done.outcome = RunOutcome::kCompleted;

  const std::string stopped =
      ReportHtml({done}, ReportHeading{.interrupted = true, .not_started = {L"D:\\A\\B<2>\\"}});
  EXPECT_TRUE(Holds(stopped, L"中断しました"));
  EXPECT_TRUE(Holds(stopped, L"始める前に中断したボーリング（1 本）"));
  EXPECT_TRUE(Holds(stopped, L"<li>D:\\A\\B&lt;2&gt;\\</li>"));

  const std::string refused = ReportHtml({}, ReportHeading{.refusal = L"変換先のフォルダが変換元のフォルダの中にあります。"});
  EXPECT_TRUE(Holds(refused, L"変換しませんでした"));
  EXPECT_TRUE(Holds(refused, L"変換先のフォルダが変換元のフォルダの中にあります。"));
  EXPECT_FALSE(Holds(refused, L"中断しました"));

  const std::string plain = ReportHtml({done}, ReportHeading{});
  EXPECT_FALSE(Holds(plain, L"中断しました"));
  EXPECT_FALSE(Holds(plain, L"変換しませんでした"));
  EXPECT_FALSE(Holds(plain, L"始める前に"));
}

RunReport RunOf(const std::wstring& name, RunOutcome outcome, std::vector<std::wstring> messages = {},
              std::vector<AddedRecord> added = {}) {
  RunReport run;
  run.source = L"D:\\A\\" + name + L"\\GANBAN\\";
  run.destination = L"D:\\OUT\\" + name + L"\\";
  run.outcome = outcome;
  run.messages = std::move(messages);
  run.added = std::move(added);
  return run;
}

// Each part of the page from `start` up to the `end` after it, in order.
std::vector<std::string> Parts(const std::string& page, const std::string& start, const std::string& end) {
  std::vector<std::string> found;
  for (std::size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
    found.push_back(page.substr(at, page.find(end, at) - at));
  }
  return found;
}

// Under its title the page names the program, its version and when the
// report was made, as given (not read from the clock again).
TEST(ReportHtmlTest, NamesTheProgramAndTheTimeOfTheRun) {
  const std::string page = ReportHtml({}, ReportHeading{.made = {2026, 12, 3, 9, 5, 7, 250}});
  EXPECT_TRUE(Holds(page, L"<p class=\"made\">" MOBU_PRODUCT_NAME " " MOBU_VERSION_TEXT L"　実行日時 2026/12/03 09:05:07</p>"));
}

// Each message shows the answer its box got; a message told without a box
// (a boring refused before its run) shows none.
TEST(ReportHtmlTest, ShowsEachMessageWithItsAnswer) {
  RunReport run = RunOf(L"B-1", RunOutcome::kFailed, {L"質問", L"失敗\nD:\\OUT\\B-1\\G10.TXT", L"箱なし"});
  run.answers = {{0, Answer::kYes}, {1, Answer::kOk}};
  const std::vector<std::string> messages = Parts(ReportHtml({run}, {}), "<p class=\"message\">", "</p>");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_TRUE(Holds(messages[0], L"質問<br><span class=\"answer\">答え：はい</span>"));
  EXPECT_TRUE(Holds(messages[1], L"失敗<br>D:\\OUT\\B-1\\G10.TXT<br><span class=\"answer\">答え：OK</span>"));
  EXPECT_FALSE(Holds(messages[2], L"答え："));
  run.answers = {{0, Answer::kNo}};
  EXPECT_TRUE(Holds(ReportHtml({run}, {}), L"質問<br><span class=\"answer\">答え：いいえ</span>"));
}

// A batch's page opens with its overview: the totals, then every boring with
// those that failed, then those refused, first (each group in the borings'
// order), each row linking to the boring's part of the page.
TEST(ReportHtmlTest, ABatchOpensWithItsOverviewFailuresFirst) {
  const std::vector<RunReport> runs = {
      RunOf(L"B-1", RunOutcome::kCompleted),
      RunOf(L"B<2>", RunOutcome::kFailed, {L"変換中にエラーが発生しました。\nD:\\OUT\\B<2>\\G10.TXT\n3 件目のデータが足りません。"}),
      RunOf(L"B-3", RunOutcome::kRefused, {L"ほかのボーリングと同じフォルダに変換されるため、変換しませんでした。"}),
      RunOf(L"B-4", RunOutcome::kFailed, {L"変換中にエラーが発生しました。"}),
      RunOf(L"B-5", RunOutcome::kCompleted),
  };
  const std::string page = ReportHtml(runs, ReportHeading{.not_started = {L"D:\\A\\B-6\\GANBAN\\"}, .batch = true});
  const std::size_t overview = page.find("<section class=\"overview\" id=\"overview\">");
  ASSERT_NE(overview, std::string::npos);
  EXPECT_LT(overview, page.find("<section class=\"run\""));

  // Borings 6 in all (one not started), 2 completed, 2 failed, 1 refused.
  const std::vector<std::string> totals = Parts(page, "<table class=\"totals\">", "</table>");
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_TRUE(Holds(totals[0], L"<tr><td>6</td><td>2</td><td>2</td><td>1</td><td>1</td><td>0</td><td>0</td></tr>"));

  const std::vector<std::string> tables = Parts(page, "<table class=\"borings\">", "</table>");
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<std::string> rows = Parts(tables[0], "<tr>", "</tr>");
  const std::vector<std::wstring> wanted = {
      L"<tr><th>フォルダ</th><th>結果</th><th>指摘</th><th>メッセージ</th>",
      L"<tr><td><a href=\"#run-2\">D:\\A\\B&lt;2&gt;\\GANBAN\\</a></td><td>失敗</td><td>0</td><td>変換中にエラーが発生しました。 D:\\OUT\\B&lt;2&gt;\\G10.TXT 3 件目のデータが足りません。</td>",
      L"<tr><td><a href=\"#run-4\">D:\\A\\B-4\\GANBAN\\</a></td><td>失敗</td><td>0</td><td>変換中にエラーが発生しました。</td>",
      L"<tr><td><a href=\"#run-3\">D:\\A\\B-3\\GANBAN\\</a></td><td>中止</td><td>0</td><td>ほかのボーリングと同じフォルダに変換されるため、変換しませんでした。</td>",
      L"<tr><td><a href=\"#run-1\">D:\\A\\B-1\\GANBAN\\</a></td><td>完了</td><td>0</td><td></td>",
      L"<tr><td><a href=\"#run-5\">D:\\A\\B-5\\GANBAN\\</a></td><td>完了</td><td>0</td><td></td>",
  };
  ASSERT_EQ(rows.size(), wanted.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ToUtf8(wanted[i])) << i;

  // Each link reaches the part of the page of the boring it names.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::wstring id = L"run-" + std::to_wstring(i + 1);
    EXPECT_TRUE(Holds(page, L"<section class=\"run\" id=\"" + id + L"\"><h2>" +
                                (i == 1 ? L"D:\\A\\B&lt;2&gt;\\GANBAN\\" : runs[i].source) + L" → "))
        << i;
  }
}

// The names a batch added, in one table: each once, with the boring that
// added it first; a dry batch's says they would be added.
TEST(ReportHtmlTest, ABatchsOverviewListsTheNamesAddedAcrossIt) {
  const std::vector<RunReport> runs = {
      RunOf(L"B-1", RunOutcome::kCompleted, {}, {{L"XKISHITU.TXT", L"1000", L"砂礫"}, {L"KISHITU.TXT", L"1000", L"砂礫"}}),
      RunOf(L"B-2", RunOutcome::kCompleted, {}, {{L"L1.txt", L"61", L"<新>"}, {L"KISHITU.TXT", L"1000", L"砂礫"}}),
  };
  const std::string page = ReportHtml(runs, ReportHeading{.batch = true});
  const std::size_t heading = page.find(ToUtf8(L"<h3>一括変換で共有の表に追加した名前</h3>"));
  ASSERT_NE(heading, std::string::npos);
  const std::vector<std::string> rows = Parts(page.substr(heading, page.find("</table>", heading) - heading), "<tr>", "</tr>");
  const std::vector<std::wstring> wanted = {
      L"<tr><th>表</th><th>コード</th><th>名前</th><th>最初のボーリング</th>",
      L"<tr><td>XKISHITU.TXT</td><td>1000</td><td>砂礫</td><td><a href=\"#run-1\">D:\\A\\B-1\\GANBAN\\</a></td>",
      L"<tr><td>KISHITU.TXT</td><td>1000</td><td>砂礫</td><td><a href=\"#run-1\">D:\\A\\B-1\\GANBAN\\</a></td>",
      L"<tr><td>L1.txt</td><td>61</td><td>&lt;新&gt;</td><td><a href=\"#run-2\">D:\\A\\B-2\\GANBAN\\</a></td>",
  };
  ASSERT_EQ(rows.size(), wanted.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ToUtf8(wanted[i])) << i;
  // The totals count 2 names: 砂礫 of the soil lists (three records) and <新>.
  const std::vector<std::string> totals = Parts(page, "<table class=\"totals\">", "</table>");
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_TRUE(Holds(totals[0], L"<tr><td>2</td><td>2</td><td>0</td><td>0</td><td>0</td><td>2</td><td>0</td></tr>"));

  const std::string dry = ReportHtml(runs, ReportHeading{.dry_run = true, .batch = true});
  EXPECT_TRUE(Holds(dry, L"<h3>一括変換で共有の表に追加される名前</h3>"));
}

// The files a batch passed by as no borings are listed in its overview, each
// with why, after the borings; a batch refused for want of borings lists
// them too; a batch that passed none by says nothing of them.
TEST(ReportHtmlTest, ABatchsOverviewListsTheFilesPassedBy) {
  const std::vector<PassedBy> passed = {{L"D:\\DISC\\BORING\\BORING.XML", L"最上位の要素が「<BORINGDATA>」です。"},
                                        {L"D:\\DISC\\INDEX_D.XML", L"最上位の要素が「INDEXDATA」です。"}};
  const std::string page =
      ReportHtml({RunOf(L"B-1", RunOutcome::kCompleted)}, ReportHeading{.passed_by = passed, .batch = true});
  const std::size_t overview = page.find("id=\"overview\"");
  const std::size_t heading = page.find(ToUtf8(L"<h3>ボーリングでないため見送った XML ファイル（2 件）</h3>"));
  ASSERT_NE(heading, std::string::npos);
  EXPECT_LT(page.find("<table class=\"borings\">"), heading);
  EXPECT_LT(overview, heading);
  EXPECT_LT(heading, page.find("<section class=\"run\""));
  const std::vector<std::string> tables = Parts(page, "<table class=\"passed-by\">", "</table>");
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<std::string> rows = Parts(tables[0], "<tr>", "</tr>");
  const std::vector<std::wstring> wanted = {
      L"<tr><th>ファイル</th><th>理由</th>",
      L"<tr><td>D:\\DISC\\BORING\\BORING.XML</td><td>最上位の要素が「&lt;BORINGDATA&gt;」です。</td>",
      L"<tr><td>D:\\DISC\\INDEX_D.XML</td><td>最上位の要素が「INDEXDATA」です。</td>",
  };
  ASSERT_EQ(rows.size(), wanted.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ToUtf8(wanted[i])) << i;

  const std::string refused = ReportHtml(
      {}, ReportHeading{.refusal = L"変換するボーリングのフォルダがありません。 D:\\DISC", .passed_by = passed, .batch = true});
  EXPECT_TRUE(Holds(refused, L"D:\\DISC\\INDEX_D.XML</td><td>最上位の要素が「INDEXDATA」です。"));
  EXPECT_FALSE(Holds(ReportHtml({RunOf(L"B-1", RunOutcome::kCompleted)}, ReportHeading{.batch = true}),
                     L"見送った"));
}

// An exchange file's part of the page shows the title values the target
// files cannot hold, named as the file names them (the length as its
// version does), each level on its own line; a folder's part has no such
// table.
TEST(ReportHtmlTest, ShowsTheTitleValuesLeftOutOfAnExchangeFile) {
  RunReport run = RunOf(L"B-1", RunOutcome::kCompleted);
  run.title = BoringTitle{L"B-2", L"<その2>", L"0.23", L"23.00", L"総削孔長", L"1999-05-01", L"1999-05-20",
                          {{L"-99.99", L"2001-05-20", L"2", L"水位無し"}, {L"5.05", L"", L"", L""}}};
  const std::string page = ReportHtml({run}, {});
  const std::vector<std::string> tables = Parts(page, "<table class=\"title\">", "</table>");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_TRUE(Holds(page, L"<h3>変換先に入らなかった標題情報</h3><table class=\"title\">"));
  const std::vector<std::string> rows = Parts(tables[0], "<tr>", "</tr>");
  const std::vector<std::wstring> wanted = {
      L"<tr><th>項目</th><th>値</th>",
      L"<tr><td>ボーリング名</td><td>B-2</td>",
      L"<tr><td>調査名</td><td>&lt;その2&gt;</td>",
      L"<tr><td>孔口標高</td><td>0.23 m</td>",
      L"<tr><td>総削孔長</td><td>23.00 m</td>",
      L"<tr><td>調査期間</td><td>1999-05-01 ～ 1999-05-20</td>",
      L"<tr><td>孔内水位</td><td>-99.99 m（測定日 2001-05-20、2、水位無し）<br>5.05 m</td>",
  };
  ASSERT_EQ(rows.size(), wanted.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ToUtf8(wanted[i])) << i;
  // Before the findings.
  EXPECT_LT(page.find("<table class=\"title\">"), page.find(ToUtf8(L"<h3>指摘")));

  // Values the file does not give stay empty.
  run.title = BoringTitle{.total_length_name = L"総掘進長"};
  const std::string empty = ReportHtml({run}, {});
  EXPECT_TRUE(Holds(empty, L"<tr><td>総掘進長</td><td></td></tr><tr><td>調査期間</td><td></td></tr>"
                           L"<tr><td>孔内水位</td><td></td></tr>"));

  EXPECT_FALSE(Holds(ReportHtml({RunOf(L"B-1", RunOutcome::kCompleted)}, {}), L"標題情報"));
}

// Only a batch that converted has an overview: not a single run, not a
// refused batch.
TEST(ReportHtmlTest, OnlyABatchThatRanHasAnOverview) {
  const RunReport done = RunOf(L"B-1", RunOutcome::kCompleted);
  EXPECT_FALSE(Holds(ReportHtml({done}, {}), L"一括変換の概要"));
  EXPECT_FALSE(Holds(ReportHtml({done}, {}), L"概要に戻る"));
  EXPECT_FALSE(Holds(ReportHtml({}, ReportHeading{.refusal = L"変換するボーリングのフォルダがありません。", .batch = true}),
                     L"一括変換の概要"));
  EXPECT_TRUE(Holds(ReportHtml({done}, ReportHeading{.batch = true}), L"<a href=\"#overview\">概要に戻る</a>"));
}

// Findings of one kind in one file (severity, file, field) share one row:
// their lines, and each text after its line; a finding alone keeps its row
// as it is. Rows come in the order of each kind's first finding.
TEST(ReportHtmlTest, FoldsTheFindingsOfOneKindInOneFile) {
  RunReport run = RunOf(L"B-1", RunOutcome::kCompleted);
  run.findings = {{Severity::kWarning, L"X4.txt", 4, 5, L"コード 069 はない"},
                  {Severity::kInfo, L"X1.txt", 16, 3, L"追加した"},
                  {Severity::kWarning, L"X4.txt", 5, 5, L"コード 064 はない"},
                  {Severity::kWarning, L"X4.txt", 6, 4, L"別の項目"},
                  {Severity::kInfo, L"X4.txt", 7, 5, L"別の種類"},
                  {Severity::kWarning, L"X4.txt", 40, 5, L"ほかに 25 行（40 行目から 120 行目まで）"},
                  {Severity::kWarning, L"CNT.TXT", 1, std::nullopt, L"<SI>"}};
  const std::vector<std::string> tables = Parts(ReportHtml({run}, {}), "<table class=\"findings\">", "</table>");
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<std::string> rows = Parts(tables[0], "<tr>", "</tr>");
  const std::vector<std::wstring> wanted = {
      L"<tr><th>種類</th><th>ファイル</th><th>行</th><th>項目</th><th>内容</th>",
      L"<tr><td>警告</td><td>X4.txt</td><td>4、5、40</td><td>5</td><td>4 行目：コード 069 はない\n5 行目：コード 064 はない\n"
      L"40 行目：ほかに 25 行（40 行目から 120 行目まで）</td>",
      L"<tr><td>情報</td><td>X1.txt</td><td>16</td><td>3</td><td>追加した</td>",
      L"<tr><td>警告</td><td>X4.txt</td><td>6</td><td>4</td><td>別の項目</td>",
      L"<tr><td>情報</td><td>X4.txt</td><td>7</td><td>5</td><td>別の種類</td>",
      L"<tr><td>警告</td><td>CNT.TXT</td><td>1</td><td></td><td>&lt;SI&gt;</td>",
  };
  ASSERT_EQ(rows.size(), wanted.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], ToUtf8(wanted[i])) << i;
}

// The picture's caption names the boring, then the work; its N-value axis
// is marked 0, 10, ... 50.
TEST(ReportHtmlTest, ThePictureNamesTheBoringAndMarksTheNValueAxis) {
  BoringLog log;
  log.caption = L"県道１２号改良工事に伴う地質調査業務";
  log.name = L"Ｂ－１";
  std::wstring svg = BoringLogSvg(log);
  EXPECT_NE(svg.find(L">ボーリング名：Ｂ－１　県道１２号改良工事に伴う地質調査業務</text>"), std::wstring::npos);
  std::vector<std::wstring> ticks;
  for (std::size_t at = svg.find(L"class=\"n-tick\""); at != std::wstring::npos;
       at = svg.find(L"class=\"n-tick\"", at + 1)) {
    const std::size_t start = svg.find(L'>', at) + 1;
    ticks.push_back(svg.substr(start, svg.find(L'<', start) - start));
  }
  EXPECT_EQ(ticks, (std::vector<std::wstring>{L"0", L"10", L"20", L"30", L"40", L"50"}));

  log.name.clear();
  EXPECT_NE(BoringLogSvg(log).find(L">県道１２号改良工事に伴う地質調査業務</text>"), std::wstring::npos);
}

// A caption too long for the picture's width (a picture shows nothing past
// its edge) goes on as many lines as it needs, the boring's name on a line
// of its own; the picture grows by those lines and the drawing moves down.
TEST(ReportHtmlTest, ACaptionTooLongForThePictureGoesOnMoreLines) {
  const auto captions = [](const std::wstring& svg) {
    std::vector<std::wstring> lines;
    for (std::size_t at = svg.find(L"class=\"caption\""); at != std::wstring::npos;
         at = svg.find(L"class=\"caption\"", at + 1)) {
      const std::size_t start = svg.find(L'>', at) + 1;
      lines.push_back(svg.substr(start, svg.find(L'<', start) - start));
    }
    return lines;
  };
  const auto height = [](const std::wstring& svg) {
    const std::size_t at = svg.find(L"height=\"") + 8;
    return std::stoi(svg.substr(at, svg.find(L'"', at) - at));
  };
  BoringLog log;
  log.name = L"Ｂ－１";
  log.caption = L"県道１２号改良工事に伴う地質調査業務";
  const std::wstring short_one = BoringLogSvg(log);
  EXPECT_EQ(captions(short_one).size(), 1u);
  EXPECT_EQ(short_one.find(L"<g "), std::wstring::npos);

  struct Case {
    const char* what;
    std::wstring title;
    std::size_t lines;  // with the name's line
  };
  const std::vector<Case> cases = {
      {"a long Japanese title", L"令和六年度一級河川北山川水系南浦地区堤防強化対策工事に伴う地質調査業務委託", 2},
      {"unbroken ASCII", std::wstring(100, L'K'), 3},
      {"Japanese over two lines", std::wstring(100, L'工'), 4},
  };
  for (const Case& c : cases) {
    log.caption = c.title;
    const std::wstring svg = BoringLogSvg(log);
    const std::vector<std::wstring> lines = captions(svg);
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    EXPECT_EQ(lines[0], L"ボーリング名：Ｂ－１") << c.what;
    std::wstring title;
    for (std::size_t i = 1; i < lines.size(); ++i) title += lines[i];
    EXPECT_EQ(title, c.title) << c.what;
    const int below = 18 * static_cast<int>(c.lines - 1);
    EXPECT_EQ(height(svg), height(short_one) + below) << c.what;
    EXPECT_NE(svg.find(L"<g transform=\"translate(0 " + std::to_wstring(below) + L")\">"), std::wstring::npos)
        << c.what;
  }
}

// A batch's page draws the legend once, in its overview, and no picture of
// it carries its own; a page of plain runs keeps each picture's legend.
TEST(ReportHtmlTest, ABatchDrawsTheLegendOnceInItsOverview) {
  RunReport first = RunOf(L"B-1", RunOutcome::kCompleted);
  first.log = BoringLog{};
  RunReport second = RunOf(L"B-2", RunOutcome::kCompleted);
  second.log = BoringLog{};
  const auto legends = [](const std::string& page) {
    std::size_t count = 0;
    for (std::size_t at = page.find(ToUtf8(L">礫</text>")); at != std::string::npos; at = page.find(ToUtf8(L">礫</text>"), at + 1)) ++count;
    return count;
  };
  const std::string batch = ReportHtml({first, second}, ReportHeading{.batch = true});
  EXPECT_EQ(legends(batch), 1u);
  const std::vector<std::string> overview = Parts(batch, "<section class=\"overview\"", "</section>");
  ASSERT_EQ(overview.size(), 1u);
  EXPECT_EQ(legends(overview[0]), 1u);
  EXPECT_TRUE(Holds(overview[0], L"柱状図の凡例（各ボーリングの柱状図に共通）"));
  EXPECT_EQ(legends(ReportHtml({first, second}, {})), 2u);
}

// The depth scale is marked every metre and numbered every metre down to
// 10 m; deeper, every 5 m.
TEST(ReportHtmlTest, TheDepthScaleIsNumberedEveryFiveMetresBeyondTen) {
  const auto numbers = [](double deepest) {
    BoringLog log;
    log.layers.push_back({deepest, L"砂", L"0300"});
    const std::wstring svg = BoringLogSvg(log);
    std::vector<std::wstring> found;
    for (std::size_t at = svg.find(L"text-anchor=\"end\">"); at != std::wstring::npos;
         at = svg.find(L"text-anchor=\"end\">", at + 1)) {
      const std::size_t start = svg.find(L'>', at) + 1;
      found.push_back(svg.substr(start, svg.find(L'<', start) - start));
    }
    return found;
  };
  using Numbers = std::vector<std::wstring>;
  EXPECT_EQ(numbers(3.5), (Numbers{L"0", L"1", L"2", L"3", L"4"}));
  EXPECT_EQ(numbers(10), (Numbers{L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"}));
  EXPECT_EQ(numbers(12.2), (Numbers{L"0", L"5", L"10"}));
  EXPECT_EQ(numbers(25), (Numbers{L"0", L"5", L"10", L"15", L"20", L"25"}));
}

}  // namespace
}  // namespace mobu
