#include "report/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "common/messages.h"
#include "common/version.h"
#include "platform/codec.h"
#include "report/site_plan.h"
#include "report/svg_writer.h"

namespace mobu {
namespace {

// Lines of a message become lines on the page.
std::wstring EscapedLines(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : EscapedMarkup(text)) out += c == L'\n' ? std::wstring(L"<br>") : std::wstring(1, c);
  return out;
}

std::wstring Number(double value, int decimals = 1) { return SvgNumber(value, decimals); }

// ---- the boring log picture ------------------------------------------------------

struct SoilKind {
  const wchar_t* label;
  const wchar_t* colour;
  std::vector<const wchar_t*> endings;  // of the main soil's name
};

// In the order they are tried: the more particular names first.
const std::vector<SoilKind>& SoilKinds() {
  static const std::vector<SoilKind> kinds = {
      {L"有機質土", L"#6b4f2a", {L"有機質土", L"腐植土", L"泥炭"}},
      {L"火山灰質土", L"#c9a66b", {L"火山灰質粘性土", L"火山灰", L"ローム", L"黒ボク", L"シラス", L"スコリア", L"浮石"}},
      {L"岩", L"#8c8c8c", {L"岩", L"玉石"}},
      {L"粘性土", L"#7fb77e", {L"粘性土", L"粘土"}},
      {L"シルト", L"#b5d99c", {L"シルト"}},
      {L"砂", L"#f2d16b", {L"砂質土", L"砂"}},
      {L"礫", L"#e8a05c", {L"礫質土", L"礫"}},
  };
  return kinds;
}

const SoilKind kOtherSoil{L"その他", L"#ffffff", {}};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The kind of a layer by its main soil: the end of its description, or of
// the first soil of alternating layers ("<first>と<second>の互層").
const SoilKind& KindOf(const std::wstring& description) {
  std::wstring main = description;
  if (EndsWith(main, L"の互層")) main = main.substr(0, main.find(L'と'));
  for (const auto& kind : SoilKinds()) {
    for (const wchar_t* ending : kind.endings) {
      if (EndsWith(main, ending)) return kind;
    }
  }
  return kOtherSoil;
}

constexpr double kTop = 54;          // above the column: the caption, the headings, the N-value ticks
constexpr double kMetre = 28;        // pixels a metre
constexpr double kScaleX = 50;       // the depth scale's line
constexpr double kColumnX = 60;
constexpr double kColumnWidth = 70;
constexpr double kLabelX = 140;
constexpr double kNValueX = 330;     // the N-value axis: 0 here
constexpr double kNValueWidth = 250; // 50 at its right end

double Y(double depth) { return kTop + depth * kMetre; }

constexpr double kCaptionSize = 13;  // the caption's font size
constexpr double kCaptionLine = 18;  // and the distance between its lines

// The boring's name, then the work's title.
std::wstring Caption(const BoringLog& log) {
  if (log.name.empty()) return log.caption;
  return kBoringNameLabel + log.name + (log.caption.empty() ? L"" : L"　" + log.caption);
}

// How wide a character of the caption is drawn, judged generously, as the
// picture cannot measure its text: one of the ASCII or half-width range
// 0.8 em (a bold capital is about that wide), any other a full em.
double CaptionCharWidth(wchar_t c) {
  const bool narrow = c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F);
  return (narrow ? 0.8 : 1.0) * kCaptionSize;
}

