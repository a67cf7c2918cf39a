/*
 * Shows where the borings lie on the report page: a text line with a run's position, and for a
 * batch an HTML section holding an inline SVG site plan. SitePlanHtml collects each run's map
 * position, marks those FarFromTheRest picks out, and hands the placed runs to PlanSvg as Marks
 * that keep their run's index. Plane measures every mark in metres from the group's middle and
 * fixes the scale and frame height. Place then sets each mark's pixel position, and only then can
 * PlaceLabels test label boxes against the marks.
 */
#include "report/site_plan.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <optional>

#include "common/messages.h"
#include "report/report_html.h"
#include "report/svg_writer.h"

namespace mobu {
namespace {

// ---- a run's position as text ----------------------------------------------------

std::wstring AngleText(const PositionTexts& texts, std::size_t first) {
  // values holds degrees, minutes and seconds in three consecutive slots: first is 0 for the
  // latitude and 3 for the longitude.
  return texts.values[first] + L"度" + texts.values[first + 1] + L"分" + texts.values[first + 2] + L"秒";
}

// The datum as the page names it, and how the source gave it.
std::wstring DatumText(const PositionTexts& texts, const MapPosition& place) {
  // When the datum was assumed, the wording depends on whether the source gave a code at all: a
  // non-empty code is quoted as the unknown one.
  if (place.datum_assumed) {
    return texts.datum && !texts.datum->empty()
               ? L"測地系コード「" + *texts.datum + L"」は不明のため JGD2011 とみなしました"
               : std::wstring(L"測地系の記載がないため JGD2011 とみなしました");
  }
  switch (place.datum) {
    case Datum::kTokyo: return L"日本測地系（コード " + *texts.datum + L"）。三つのパラメータで JGD2000 に換算";
    case Datum::kJgd2000: return L"世界測地系 JGD2000（コード " + *texts.datum + L"）";
    case Datum::kJgd2011: return L"世界測地系 JGD2011（コード " + *texts.datum + L"）";
  }
  return L"";
}

// ---- the site plan ---------------------------------------------------------------

constexpr double kPlotLeft = 10;
constexpr double kPlotTop = 10;
// The frame is always 600 px wide, and its height, set by Plane, stays between 180 and 420; with
// the 10 px left margin this leaves 10 px to the right within the 620 px picture width.
constexpr double kPlotWidth = 600;
constexpr double kPlotMaxHeight = 420;
constexpr double kPlotMinHeight = 180;
constexpr double kPadding = 40;      // between the outermost marks and the frame
constexpr double kLeastSpan = 40;    // metres: one boring, or several at one place
constexpr double kFontSize = 10;

const wchar_t* OutcomeColour(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted: return L"#1e7b34";
    case RunOutcome::kFailed: return L"#b00020";
    case RunOutcome::kRefused: return L"#e69500";
  }
  return L"#b00020";
}

struct Box {
  double left, top, right, bottom;
  bool Overlaps(const Box& other) const {
    // Strict comparisons: boxes that only share an edge do not overlap, while Inside accepts a box
    // that touches the frame.
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const Box& frame) const {
    return left >= frame.left && right <= frame.right && top >= frame.top && bottom <= frame.bottom;
  }
};

struct Mark {
  std::size_t run;  // its index in the runs
  LatLon at;
  std::optional<double> far_metres;  // from the group's middle, when it lies far
  OffsetMetres offset{};             // from the plan's reference point
  double x = 0, y = 0;               // on the picture
};

// How wide a label's text is drawn, judged generously: an ASCII or
// half-width character 0.65 em, any other a full em.
double LabelWidth(const std::wstring& text) {
  double width = 0;
  for (wchar_t c : text) {
    // Low surrogates are skipped, so a character stored as a surrogate pair counts once, at the
    // full em of its high half.
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // the second half of one character
    // Example at 10 px: "B-1" is 3 × 6.5 = 19.5 px, and a kanji followed by "1" is 10 + 6.5 = 16.5
    // px; Latin-1 characters and half-width katakana count as narrow.
    width += (c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F) ? 0.65 : 1.0) * kFontSize;
  }
  return width;
}

