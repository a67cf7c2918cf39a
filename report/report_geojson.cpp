/*
 * Builds a GeoJSON FeatureCollection text from run reports, one Feature for each run in the given
 * order. Each geometry is written by hand as a Point with fixed eight-decimal degrees, while the
 * properties are built as an ordered JSON object and dumped on one line. A note on the datum is
 * added to the collection when at least one run's place took its datum by assumption. Missing
 * values are written as null, not left out, except the title fields, which appear only when a run
 * has a title.
 */
#include "report/report_geojson.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "platform/codec.h"
#include "platform/number_text.h"
#include "report/report_json.h"

namespace mobu {
namespace {

using Json = nlohmann::ordered_json;

// An empty text becomes null, so a blank field reads as absent rather than as "".
Json TextOrNull(const std::wstring& text) { return text.empty() ? Json(nullptr) : Json(ToUtf8(text)); }

// Degrees with eight decimals (about a millimetre): a GIS program reads the
// position as it was given, whatever number form a JSON writer would choose.
std::string Degrees(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.8f", value);
  return buffer;
}

std::string Geometry(const std::optional<MapPosition>& place) {
  // A run with no map place gets a null geometry, which a GeoJSON Feature may have.
  if (!place) return "null";
  return R"({"type": "Point", "coordinates": [)" + Degrees(place->jgd.longitude) + ", " +
         Degrees(place->jgd.latitude) + "]}";
}

// Degrees, minutes and seconds as the source writes them, one blank between.
Json AngleAsRead(const PositionTexts& texts, std::size_t first) {
  // first is the index of the degrees, 0 for latitude and 3 for longitude as AddPosition passes
  // it; minutes and seconds follow at first + 1 and first + 2.
  return ToUtf8(texts.values[first] + L" " + texts.values[first + 1] + L" " + texts.values[first + 2]);
}

void AddBoring(Json& properties, const RunReport& run) {
  properties["boring_name"] = TextOrNull(run.BoringName());
  if (!run.log) {
    // Without a parsed log the four log keys are still written, as null, so these keys appear in
    // every feature.
    for (const char* key : {"deepest_layer_m", "layers", "n_values", "max_n_value"}) properties[key] = nullptr;
    return;
  }
  const BoringLog& log = *run.log;
  std::optional<double> deepest, largest;
  // value_or seeds the first comparison with the layer's own bottom, so deepest ends as the
  // largest bottom: bottoms 2.5, 7.0 and 4.1 give 7.0; no layers leave it empty and it is written
  // as null.
  for (const auto& layer : log.layers) deepest = std::max(deepest.value_or(layer.bottom), layer.bottom);
  for (const auto& n : log.n_values) largest = std::max(largest.value_or(n.value), n.value);
  properties["deepest_layer_m"] = deepest ? Json(*deepest) : Json(nullptr);
  properties["layers"] = log.layers.size();
  properties["n_values"] = log.n_values.size();
  properties["max_n_value"] = largest ? Json(*largest) : Json(nullptr);
}

void AddPosition(Json& properties, const RunReport& run, const std::optional<MapPosition>& place) {
  const std::optional<PositionTexts>& texts = run.position;
  properties["latitude_as_read"] = texts ? AngleAsRead(*texts, 0) : Json(nullptr);
  properties["longitude_as_read"] = texts ? AngleAsRead(*texts, 3) : Json(nullptr);
  // datum_code is the text the source gives; datum is the name of the datum the place was resolved
  // in.
  properties["datum_code"] = texts && texts->datum ? TextOrNull(*texts->datum) : Json(nullptr);
  properties["datum"] = place ? Json(DatumName(place->datum)) : Json(nullptr);
  properties["datum_assumed"] = place ? Json(place->datum_assumed) : Json(nullptr);
}

// A length or height in metres as a number; nothing for a text that is none.
Json Metres(const std::wstring& text) {
  return IsNumericText(text) ? Json(NumericValue(text)) : Json(nullptr);
}

void AddTitle(Json& properties, const BoringTitle& title) {
  std::wstring levels;
  for (const auto& level : title.groundwater_levels) {
    // Levels are joined by " / ", two levels giving "A / B"; no levels leave the text empty, so
    // the key is null.
    levels += (levels.empty() ? L"" : L" / ") + GroundwaterLevelText(level.depth, level.date, level.state, level.note);
  }
  properties["survey_name"] = TextOrNull(title.survey_name);
  properties["ground_elevation_m"] = Metres(title.ground_elevation);
  properties["total_length_m"] = Metres(title.total_length);
  properties["survey_start"] = TextOrNull(title.survey_start);
  properties["survey_end"] = TextOrNull(title.survey_end);
  properties["groundwater_levels"] = TextOrNull(levels);
}

std::string Feature(const RunReport& run) {
  const std::optional<MapPosition> place = run.MapPlace();
  // An ordered_json object keeps the keys in the order they are set below.
  Json properties(Json::value_t::object);
  properties["source"] = ToUtf8(run.source);
  properties["destination"] = ToUtf8(run.destination);
  properties["outcome"] = OutcomeName(run.outcome);
  AddBoring(properties, run);
  properties["warnings"] = std::count_if(run.findings.begin(), run.findings.end(),
                                         [](const Finding& f) { return f.severity == Severity::kWarning; });
  properties["infos"] = std::count_if(run.findings.begin(), run.findings.end(),
                                      [](const Finding& f) { return f.severity == Severity::kInfo; });
  AddPosition(properties, run, place);
  if (run.title) AddTitle(properties, *run.title);
  // Bytes that were not valid Shift-JIS show as the replacement character.
  return R"({"type": "Feature", "geometry": )" + Geometry(place) +
         R"(, "properties": )" + properties.dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
}

// Whether a run's position was placed in JGD2011 for want of a datum.
bool DatumAssumed(const RunReport& run) {
  const std::optional<MapPosition> place = run.MapPlace();
  return place && place->datum_assumed;
}

}  // namespace

std::string ReportGeoJson(const std::vector<RunReport>& runs) {
  std::string text = "{\n\"type\": \"FeatureCollection\",\n";
  // The note is written once for the whole collection, ahead of the features, and only if some
  // run's datum was assumed.
  if (std::any_of(runs.begin(), runs.end(), DatumAssumed)) {
    text += "\"datum_note\": " + Json(ToUtf8(kDatumAssumedNote)).dump() + ",\n";
  }
  text += "\"features\": [";
  // Features are separated by ",\n"; the first is preceded by a newline alone.
  for (std::size_t i = 0; i < runs.size(); ++i) text += (i ? ",\n" : "\n") + Feature(runs[i]);
  return text + "\n]\n}\n";
}

}  // namespace mobu