// The caption in lines that each fit across the picture: one line when it
// fits, else the boring's name and the work's title each on lines of their
// own, a text too long for a line broken where the line is full (a picture
// shows nothing past its edge).
std::vector<std::wstring> CaptionLines(const BoringLog& log) {
  constexpr double kRoom = kPictureWidth - 20;  // the caption starts 10 from the edge
  const std::wstring whole = Caption(log);
  double width = 0;
  for (wchar_t c : whole) width += CaptionCharWidth(c);
  if (width <= kRoom) return {whole};
  std::vector<std::wstring> parts;
  if (!log.name.empty()) parts.push_back(kBoringNameLabel + log.name);
  if (!log.caption.empty()) parts.push_back(log.caption);
  std::vector<std::wstring> lines;
  for (const std::wstring& part : parts) {
    std::wstring line;
    width = 0;
    for (wchar_t c : part) {
      const bool low_surrogate = c >= 0xDC00 && c <= 0xDFFF;  // the second half of one character
      if (!line.empty() && !low_surrogate && width + CaptionCharWidth(c) > kRoom) {
        lines.push_back(std::move(line));
        line.clear();
        width = 0;
      }
      line += c;
      width += low_surrogate ? 0 : CaptionCharWidth(c);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The colour of each kind of soil and its name, four to a row, the first row
// at `top`.
std::vector<const SoilKind*> LegendKinds() {
  std::vector<const SoilKind*> kinds;
  for (const auto& kind : SoilKinds()) kinds.push_back(&kind);
  kinds.push_back(&kOtherSoil);
  return kinds;
}

double LegendHeight() { return 20 * static_cast<double>((LegendKinds().size() + 3) / 4); }

void DrawLegend(SvgWriter& svg, double top) {
  const std::vector<const SoilKind*> kinds = LegendKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const double x = 10 + 150 * static_cast<double>(i % 4);
    const double y = top + 20 * static_cast<double>(i / 4);
    svg.Empty(L"rect", {{L"x", Number(x, 0)},
                        {L"y", Number(y - 10)},
                        {L"width", L"14"},
                        {L"height", L"12"},
                        {L"fill", kinds[i]->colour},
                        {L"stroke", L"black"}});
    svg.Text({{L"x", Number(x + 20, 0)}, {L"y", Number(y)}}, kinds[i]->label);
  }
}

// The picture's outermost element, of the page's width.
void OpenPicture(SvgWriter& svg, const wchar_t* picture_class, double height) {
  svg.Open(L"svg", {{L"xmlns", L"http://www.w3.org/2000/svg"},
                    {L"class", picture_class},
                    {L"width", Number(kPictureWidth, 0)},
                    {L"height", Number(height, 0)},
                    {L"viewBox", L"0 0 " + Number(kPictureWidth, 0) + L" " + Number(height, 0)},
                    {L"font-size", L"11"}});
}

// The depth scale, a mark each metre: the line and the marks are one path,
// as a page of a thousand pictures must stay light.
void DrawDepthScale(SvgWriter& svg, double deepest) {
  std::wstring scale = L"M" + Number(kScaleX, 0) + L" " + Number(Y(0)) + L"V" + Number(Y(deepest));
  // Below 10 m, a number every 5 m is enough to read it by.
  const int numbered = deepest > 10 ? 5 : 1;
  for (int m = 0; m <= deepest; ++m) scale += L"M" + Number(kScaleX - 4, 0) + L" " + Number(Y(m)) + L"h4";
  svg.Empty(L"path", {{L"d", scale}, {L"stroke", L"black"}});
  for (int m = 0; m <= deepest; m += numbered) {
    svg.Text({{L"x", Number(kScaleX - 6, 0)}, {L"y", Number(Y(m) + 4)}, {L"text-anchor", L"end"}},
             std::to_wstring(m));
  }
}

// The soil column: each layer from the one above it down to its depth. The
// bands of one kind are one path, and the labels one text each.
void DrawSoilColumn(SvgWriter& svg, const BoringLog& log) {
  std::vector<std::pair<const SoilKind*, std::wstring>> bands;  // in the order the kinds come
  double top = 0;
  for (const auto& layer : log.layers) {
    const double bottom = std::max(layer.bottom, top);
    const SoilKind* kind = &KindOf(layer.description);
    auto band = std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.first == kind; });
    if (band == bands.end()) band = bands.insert(bands.end(), {kind, L""});
    band->second += L"M" + Number(kColumnX, 0) + L" " + Number(Y(top)) + L"h" + Number(kColumnWidth, 0) +
                    L"V" + Number(Y(bottom)) + L"h-" + Number(kColumnWidth, 0) + L"z";
    svg.Text({{L"x", Number(kLabelX, 0)}, {L"y", Number((Y(top) + Y(bottom)) / 2 + 4)}},
             layer.description + (layer.code.empty() ? L"" : L" (" + layer.code + L")"));
    top = bottom;
  }
  for (const auto& [kind, path] : bands) {
    svg.Empty(L"path", {{L"class", L"layers"}, {L"d", path}, {L"fill", kind->colour}, {L"stroke", L"black"}});
  }
}