// The name a mark is labelled with: the boring's, else its folder's.
std::wstring LabelOf(const RunReport& run) {
  std::wstring name = run.BoringName();
  if (!name.empty()) return name;
  std::wstring source = run.source;
  while (!source.empty() && source.back() == L'\\') source.pop_back();
  if (source.size() >= 6 && std::equal(source.end() - 6, source.end(), L"GANBAN",
                                       [](wchar_t a, wchar_t b) { return std::towupper(a) == static_cast<std::wint_t>(b); })) {
    source.resize(source.size() - 6);
    while (!source.empty() && source.back() == L'\\') source.pop_back();
  }
  // With no separator, rfind gives npos, and npos + 1 wraps to 0, so the whole remaining text
  // becomes the label.
  return source.substr(source.rfind(L'\\') + 1);
}

// The plane around the middle of the marks not far from the rest, and the
// picture's scale, with every such mark inside the frame.
class Plane {
 public:
  // Measures each mark from the middle of those not far from the rest.
  explicit Plane(std::vector<Mark>& marks) {
    // Only marks not far from the rest decide the reference point, so one distant boring cannot
    // pull the plan away from the group.
    std::vector<LatLon> grouped;
    for (const Mark& mark : marks) {
      if (!mark.far_metres) grouped.push_back(mark.at);
    }
    const LatLon reference = GroupCentre(grouped);
    bool first = true;
    double west = 0, east = 0, south = 0, north = 0;
    for (Mark& mark : marks) {
      // Every mark gets its offset, far ones included, but only the others widen the bounds; when
      // every mark is far, the bounds stay at zero.
      mark.offset = OffsetBetween(reference, mark.at);
      if (mark.far_metres) continue;
      west = first ? mark.offset.east : std::min(west, mark.offset.east);
      east = first ? mark.offset.east : std::max(east, mark.offset.east);
      south = first ? mark.offset.north : std::min(south, mark.offset.north);
      north = first ? mark.offset.north : std::max(north, mark.offset.north);
      first = false;
    }
    middle_ = {(west + east) / 2, (south + north) / 2};
    // A span under 40 m is widened to 40 m, so a single boring or a tight cluster is not drawn at
    // a huge scale.
    const double width = std::max(east - west, kLeastSpan), height = std::max(north - south, kLeastSpan);
    // Example: an east span of 80 m and a north span of 10 m (raised to 40) give scale = min(520 /
    // 80, 340 / 40) = 6.5 px/m, and plot_height = clamp(40 × 6.5 + 80, 180, 420) = 340.
    scale_ = std::min((kPlotWidth - 2 * kPadding) / width, (kPlotMaxHeight - 2 * kPadding) / height);
    plot_height_ = std::clamp(height * scale_ + 2 * kPadding, kPlotMinHeight, kPlotMaxHeight);
  }

  double plot_height() const { return plot_height_; }
  double scale() const { return scale_; }  // pixels a metre
  Box frame() const { return {kPlotLeft, kPlotTop, kPlotLeft + kPlotWidth, kPlotTop + plot_height_}; }

  // Where a point is drawn: a point beyond the frame at its edge, in its
  // direction from the middle.
  void Place(Mark& mark) const {
    const double cx = kPlotLeft + kPlotWidth / 2, cy = kPlotTop + plot_height_ / 2;
    const double dx = (mark.offset.east - middle_.east) * scale_;
    const double dy = -(mark.offset.north - middle_.north) * scale_;
    const double room_x = kPlotWidth / 2 - 12, room_y = plot_height_ / 2 - 12;
    // One factor scales both axes, so a far mark keeps its direction, and room keeps it 12 px
    // inside each edge. Example: dx = 600 px with room_x = 288 gives shrink 0.48, which draws the
    // mark 288 px right of centre. Marks within the group's bounds always get shrink 1.
    const double shrink = std::min({1.0, dx == 0 ? 1.0 : room_x / std::abs(dx), dy == 0 ? 1.0 : room_y / std::abs(dy)});
    mark.x = cx + dx * shrink;
    mark.y = cy + dy * shrink;
  }

