#include "report/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/codec.h"

namespace mobu {
namespace {

std::wstring Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Lines of a message become lines on the page.
std::wstring EscapedLines(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : Escaped(text)) out += c == L'\n' ? std::wstring(L"<br>") : std::wstring(1, c);
  return out;
}

std::wstring Number(double value, int decimals = 1) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return FromUtf8(buffer);
}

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

constexpr double kTop = 40;          // above the column: the caption and the headings
constexpr double kMetre = 28;        // pixels a metre
constexpr double kScaleX = 50;       // the depth scale's line
constexpr double kColumnX = 60;
constexpr double kColumnWidth = 70;
constexpr double kLabelX = 140;
constexpr double kNValueX = 330;     // the N-value axis: 0 here
constexpr double kNValueWidth = 250; // 50 at its right end
constexpr double kWidth = 620;

double Y(double depth) { return kTop + depth * kMetre; }

}  // namespace

std::wstring BoringLogSvg(const BoringLog& log) {
  double deepest = 1;
  for (const auto& layer : log.layers) deepest = std::max(deepest, layer.bottom);
  for (const auto& n : log.n_values) deepest = std::max(deepest, n.depth);
  deepest = std::ceil(deepest);
  const double legend_y = Y(deepest) + 30;
  const double height = legend_y + 20 * ((SoilKinds().size() + 1 + 3) / 4) + 10;

  std::wstring svg = L"<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"boring-log\" width=\"" +
                     Number(kWidth, 0) + L"\" height=\"" + Number(height, 0) + L"\" viewBox=\"0 0 " +
                     Number(kWidth, 0) + L" " + Number(height, 0) + L"\" font-size=\"11\">";
  svg += L"<text x=\"10\" y=\"16\" font-size=\"13\" font-weight=\"bold\">" + Escaped(log.caption) +
         L"</text>";
  svg += L"<text x=\"10\" y=\"34\">深度 (m)</text><text x=\"" + Number(kColumnX, 0) +
         L"\" y=\"34\">土質</text><text x=\"" + Number(kNValueX, 0) + L"\" y=\"34\">N 値 (0–50)</text>";

  // The depth scale, a mark each metre.
  svg += L"<line x1=\"" + Number(kScaleX, 0) + L"\" y1=\"" + Number(Y(0)) + L"\" x2=\"" +
         Number(kScaleX, 0) + L"\" y2=\"" + Number(Y(deepest)) + L"\" stroke=\"black\"/>";
  for (int m = 0; m <= deepest; ++m) {
    svg += L"<line x1=\"" + Number(kScaleX - 4, 0) + L"\" y1=\"" + Number(Y(m)) + L"\" x2=\"" +
           Number(kScaleX, 0) + L"\" y2=\"" + Number(Y(m)) + L"\" stroke=\"black\"/><text x=\"" +
           Number(kScaleX - 6, 0) + L"\" y=\"" + Number(Y(m) + 4) + L"\" text-anchor=\"end\">" +
           std::to_wstring(m) + L"</text>";
  }

  // The soil column: each layer from the one above it down to its depth.
  double top = 0;
  for (const auto& layer : log.layers) {
    const double bottom = std::max(layer.bottom, top);
    svg += L"<rect class=\"layer\" x=\"" + Number(kColumnX, 0) + L"\" y=\"" + Number(Y(top)) +
           L"\" width=\"" + Number(kColumnWidth, 0) + L"\" height=\"" + Number((bottom - top) * kMetre) +
           L"\" fill=\"" + KindOf(layer.description).colour + L"\" stroke=\"black\"/>";
    svg += L"<text x=\"" + Number(kLabelX, 0) + L"\" y=\"" + Number((Y(top) + Y(bottom)) / 2 + 4) +
           L"\">" + Escaped(layer.description) + (layer.code.empty() ? L"" : L" (" + Escaped(layer.code) + L")") +
           L"</text>";
    top = bottom;
  }

  // The N-values, joined, on 0 to 50; a value above 50 at 50 with its number.
  svg += L"<rect x=\"" + Number(kNValueX, 0) + L"\" y=\"" + Number(Y(0)) + L"\" width=\"" +
         Number(kNValueWidth, 0) + L"\" height=\"" + Number(Y(deepest) - Y(0)) +
         L"\" fill=\"none\" stroke=\"#999\"/>";
  for (int n = 10; n < 50; n += 10) {
    double x = kNValueX + kNValueWidth * n / 50;
    svg += L"<line x1=\"" + Number(x) + L"\" y1=\"" + Number(Y(0)) + L"\" x2=\"" + Number(x) + L"\" y2=\"" +
           Number(Y(deepest)) + L"\" stroke=\"#ddd\"/>";
  }
  std::wstring points;
  for (const auto& n : log.n_values) {
    const double shown = std::clamp(n.value, 0.0, 50.0);
    const double x = kNValueX + kNValueWidth * shown / 50;
    points += Number(x) + L"," + Number(Y(n.depth)) + L" ";
    svg += L"<circle class=\"n-value\" cx=\"" + Number(x) + L"\" cy=\"" + Number(Y(n.depth)) +
           L"\" r=\"3\" fill=\"#c0392b\"/>";
    if (n.value > 50) {
      svg += L"<text x=\"" + Number(x - 4) + L"\" y=\"" + Number(Y(n.depth) - 5) +
             L"\" text-anchor=\"end\" fill=\"#c0392b\">" + Number(n.value, 0) + L"</text>";
    }
  }
  if (!points.empty()) {
    svg += L"<polyline points=\"" + points + L"\" fill=\"none\" stroke=\"#c0392b\"/>";
  }

  // The legend.
  std::vector<const SoilKind*> legend;
  for (const auto& kind : SoilKinds()) legend.push_back(&kind);
  legend.push_back(&kOtherSoil);
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const double x = 10 + 150 * static_cast<double>(i % 4);
    const double y = legend_y + 20 * static_cast<double>(i / 4);
    svg += L"<rect x=\"" + Number(x, 0) + L"\" y=\"" + Number(y - 10) + L"\" width=\"14\" height=\"12\" fill=\"" +
           legend[i]->colour + L"\" stroke=\"black\"/><text x=\"" + Number(x + 20, 0) + L"\" y=\"" +
           Number(y) + L"\">" + legend[i]->label + L"</text>";
  }
  return svg + L"</svg>";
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

