#include "report/report_json.h"

#include <nlohmann/json.hpp>

#include "platform/codec.h"

namespace mobu {
namespace {

using Json = nlohmann::ordered_json;

const char* OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted: return "completed";
    case RunOutcome::kRefused: return "refused";
    case RunOutcome::kFailed: return "failed";
  }
  return "failed";
}

const char* HowName(FileHow how) {
  switch (how) {
    case FileHow::kCopied: return "copied";
    case FileHow::kRenamed: return "renamed";
    case FileHow::kWritten: return "written";
    case FileHow::kReworked: return "reworked";
  }
  return "written";
}

Json RunJson(const RunReport& run) {
  Json json;
  json["source"] = ToUtf8(run.source);
  json["destination"] = ToUtf8(run.destination);
  json["outcome"] = OutcomeName(run.outcome);
  json["messages"] = Json::array();
  for (const auto& message : run.messages) json["messages"].push_back(ToUtf8(message));
  json["files"] = Json::array();
  for (const auto& file : run.files()) {
    json["files"].push_back({{"name", ToUtf8(file.name)}, {"bytes", file.bytes}, {"how", HowName(file.how)}});
  }
  json["skipped"] = Json::array();
  for (const auto& step : run.skipped) {
    json["skipped"].push_back({{"output", ToUtf8(step.output)}, {"source", ToUtf8(step.source)}});
  }
  json["added"] = Json::array();
  for (const auto& record : run.added) {
    json["added"].push_back(
        {{"table", ToUtf8(record.table)}, {"code", ToUtf8(record.code)}, {"name", ToUtf8(record.name)}});
  }
  json["findings"] = Json::array();
  for (const auto& finding : run.findings) {
    Json item;
    item["severity"] = finding.severity == Severity::kWarning ? "warning" : "info";
    item["file"] = ToUtf8(finding.file);
    item["record"] = finding.record;
    item["field"] = finding.field ? Json(*finding.field) : Json(nullptr);
    item["text"] = ToUtf8(finding.text);
    json["findings"].push_back(std::move(item));
  }
  return json;
}

}  // namespace

std::string ReportJson(const std::vector<RunReport>& runs, bool dry_run) {
  Json json;
  json["dry_run"] = dry_run;
  json["runs"] = Json::array();
  for (const auto& run : runs) json["runs"].push_back(RunJson(run));
  // Bytes that are not valid Shift-JIS were carried through as they were; in
  // the report they show as the replacement character.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace mobu
