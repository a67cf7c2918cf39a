#pragma once
// The report of one or more runs as JSON (UTF-8): one object with "dry_run"
// and "runs", each run with its source, destination, outcome, messages,
// files, skipped steps, added records and findings.
#include <string>
#include <vector>

#include "common/run_report.h"

namespace mobu {

std::string ReportJson(const std::vector<RunReport>& runs, bool dry_run);

}  // namespace mobu
