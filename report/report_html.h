#pragma once
// The report as one self-contained page in Japanese (no script, nothing
// fetched), laid out to print on A4: the program, its version and when the
// report was made; why a batch converted nothing, or that it was stopped and
// which borings it did not begin; a batch's overview (its totals, every
// boring with those not completed first, the names it added); for each run
// its outcome and messages with their answers, the findings (those of one
// kind in one file in one row), the names added to the shared tables, the
// files and the skipped steps, and for a completed run the boring log
// picture.
#include <string>
#include <vector>

#include "common/run_report.h"
#include "report/report_heading.h"

namespace mobu {

std::string ReportHtml(const std::vector<RunReport>& runs, const ReportHeading& heading);

// The id of the run's part of the page (by its index in the runs), which
// the overview links to.
std::wstring RunSectionId(std::size_t index);

// The inline SVG picture of a boring log: a depth scale in metres, the soil
// column coloured by main soil with a legend, the N-values on an axis marked
// 0, 10, ... 50, the boring's name and the work's title above.
// Whether a picture carries its own legend. A batch's page draws it once, in
// its overview: a thousand legends would weigh on the page.
enum class Legend { kOwn, kShared };
std::wstring BoringLogSvg(const BoringLog& log, Legend legend = Legend::kOwn);
// The legend alone: the colour of each kind of soil and its name.
std::wstring LegendSvg();

}  // namespace mobu