// The N-values, joined, on 0 to 50; a value above 50 at 50 with its number.
void DrawNValues(SvgWriter& svg, const BoringLog& log, double deepest) {
  svg.Empty(L"rect", {{L"x", Number(kNValueX, 0)},
                      {L"y", Number(Y(0))},
                      {L"width", Number(kNValueWidth, 0)},
                      {L"height", Number(Y(deepest) - Y(0))},
                      {L"fill", L"none"},
                      {L"stroke", L"#999"}});
  // The axis marked 0, 10, ... 50 above the frame, a grid line at each
  // inner mark.
  std::wstring marks, grid;
  for (int n = 0; n <= 50; n += 10) {
    const double x = kNValueX + kNValueWidth * n / 50;
    marks += L"M" + Number(x) + L" " + Number(Y(0) - 4) + L"v4";
    if (n > 0 && n < 50) grid += L"M" + Number(x) + L" " + Number(Y(0)) + L"V" + Number(Y(deepest));
    svg.Text({{L"class", L"n-tick"}, {L"x", Number(x)}, {L"y", Number(Y(0) - 6)}, {L"text-anchor", L"middle"}},
             std::to_wstring(n));
  }
  svg.Empty(L"path", {{L"d", grid}, {L"stroke", L"#ddd"}});
  svg.Empty(L"path", {{L"d", marks}, {L"stroke", L"black"}});
  // The points are dots of one path: a circle each would weigh on a page of
  // a thousand pictures.
  std::wstring points, dots;
  for (const auto& n : log.n_values) {
    const double shown = std::clamp(n.value, 0.0, 50.0);
    const double x = kNValueX + kNValueWidth * shown / 50;
    points += Number(x) + L"," + Number(Y(n.depth)) + L" ";
    dots += L"M" + Number(x - 3) + L" " + Number(Y(n.depth)) + L"a3 3 0 1 0 6 0a3 3 0 1 0-6 0";
    if (n.value > 50) {
      svg.Text({{L"x", Number(x - 4)}, {L"y", Number(Y(n.depth) - 5)}, {L"text-anchor", L"end"}, {L"fill", L"#c0392b"}},
               Number(n.value, 0));
    }
  }
  if (points.empty()) return;
  svg.Empty(L"polyline", {{L"points", points}, {L"fill", L"none"}, {L"stroke", L"#c0392b"}});
  svg.Empty(L"path", {{L"class", L"n-values"}, {L"d", dots}, {L"fill", L"#c0392b"}});
}

}  // namespace

std::wstring BoringLogSvg(const BoringLog& log, Legend legend) {
  double deepest = 1;
  for (const auto& layer : log.layers) deepest = std::max(deepest, layer.bottom);
  for (const auto& n : log.n_values) deepest = std::max(deepest, n.depth);
  deepest = std::ceil(deepest);
  const double legend_y = Y(deepest) + 30;
  const double height = legend == Legend::kOwn ? legend_y + LegendHeight() + 10 : Y(deepest) + 20;

  // A caption of more lines moves the drawing below it down.
  const std::vector<std::wstring> caption = CaptionLines(log);
  const double below = kCaptionLine * static_cast<double>(caption.size() - 1);

  SvgWriter svg;
  OpenPicture(svg, L"boring-log", height + below);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    svg.Text({{L"class", L"caption"},
              {L"x", L"10"},
              {L"y", Number(16 + kCaptionLine * static_cast<double>(i), 0)},
              {L"font-size", Number(kCaptionSize, 0)},
              {L"font-weight", L"bold"}},
             caption[i]);
  }
  if (below > 0) svg.Open(L"g", {{L"transform", L"translate(0 " + Number(below, 0) + L")"}});
  svg.Text({{L"x", L"10"}, {L"y", L"34"}}, L"深度 (m)");
  svg.Text({{L"x", Number(kColumnX, 0)}, {L"y", L"34"}}, L"土質");
  svg.Text({{L"x", Number(kNValueX, 0)}, {L"y", L"34"}}, L"N 値");
  DrawDepthScale(svg, deepest);
  DrawSoilColumn(svg, log);
  DrawNValues(svg, log, deepest);
  if (legend == Legend::kOwn) DrawLegend(svg, legend_y);
  return std::move(svg).Finish();
}

