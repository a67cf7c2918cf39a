#pragma once
// Filling the soil description code tables of a run: the built-in
// vocabularies with what the boring's base folder adds, and the numbers of
// names kept in the PATDAT folder.
#include <string>
#include <vector>

#include "common/code_tables.h"
#include "platform/file_system.h"

namespace mobu {

// The soil name, quality and admixture tables as they are without a base
// folder, and no D12A names.
SoilCodeTables BuiltInSoilCodeTables();

// The soil name, quality, admixture and D12A tables: the built-ins, then
// G10A.TXT and D12A.TXT of the base folder (ending with "\"). The base folder
// belongs to the source side: a missing file is no data and nothing is made
// there. A record cut short throws FileError.
SoilCodeTables LoadSoilCodeTables(FileSystem& fs, const std::wstring& base_folder);

// KonnyuTable, from KONNYU.TXT of the PATDAT folder (ending with "\"). Throws
// FileError kMissing when the table is not there.
std::vector<KonnyuEntry> LoadKonnyuTable(FileSystem& fs, const std::wstring& patdat_folder);

}  // namespace mobu
