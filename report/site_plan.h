#pragma once
// Where the borings lie, on the report page: a run's position as a line of
// text with its datum, and a batch's site plan.
#include <string>
#include <vector>

#include "common/run_report.h"

namespace mobu {

// The run's position as its source writes it, the datum, and the decimal
// degrees a map places it at (Tokyo-datum positions in JGD2000); or that
// it has none. HTML.
std::wstring PositionHtml(const RunReport& run);

// The site plan of a batch's overview (HTML with an inline SVG): every
// boring with a valid position as a mark at its place, on a plane around
// the group's middle, coloured by outcome and linked to the boring's part
// of the page, labelled with its name where the label does not cover
// another; a scale bar and a north arrow. Borings far from the rest
// (FarFromTheRest) are ringed in red, at the plan's edge in their direction
// when they lie beyond it. Borings without a position are listed under it.
std::wstring SitePlanHtml(const std::vector<RunReport>& runs);

}  // namespace mobu
