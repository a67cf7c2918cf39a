#pragma once
// The source folder that the import builds from a boring exchange file: the
// files of the boring-log system whose fields the conversion gives a meaning
// to, and nothing else. Layers go to D10A.TXT (and D10B.TXT, as the
// conversion would rebuild it), standard penetration tests to N5.TXT,
// observation notes to N12.TXT, the position to TITL2.TXT, and the main soil
// names the code tables lack to the base folder's G10A.TXT. A file with no
// record is not built.
#include <optional>
#include <string>
#include <vector>

#include "common/code_tables.h"
#include "common/run_report.h"
#include "import/boring_xml.h"
#include "platform/shadow_file_system.h"

namespace mobu {

// Each file's lines; a file that is not built has none.
struct SourceFiles {
  std::optional<std::vector<std::wstring>> d10a, d10b, n5, n12, titl2;
  std::optional<std::vector<std::wstring>> g10a;  // in the base folder
};

struct ImportedSource {
  SourceFiles files;
  // What the import changed or left out, told of the XML file (its name as
  // given) and the line of the element concerned, whose path the text
  // begins with.
  std::vector<Finding> findings;
  BoringTitle title;  // for the report
  PositionTexts position;  // for the report: the file's values as read, and its datum
};

// The built-in code tables are those without any G10A.TXT: the boring's own
// main names are numbered from 1001.
ImportedSource BuildSourceFiles(const BoringFile& file, const SoilCodeTables& built_in,
                                const std::wstring& xml_name);

// Holds the files built as a folder at the path given (no "\" at its end),
// in Shift-JIS, each line ended with CR LF: the folder's, and the G10A.TXT
// of its base folder, where no D12A.TXT shows (the base folder is the folder
// itself for a file at most two folders deep). Nothing below reads as the
// folder's files or the base folder's tables.
void HoldSourceFiles(ShadowFileSystem& fs, const std::wstring& folder, const SourceFiles& files);

}  // namespace mobu
