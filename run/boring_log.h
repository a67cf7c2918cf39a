#pragma once
// The data of the boring log picture, read from the files a completed run
// wrote in its destination folder.
#include <string>

#include "common/run_report.h"
#include "platform/file_system.h"

namespace mobu {

// The soil column of X1.txt (each layer down to its depth), the converted
// N-values of X5.txt at their depths, and lines 1 and 2 of titl01.txt (the
// work's title, the boring's name); a file the run did not write gives
// nothing.
BoringLog ReadBoringLog(FileSystem& fs, const std::wstring& destination_folder);

// The picture's data for the report of a completed run, read through the
// file system the run wrote on. A file that cannot be read back now leaves
// the report without the picture: the run itself completed.
void AddBoringLog(FileSystem& fs, RunReport& report);

}  // namespace mobu