 private:
  OffsetMetres middle_;  // of the marks not far from the rest
  double scale_ = 1;
  double plot_height_ = kPlotMinHeight;
};

// A round length for the scale bar, about a quarter of the plan's width.
double ScaleLength(double scale) {
  // The bar should cover about 150 px, that is 600 / 4 divided by the pixels per metre.
  const double wanted = kPlotWidth / 4 / scale;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  // Takes the largest of 5, 2 or 1 times the highest power of ten not above the wanted length.
  // Example: 2 px/m wants 75 m, the power is 10, giving 50 m; 0.5 px/m wants 300 m, the power is
  // 100, 500 is too long, giving 200 m.
  for (double step : {5.0, 2.0}) {
    if (step * power <= wanted) return step * power;
  }
  return power;
}

std::wstring LengthText(double metres) {
  // Examples: 0.5 gives "0.5 m", 50 gives "50 m", 2000 gives "2.0 km", 20000 gives "20 km".
  return metres >= 1000 ? SvgNumber(metres / 1000, metres >= 10000 ? 0 : 1) + L" km"
                        : SvgNumber(metres, metres >= 1 ? 0 : 1) + L" m";
}

void DrawScaleAndNorth(SvgWriter& svg, const Plane& plane) {
  const double length = ScaleLength(plane.scale());
  // The bar sits 20 px below the frame, inside the 30 px that PlanSvg adds beneath it.
  const double x = kPlotLeft + 10, y = kPlotTop + plane.plot_height() + 20;
  const double pixels = length * plane.scale();
  svg.Empty(L"path", {{L"class", L"scale-bar"},
                      {L"d", L"M" + SvgNumber(x) + L" " + SvgNumber(y - 5) + L"v5h" + SvgNumber(pixels) + L"v-5"},
                      {L"fill", L"none"},
                      {L"stroke", L"black"}});
  svg.Text({{L"x", SvgNumber(x + pixels + 6)}, {L"y", SvgNumber(y)}}, LengthText(length));
  const double nx = kPlotLeft + kPlotWidth - 20, ny = kPlotTop + 8;
  svg.Empty(L"path", {{L"class", L"north"},
                      {L"d", L"M" + SvgNumber(nx) + L" " + SvgNumber(ny) + L"l6 18l-6-5l-6 5z"},
                      {L"fill", L"black"}});
  svg.Text({{L"x", SvgNumber(nx)}, {L"y", SvgNumber(ny + 32)}, {L"text-anchor", L"middle"}, {L"font-weight", L"bold"}},
           L"N");
}

// The box a label takes at each place tried (right, left, above, below its
// mark), with its anchor and baseline.
struct LabelPlace {
  Box box;
  const wchar_t* anchor;
  double x, y;
};
std::vector<LabelPlace> LabelPlaces(const Mark& mark, double width) {
  const double x = mark.x, y = mark.y, h = kFontSize + 2;
  // The four places are tried in this order: right, left, above, below. The side boxes are 12 px
  // tall around the mark's height, with 8 px between the mark and the text.
  return {{{x + 8, y - 8, x + 8 + width, y + 4}, L"start", x + 8, y + 3},
          {{x - 8 - width, y - 8, x - 8, y + 4}, L"end", x - 8, y + 3},
          {{x - width / 2, y - 9 - h, x + width / 2, y - 9}, L"middle", x, y - 11},
          {{x - width / 2, y + 9, x + width / 2, y + 9 + h}, L"middle", x, y + 9 + kFontSize}};
}