std::wstring LegendSvg() {
  SvgWriter svg;
  OpenPicture(svg, L"legend", LegendHeight() + 10);
  DrawLegend(svg, 20);
  return std::move(svg).Finish();
}

namespace {

const wchar_t* OutcomeText(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted: return L"完了";
    case RunOutcome::kRefused: return L"中止（確認で止まりました）";
    case RunOutcome::kFailed: return L"失敗";
  }
  return L"失敗";
}

const wchar_t* HowText(FileHow how) {
  switch (how) {
    case FileHow::kCopied: return L"コピー";
    case FileHow::kRenamed: return L"名前を変更";
    case FileHow::kWritten: return L"書き込み";
    case FileHow::kReworked: return L"書き直し";
  }
  return L"書き込み";
}

std::wstring AnswerText(Answer answer) {
  switch (answer) {
    case Answer::kOk: return kOkAnswer;
    case Answer::kYes: return kYesAnswer;
    case Answer::kNo: return kNoAnswer;
  }
  return kOkAnswer;
}

// A table of rows of cells given as HTML, or a line saying there is nothing.
std::wstring HtmlTable(const std::vector<std::wstring>& headings,
                       const std::vector<std::vector<std::wstring>>& rows, const wchar_t* none,
                       const wchar_t* table_class = nullptr) {
  if (rows.empty()) return std::wstring(L"<p class=\"none\">") + none + L"</p>";
  std::wstring html = table_class ? L"<table class=\"" + std::wstring(table_class) + L"\"><tr>" : L"<table><tr>";
  for (const auto& heading : headings) html += L"<th>" + heading + L"</th>";
  html += L"</tr>";
  for (const auto& row : rows) {
    html += L"<tr>";
    for (const auto& cell : row) html += L"<td>" + cell + L"</td>";
    html += L"</tr>";
  }
  return html + L"</table>";
}

// A table of rows of plain texts.
std::wstring Table(const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>> rows,
                   const wchar_t* none, const wchar_t* table_class = nullptr) {
  for (auto& row : rows) {
    for (auto& cell : row) cell = EscapedMarkup(cell);
  }
  return HtmlTable(headings, rows, none, table_class);
}

// The findings of one kind in one file (one severity, one file, one field)
// folded into one row: their lines, and each text after its line. A run
// tells up to ten of a kind and then their sum, so a row says how many there
// were and where; a page of a thousand runs stays light.
std::vector<std::vector<std::wstring>> FindingRows(const std::vector<Finding>& findings) {
  struct Kind {
    const Finding* first;
    std::vector<const Finding*> all;
  };
  std::vector<Kind> kinds;
  std::map<std::tuple<Severity, std::wstring, int>, std::size_t> index;
  for (const Finding& finding : findings) {
    const auto [at, added] = index.try_emplace({finding.severity, finding.file, finding.field.value_or(0)}, kinds.size());
    if (added) kinds.push_back({&finding, {}});
    kinds[at->second].all.push_back(&finding);
  }
  std::vector<std::vector<std::wstring>> rows;
  rows.reserve(kinds.size());
  for (const Kind& kind : kinds) {
    std::wstring lines, texts;
    for (const Finding* finding : kind.all) {
      if (!lines.empty()) {
        lines += L"、";
        texts += L"\n";
      }
      lines += std::to_wstring(finding->record);
      texts += kind.all.size() > 1 ? AtLine(finding->record) + finding->text : finding->text;
    }
    const Finding& first = *kind.first;
    rows.push_back({first.severity == Severity::kWarning ? L"警告" : L"情報", first.file, lines,
                    first.field ? std::to_wstring(*first.field) : std::wstring(), texts});
  }
  return rows;
}