// A table of rows of cells, or a line saying there is nothing.
std::wstring Table(const std::vector<std::wstring>& headings,
                   const std::vector<std::vector<std::wstring>>& rows, const wchar_t* none) {
  if (rows.empty()) return std::wstring(L"<p class=\"none\">") + none + L"</p>";
  std::wstring html = L"<table><tr>";
  for (const auto& heading : headings) html += L"<th>" + heading + L"</th>";
  html += L"</tr>";
  for (const auto& row : rows) {
    html += L"<tr>";
    for (const auto& cell : row) html += L"<td>" + Escaped(cell) + L"</td>";
    html += L"</tr>";
  }
  return html + L"</table>";
}

std::wstring RunSection(const RunReport& run) {
  std::wstring html = L"<section class=\"run\"><h2>" + Escaped(run.source) + L" → " +
                      Escaped(run.destination) + L"</h2>";
  html += L"<p class=\"outcome " + std::wstring(run.outcome == RunOutcome::kCompleted ? L"ok" : L"bad") +
          L"\">結果: " + OutcomeText(run.outcome) + L"</p>";
  for (const auto& message : run.messages) {
    html += L"<p class=\"message\">" + EscapedLines(message) + L"</p>";
  }
  std::vector<std::vector<std::wstring>> rows;
  for (const auto& finding : run.findings) {
    rows.push_back({finding.severity == Severity::kWarning ? L"警告" : L"情報", finding.file,
                    std::to_wstring(finding.record),
                    finding.field ? std::to_wstring(*finding.field) : std::wstring(), finding.text});
  }
  html += L"<h3>指摘（切り詰め・置き換え・省略）</h3>" +
          Table({L"種類", L"ファイル", L"行", L"項目", L"内容"}, rows, L"ありません。");
  rows.clear();
  for (const auto& record : run.added) rows.push_back({record.table, record.code, record.name});
  html += L"<h3>共有の表に追加した名前</h3>" + Table({L"表", L"コード", L"名前"}, rows, L"ありません。");
  if (run.log) html += L"<h3>柱状図</h3><figure>" + BoringLogSvg(*run.log) + L"</figure>";
  rows.clear();
  for (const auto& file : run.files()) {
    rows.push_back({file.name, std::to_wstring(file.bytes), HowText(file.how)});
  }
  html += L"<h3>書き込んだファイル</h3>" + Table({L"ファイル", L"バイト", L"方法"}, rows, L"ありません。");
  rows.clear();
  for (const auto& step : run.skipped) {
    rows.push_back({step.output, step.reason ? step.source + L"（" + *step.reason + L"）" : step.source});
  }
  html += L"<h3>元のファイルや設定がないため行わなかった変換</h3>" +
          Table({L"出力", L"元のファイル"}, rows, L"ありません。");
  return html + L"</section>";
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
    for (const auto& source : heading.not_started) html += L"<li>" + Escaped(source) + L"</li>";
    html += L"</ul>";
  }
  return html;
}

}  // namespace

std::string ReportHtml(const std::vector<RunReport>& runs, const ReportHeading& heading) {
  std::wstring html =
      L"<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>変換レポート</title>"
      L"<style>@page{size:A4;margin:15mm}body{font-family:sans-serif;font-size:10pt;max-width:180mm;"
      L"margin:auto}table{border-collapse:collapse;width:100%;margin:4px 0}th,td{border:1px solid "
      L"#999;padding:2px 4px;text-align:left;vertical-align:top}th{background:#eee}.outcome{font-"
      L"weight:bold;font-size:12pt}.ok{color:#1e7b34}.bad{color:#b00020}.message{background:#f6f6f6;"
      L"padding:4px}.none{color:#666}section.run{page-break-after:always}figure{margin:0}</style>"
      L"</head><body><h1>変換レポート" +
      std::wstring(heading.dry_run ? L"（試行：ディスクは変更していません）" : L"") + L"</h1>" +
      HeadingSection(heading);
  for (const auto& run : runs) html += RunSection(run);
  html += L"</body></html>\n";
  return ToUtf8(html);
}

}  // namespace mobu