// Each mark's label where it covers no other label, no mark and not the
// north arrow, and stays inside the frame; the marks in the order of the
// borings.
std::vector<std::optional<LabelPlace>> PlaceLabels(const std::vector<Mark>& marks,
                                                   const std::vector<std::wstring>& labels, const Box& frame) {
  // The north arrow and every mark (a 12 px square) are reserved before any label is placed, so no
  // label can cover them, whatever the marks' order.
  std::vector<Box> taken = {{frame.right - 30, frame.top, frame.right, frame.top + 45}};  // the north arrow
  for (const Mark& mark : marks) taken.push_back({mark.x - 6, mark.y - 6, mark.x + 6, mark.y + 6});
  std::vector<std::optional<LabelPlace>> placed(marks.size());
  // Earlier marks choose first; a label that fits none of its four places stays unplaced, and the
  // name then appears only in the mark's tooltip.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    for (const LabelPlace& place : LabelPlaces(marks[i], LabelWidth(labels[i]))) {
      if (!place.box.Inside(frame)) continue;
      if (std::any_of(taken.begin(), taken.end(), [&](const Box& box) { return box.Overlaps(place.box); })) continue;
      taken.push_back(place.box);
      placed[i] = place;
      break;
    }
  }
  return placed;
}

std::wstring PlanSvg(const std::vector<RunReport>& runs, std::vector<Mark>& marks) {
  // Place needs the plane's final scale and height, and the labels need the placed marks, hence
  // this order.
  const Plane plane(marks);
  for (Mark& mark : marks) plane.Place(mark);
  std::vector<std::wstring> labels;
  for (const Mark& mark : marks) labels.push_back(LabelOf(runs[mark.run]));
  const std::vector<std::optional<LabelPlace>> placed = PlaceLabels(marks, labels, plane.frame());

  const double height = kPlotTop + plane.plot_height() + 30;
  SvgWriter svg;
  svg.Open(L"svg", {{L"xmlns", L"http://www.w3.org/2000/svg"},
                    {L"class", L"site-plan"},
                    {L"width", SvgNumber(kPictureWidth, 0)},
                    {L"height", SvgNumber(height, 0)},
                    {L"viewBox", L"0 0 " + SvgNumber(kPictureWidth, 0) + L" " + SvgNumber(height, 0)},
                    {L"font-size", SvgNumber(kFontSize, 0)}});
  const Box frame = plane.frame();
  svg.Empty(L"rect", {{L"x", SvgNumber(frame.left)},
                      {L"y", SvgNumber(frame.top)},
                      {L"width", SvgNumber(frame.right - frame.left)},
                      {L"height", SvgNumber(frame.bottom - frame.top)},
                      {L"fill", L"#fafafa"},
                      {L"stroke", L"#999"}});
  DrawScaleAndNorth(svg, plane);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = marks[i];
    const RunReport& run = runs[mark.run];
    // Each mark's title, rings and label sit inside a link to the run's section; the Close below
    // ends that link.
    svg.Open(L"a", {{L"href", L"#" + RunSectionId(mark.run)}});
    // The tooltip gives the full label with the run's result, plus the distance text for a far
    // mark, even when no label was placed.
    svg.TextElement(L"title", {}, labels[i] + L"（" + ResultText(run.outcome) + L"）" +
                                      (mark.far_metres ? FarFromTheRestDistance(*mark.far_metres) : L""));
    svg.Empty(L"circle", {{L"class", L"boring"},
                          {L"cx", SvgNumber(mark.x)},
                          {L"cy", SvgNumber(mark.y)},
                          {L"r", L"5"},
                          {L"fill", OutcomeColour(run.outcome)},
                          {L"stroke", L"white"}});
    if (mark.far_metres) {
      // A second, larger red ring around the coloured dot marks a boring far from the rest.
      svg.Empty(L"circle", {{L"class", L"far"},
                            {L"cx", SvgNumber(mark.x)},
                            {L"cy", SvgNumber(mark.y)},
                            {L"r", L"9"},
                            {L"fill", L"none"},
                            {L"stroke", L"#d0021b"},
                            {L"stroke-width", L"2"}});
    }
    if (placed[i]) {
      svg.Text({{L"x", SvgNumber(placed[i]->x)}, {L"y", SvgNumber(placed[i]->y)}, {L"text-anchor", placed[i]->anchor}},
               labels[i]);
    }
    svg.Close();
  }
  return std::move(svg).Finish();
}