std::wstring LinkToRun(std::size_t index, const std::wstring& text) {
  return L"<a href=\"#" + RunSectionId(index) + L"\">" + EscapedMarkup(text) + L"</a>";
}

// The title values of a boring exchange file that the target files have no
// place for, each named as the file names it, for the engineer to type in.
std::wstring TitleTable(const BoringTitle& title) {
  std::wstring levels;
  for (const auto& level : title.groundwater_levels) {
    levels += (levels.empty() ? L"" : L"<br>") +
              EscapedMarkup(GroundwaterLevelText(level.depth, level.date, level.state, level.note));
  }
  const std::wstring period =
      title.survey_start.empty() && title.survey_end.empty() ? L"" : title.survey_start + L" ～ " + title.survey_end;
  const std::vector<std::vector<std::wstring>> rows = {
      {L"ボーリング名", EscapedMarkup(title.boring_name)},
      {L"調査名", EscapedMarkup(title.survey_name)},
      {L"孔口標高", EscapedMarkup(MetresText(title.ground_elevation))},
      {EscapedMarkup(title.total_length_name), EscapedMarkup(MetresText(title.total_length))},
      {L"調査期間", EscapedMarkup(period)},
      {L"孔内水位", levels},
  };
  return L"<h3>" + kTitleLeftOutHeading + L"</h3>" +
         HtmlTable({L"項目", L"値"}, rows, L"", L"title");
}

std::wstring RunSection(const RunReport& run, std::size_t index, bool batch) {
  std::wstring html = L"<section class=\"run\" id=\"" + RunSectionId(index) + L"\"><h2>" + EscapedMarkup(run.source) +
                      L" → " + EscapedMarkup(run.destination) + L"</h2>";
  if (batch) html += L"<p class=\"back\"><a href=\"#overview\">" + kBackToOverview + L"</a></p>";
  html += L"<p class=\"outcome " + std::wstring(run.outcome == RunOutcome::kCompleted ? L"ok" : L"bad") +
          L"\">結果: " + OutcomeText(run.outcome) + L"</p>";
  for (std::size_t i = 0; i < run.messages.size(); ++i) {
    html += L"<p class=\"message\">" + EscapedLines(run.messages[i]);
    if (auto answer = run.answers.find(i); answer != run.answers.end()) {
      html += L"<br><span class=\"answer\">" + kAnswerLabel + AnswerText(answer->second) + L"</span>";
    }
    html += L"</p>";
  }
  html += PositionHtml(run);
  if (run.title) html += TitleTable(*run.title);
  html += L"<h3>指摘（切り詰め・置き換え・省略）</h3>" +
          Table({L"種類", L"ファイル", L"行", L"項目", L"内容"}, FindingRows(run.findings), L"ありません。",
                L"findings");
  std::vector<std::vector<std::wstring>> rows;
  for (const auto& record : run.added) rows.push_back({record.table, record.code, record.name});
  html += L"<h3>共有の表に追加した名前</h3>" +
          Table({kTableColumn, kCodeColumn, kNameColumn}, std::move(rows), L"ありません。");
  if (run.log) {
    html += L"<h3>柱状図</h3><figure>" + BoringLogSvg(*run.log, batch ? Legend::kShared : Legend::kOwn) +
            L"</figure>";
  }
  rows.clear();
  for (const auto& file : run.files()) {
    rows.push_back({file.name, std::to_wstring(file.bytes), HowText(file.how)});
  }
  html += L"<h3>書き込んだファイル</h3>" + Table({L"ファイル", L"バイト", L"方法"}, std::move(rows), L"ありません。");
  rows.clear();
  for (const auto& step : run.skipped) {
    rows.push_back({step.output, step.reason ? step.source + L"（" + *step.reason + L"）" : step.source});
  }
  html += L"<h3>元のファイルや設定がないため行わなかった変換</h3>" +
          Table({L"出力", L"元のファイル"}, std::move(rows), L"ありません。");
  return html + L"</section>";
}

// ---- the overview of a batch -------------------------------------------------------

