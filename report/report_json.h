#pragma once
// The report of one or more runs as JSON (UTF-8): one object with
// "dry_run", "interrupted", "not_started", "refusal" and "runs", each run
// with its source, destination, outcome, messages, files, skipped steps,
// added records, (for a boring exchange file) the title values the target
// files cannot hold, and findings.
#include <string>
#include <vector>

#include "common/run_report.h"
#include "report/report_heading.h"

namespace mobu {

// A run's outcome as the reports name it: "completed", "refused", "failed".
const char* OutcomeName(RunOutcome outcome);

std::string ReportJson(const std::vector<RunReport>& runs, const ReportHeading& heading);

}  // namespace mobu