std::wstring OutcomeKey() {
  std::wstring key = L"<p class=\"plan-key\">";
  // Same order and colours as the marks, so the key serves as the legend for the dots.
  for (RunOutcome outcome : {RunOutcome::kCompleted, RunOutcome::kFailed, RunOutcome::kRefused}) {
    key += L"<span style=\"color:" + std::wstring(OutcomeColour(outcome)) + L"\">●</span> " + ResultText(outcome) + L"　";
  }
  return key + L"</p>";
}

}  // namespace

std::wstring PositionHtml(const RunReport& run) {
  std::wstring text = kPositionLabel;
  const std::optional<MapPosition> place = run.MapPlace();
  // Without a map place, the source's raw angles, if the run has any, still appear in parentheses
  // after the no-position text.
  if (!place) {
    text += kNoPositionText;
    if (run.position) text += L"（北緯 " + AngleText(*run.position, 0) + L"、東経 " + AngleText(*run.position, 3) + L"）";
  } else {
    // With a place, this joins the source's angles, the datum wording and place->jgd in decimal
    // degrees to seven decimals; the whole line is escaped once, at the end.
    text += L"北緯 " + AngleText(*run.position, 0) + L"、東経 " + AngleText(*run.position, 3) + L"（" +
            DatumText(*run.position, *place) + L"）：" + SvgNumber(place->jgd.latitude, 7) + L", " +
            SvgNumber(place->jgd.longitude, 7);
  }
  return L"<p class=\"position\">" + EscapedMarkup(text) + L"</p>";
}

std::wstring SitePlanHtml(const std::vector<RunReport>& runs) {
  std::vector<std::optional<LatLon>> positions;
  for (const RunReport& run : runs) {
    const std::optional<MapPosition> place = run.MapPlace();
    // One entry per run, so the indices here, in FarFromTheRest's results and in Mark::run all
    // name the same run.
    positions.push_back(place ? std::optional<LatLon>(place->jgd) : std::nullopt);
  }
  std::map<std::size_t, double> far_metres;
  for (const FarBoring& boring : FarFromTheRest(positions)) far_metres[boring.index] = boring.metres;
  std::vector<Mark> marks;
  std::wstring unplaced;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (positions[i]) {
      const auto at = far_metres.find(i);
      // Runs without a position are skipped, so there can be fewer marks than runs; each mark
      // keeps its run index for its link and label.
      marks.push_back({i, *positions[i], at == far_metres.end() ? std::nullopt : std::optional<double>(at->second)});
    } else {
      unplaced += (unplaced.empty() ? L"" : L"、") + (L"<a href=\"#" + RunSectionId(i) + L"\">") +
                  EscapedMarkup(LabelOf(runs[i])) + L"</a>";
    }
  }
  std::wstring html = L"<h3>" + kSitePlanHeading + L"</h3>";
  // With no placeable run there is no picture, key or note, only the heading and the none text.
  if (marks.empty()) return html + L"<p class=\"none\">" + kNoPositionsText + L"</p>";
  html += L"<figure>" + PlanSvg(runs, marks) + L"</figure>" + OutcomeKey();
  if (!far_metres.empty()) html += L"<p class=\"far-note\">" + kFarMarkNote + L"</p>";
  if (!unplaced.empty()) html += L"<p class=\"unplaced\">" + kWithoutPositionLabel + unplaced + L"</p>";
  return html;
}

}  // namespace mobu