std::wstring TotalsTable(const std::vector<RunReport>& runs, const ReportHeading& heading) {
  std::size_t completed = 0, failed = 0, refused = 0, findings = 0;
  AddedNames added;
  for (const auto& run : runs) {
    completed += run.outcome == RunOutcome::kCompleted;
    failed += run.outcome == RunOutcome::kFailed;
    refused += run.outcome == RunOutcome::kRefused;
    added.Add(run.added);
    findings += run.findings.size();
  }
  const auto count = [](std::size_t n) { return std::to_wstring(n); };
  return HtmlTable({kAllBoringsColumn, kCompletedResult, kFailedResult, kRefusedResult, kNotStartedResult,
                    heading.dry_run ? kWouldAddNamesLabel : kAddedNamesLabel, kFindingsColumn},
                   {{count(runs.size() + heading.not_started.size()), count(completed), count(failed),
                     count(refused), count(heading.not_started.size()), count(added.count()), count(findings)}},
                   L"", L"totals");
}

// Every boring, those that failed or were refused first, each in the order
// of the borings.
std::wstring BoringsTable(const std::vector<RunReport>& runs) {
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto rank = [&](std::size_t i) {
    switch (runs[i].outcome) {
      case RunOutcome::kFailed: return 0;
      case RunOutcome::kRefused: return 1;
      case RunOutcome::kCompleted: return 2;
    }
    return 0;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
  std::vector<std::vector<std::wstring>> rows;
  rows.reserve(order.size());
  for (std::size_t i : order) {
    const RunReport& run = runs[i];
    rows.push_back({LinkToRun(i, run.source), ResultText(run.outcome), std::to_wstring(run.findings.size()),
                    EscapedMarkup(run.StopReason())});
  }
  return HtmlTable({kFolderColumn, kResultColumn, kFindingsColumn, kMessageColumn}, rows, L"ありません。",
                   L"borings");
}

// The names the batch added, each once, with the boring that added it first.
std::wstring BatchAddedTable(const std::vector<RunReport>& runs) {
  std::set<std::tuple<std::wstring, std::wstring, std::wstring>> told;
  std::vector<std::vector<std::wstring>> rows;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (const auto& record : runs[i].added) {
      if (!told.emplace(record.table, record.code, record.name).second) continue;
      rows.push_back({EscapedMarkup(record.table), EscapedMarkup(record.code), EscapedMarkup(record.name),
                      LinkToRun(i, runs[i].source)});
    }
  }
  return HtmlTable({kTableColumn, kCodeColumn, kNameColumn, kFirstBoringColumn}, rows, L"ありません。");
}

// The files under the source root passed by as no borings, each with why;
// nothing when there are none.
std::wstring PassedByPart(const ReportHeading& heading) {
  if (heading.passed_by.empty()) return {};
  std::vector<std::vector<std::wstring>> rows;
  for (const auto& file : heading.passed_by) rows.push_back({file.source, file.reason});
  const std::wstring heading_text =
      L"<h3>" + kPassedByHeading + L"（" + std::to_wstring(rows.size()) + L" 件）</h3>";
  return heading_text + Table({kFileColumn, kReasonColumn}, std::move(rows), L"", L"passed-by");
}

std::wstring OverviewSection(const std::vector<RunReport>& runs, const ReportHeading& heading) {
  return L"<section class=\"overview\" id=\"overview\"><h2>" + kOverviewHeading + L"</h2>" +
         TotalsTable(runs, heading) + SitePlanHtml(runs) + L"<h3>" + kBoringsHeading + L"</h3>" + BoringsTable(runs) +
         PassedByPart(heading) + L"<h3>" +
         (heading.dry_run ? kBatchWouldAddHeading : kBatchAddedHeading) + L"</h3><div class=\"later\">" +
         BatchAddedTable(runs) + L"</div><h3>" + kLegendHeading + L"</h3>" + LegendSvg() + L"</section>";
}

