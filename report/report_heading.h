#pragma once
// What a report says of the work as a whole, above its runs.
#include <string>
#include <vector>

#include "common/passed_by.h"
#include "platform/local_time.h"

namespace mobu {

struct ReportHeading {
  bool dry_run = false;
  // Ctrl-C or the batch window's 中止 stopped the work.
  bool interrupted = false;
  // The sources of a batch's borings not begun.
  std::vector<std::wstring> not_started{};
  // Why a whole batch converted nothing; empty when it was not refused.
  std::wstring refusal{};
  // The files under a batch's source root passed by as no borings.
  std::vector<PassedBy> passed_by{};
  // A batch's page opens with the overview of its borings.
  bool batch = false;
  // When the report was made: the clock is read once, as the heading is
  // made at the end of the work, unless the time is given.
  LocalTime made = LocalNow();
};

}  // namespace mobu
