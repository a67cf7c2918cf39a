/*
 * Turns a batch's runs and its heading into one indented UTF-8 JSON document. ReportJson builds
 * the top object, Array maps each run through RunJson, and each run's lists go through the
 * per-item builders, each of which converts the program's wide strings with ToUtf8. Object places
 * members in the order they are written, so the keys come out in a fixed order. The optional keys
 * (a skipped step's reason, a run's title) are added after the others and so come later in their
 * object.
 */
#include "report/report_json.h"

#include <nlohmann/json.hpp>

#include "platform/codec.h"

namespace mobu {
namespace {

using Json = nlohmann::ordered_json;

const char* HowName(FileHow how) {
  switch (how) {
    case FileHow::kCopied: return "copied";
    case FileHow::kRenamed: return "renamed";
    case FileHow::kWritten: return "written";
    case FileHow::kReworked: return "reworked";
  }
  // Reached only for a value outside the four named cases; such a file is reported as "written".
  return "written";
}

// One key and its already built value, handed to Object, which moves the value out.
struct Member {
  const char* key;
  Json value;
};

// An object of the given members, in their order, each moved into place:
// the report may hold thousands of findings.
template <typename... Members>
Json Object(Members&&... members) {
  // ordered_json keeps an object's members as a vector of pairs in insertion order, so reserving
  // and appending to it directly fixes the key order without searching for an existing key each
  // time.
  Json object(Json::value_t::object);
  auto& map = object.get_ref<Json::object_t&>();
  map.reserve(sizeof...(Members));
  (map.emplace_back(members.key, std::move(members.value)), ...);
  return object;
}

template <typename Items, typename Make>
Json Array(const Items& items, Make make) {
  // Each item becomes one element through make, in the items' order; an empty range gives [].
  Json array(Json::value_t::array);
  auto& list = array.get_ref<Json::array_t&>();
  list.reserve(items.size());
  for (const auto& item : items) list.push_back(make(item));
  return array;
}

Json FileJson(const ReportedFile& file) {
  return Object(Member{"name", ToUtf8(file.name)}, Member{"bytes", file.bytes},
                Member{"how", HowName(file.how)});
}

Json SkippedJson(const SkippedStep& step) {
  Json json = Object(Member{"output", ToUtf8(step.output)}, Member{"source", ToUtf8(step.source)});
  // The key is left out, not written as null, when the step has no reason.
  if (step.reason) json["reason"] = ToUtf8(*step.reason);
  return json;
}

Json AddedJson(const AddedRecord& record) {
  return Object(Member{"table", ToUtf8(record.table)}, Member{"code", ToUtf8(record.code)},
                Member{"name", ToUtf8(record.name)});
}

Json FindingJson(const Finding& finding) {
  // Any severity other than a warning is written as "info"; a finding without a field number gets
  // "field": null.
  return Object(Member{"severity", finding.severity == Severity::kWarning ? "warning" : "info"},
                Member{"file", ToUtf8(finding.file)}, Member{"record", finding.record},
                Member{"field", finding.field ? Json(*finding.field) : Json(nullptr)},
                Member{"text", ToUtf8(finding.text)});
}

Json TextJson(const std::wstring& text) { return ToUtf8(text); }

Json PassedByJson(const PassedBy& file) {
  return Object(Member{"source", ToUtf8(file.source)}, Member{"reason", ToUtf8(file.reason)});
}

Json LevelJson(const GroundwaterLevel& level) {
  return Object(Member{"depth", ToUtf8(level.depth)}, Member{"date", ToUtf8(level.date)},
                Member{"state", ToUtf8(level.state)}, Member{"note", ToUtf8(level.note)});
}

Json TitleJson(const BoringTitle& title) {
  return Object(Member{"boring_name", ToUtf8(title.boring_name)},
                Member{"survey_name", ToUtf8(title.survey_name)},
                Member{"ground_elevation", ToUtf8(title.ground_elevation)},
                Member{"total_length", ToUtf8(title.total_length)},
                Member{"survey_period", Object(Member{"start", ToUtf8(title.survey_start)},
                                               Member{"end", ToUtf8(title.survey_end)})},
                Member{"groundwater_levels", Array(title.groundwater_levels, LevelJson)});
}

// The title, for an exchange file only, goes before the findings.
Json RunJson(const RunReport& run) {
  Json json = Object(Member{"source", ToUtf8(run.source)},
                     Member{"destination", ToUtf8(run.destination)},
                     Member{"outcome", OutcomeName(run.outcome)},
                     Member{"messages", Array(run.messages, TextJson)},
                     Member{"files", Array(run.files(), FileJson)},
                     Member{"skipped", Array(run.skipped, SkippedJson)},
                     Member{"added", Array(run.added, AddedJson)});
  // Only runs with a title get this key; it is appended after "added", and "findings" is appended
  // next.
  if (run.title) json["title"] = TitleJson(*run.title);
  json["findings"] = Array(run.findings, FindingJson);
  return json;
}

}  // namespace

const char* OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted: return "completed";
    case RunOutcome::kRefused: return "refused";
    case RunOutcome::kFailed: return "failed";
  }
  // Fallback for a value outside the three named outcomes.
  return "failed";
}

std::string ReportJson(const std::vector<RunReport>& runs, const ReportHeading& heading) {
  // An empty refusal text is written as null rather than as ""; every list member is present as an
  // array, even when it is empty.
  Json json = Object(Member{"dry_run", heading.dry_run}, Member{"interrupted", heading.interrupted},
                     Member{"not_started", Array(heading.not_started, TextJson)},
                     Member{"refusal", heading.refusal.empty() ? Json(nullptr) : TextJson(heading.refusal)},
                     Member{"passed_by", Array(heading.passed_by, PassedByJson)},
                     Member{"runs", Array(runs, RunJson)});
  // Bytes that are not valid Shift-JIS were carried through as they were; in
  // the report they show as the replacement character.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace mobu