// "StravoTR Mobu 1.00　実行日時 2026/12/13 09:35:12"
std::wstring ProgramAndTime(const LocalTime& time) {
  const auto two = [](int n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
  return L"" MOBU_PRODUCT_NAME " " MOBU_VERSION_TEXT L"　" + kRunTimeLabel + std::to_wstring(time.year) + L"/" +
         two(time.month) + L"/" + two(time.day) + L" " + two(time.hour) + L":" + two(time.minute) + L":" +
         two(time.second);
}

// What stopped or refused the work as a whole, above the runs.
std::wstring HeadingSection(const ReportHeading& heading) {
  std::wstring html;
  if (!heading.refusal.empty()) {
    html += L"<p class=\"outcome bad\">結果: 変換しませんでした</p><p class=\"message\">" +
            EscapedLines(heading.refusal) + L"</p>";
  }
  if (heading.interrupted) {
    html += L"<p class=\"outcome bad interrupted\">中断しました（Ctrl-C または中止）。</p>";
  }
  if (!heading.not_started.empty()) {
    html += L"<h2>始める前に中断したボーリング（" + std::to_wstring(heading.not_started.size()) +
            L" 本）</h2><ul class=\"not-started\">";
    for (const auto& source : heading.not_started) html += L"<li>" + EscapedMarkup(source) + L"</li>";
    html += L"</ul>";
  }
  return html;
}

}  // namespace

std::wstring RunSectionId(std::size_t index) { return L"run-" + std::to_wstring(index + 1); }

std::string ReportHtml(const std::vector<RunReport>& runs, const ReportHeading& heading) {
  std::wstring html =
      L"<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>変換レポート</title>"
      L"<style>@page{size:A4;margin:15mm}body{font-family:sans-serif;font-size:10pt;max-width:180mm;"
      // Paths, file names and quoted texts may be longer than a line and
      // hold no place to break: any text breaks anywhere rather than run
      // out of its box (a part of the page shows only what lies inside it),
      // so a table's columns always share its width. A cell counts as at
      // most 25em wide when they do: a long path does not take the width
      // that short names and codes beside it need to stay whole.
      L"margin:auto;overflow-wrap:anywhere}table{border-collapse:collapse;width:100%;margin:4px 0}"
      L"th,td{border:1px solid #999;padding:2px 4px;text-align:left;vertical-align:top;max-width:25em}"
      L"th{background:#eee}"
      L".outcome{font-weight:bold;font-size:12pt}.ok{color:#1e7b34}.bad{color:#b00020}.message{background:"
      L"#f6f6f6;padding:4px}.answer{font-weight:bold}.none{color:#666}.made{color:#444}"
      // Only short words of the program's own stay on one line.
      L".findings th,.findings td:nth-child(1),.findings td:nth-child(4),.borings td:nth-child(2),"
      L".borings td:nth-child(3){white-space:nowrap}.findings td:nth-child(5){white-space:pre-line}"
      // The findings' texts are read most: their file and lines claim less.
      L".findings td:nth-child(2),.findings td:nth-child(3){max-width:12em}.findings td:nth-child(5){max-width:50em}"
      // A picture narrower than its drawing where the page is narrow.
      L"svg{max-width:100%;height:auto}"
      // A page of a thousand borings opens at once: the browser lays out
      // only the runs in sight (and every one when it prints).
      L"section.run{page-break-after:always;content-visibility:auto;contain-intrinsic-size:auto 1200px}"
      L".later{content-visibility:auto;contain-intrinsic-size:auto 2000px}"
      L"section.overview{page-break-after:always}figure{margin:0}</style>"
      L"</head><body><h1>変換レポート" +
      std::wstring(heading.dry_run ? L"（試行：ディスクは変更していません）" : L"") + L"</h1><p class=\"made\">" +
      ProgramAndTime(heading.made) + L"</p>" + HeadingSection(heading);
  const bool overview = heading.batch && heading.refusal.empty();
  if (overview) html += OverviewSection(runs, heading);
  // A batch refused for want of borings tells what it passed by all the same.
  if (heading.batch && !overview) html += PassedByPart(heading);
  for (std::size_t i = 0; i < runs.size(); ++i) html += RunSection(runs[i], i, overview);
  html += L"</body></html>\n";
  return ToUtf8(html);
}

}  // namespace mobu
