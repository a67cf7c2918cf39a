#pragma once
// The runs' positions for a GIS program: an RFC 7946 FeatureCollection
// (UTF-8), one Feature for each run in the order of the runs, a Point at
// [longitude, latitude] in decimal degrees of JGD (Tokyo-datum positions
// transformed), or no geometry (null) where the run has no valid position.
// Each feature's properties tell the run (source, destination, outcome),
// the boring (name, deepest layer, counts of layers and N-values, largest
// N-value), its findings by severity, the position and datum as the source
// writes them and, for an exchange file, the title values the target files
// cannot hold. Where a source named no datum, the collection says once, in
// its member "datum_note", that JGD2011 was taken.
#include <string>
#include <vector>

#include "common/run_report.h"

namespace mobu {

std::string ReportGeoJson(const std::vector<RunReport>& runs);

}  // namespace mobu
