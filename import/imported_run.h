#pragma once
// A boring exchange file converted as the Execute run converts a boring
// folder: the import builds the boring's source folder in memory, standing
// where the file is (so that every message naming the folder names the
// file), and the unchanged run converts it. Nothing is ever written beside
// the file, and no file on disk is read as the built folder's or its base
// folder's.
#include <string>
#include <string_view>

#include "run/execute_run.h"

namespace mobu {

// Whether a file's name is that of a boring exchange file: it ends in ".xml"
// in any letter case.
bool IsXmlFileName(std::wstring_view name);

// Whether a source text names a boring exchange file: its name is one, and
// no folder has that name.
bool IsBoringXml(FileSystem& fs, const std::wstring& source);

// What Execute does with a source text that names a boring exchange file.
// The file must be there and readable, else the source box's bad path is
// refused as for a folder; a file that is not well-formed, not a boring or
// of a version the import does not read is refused, naming what is wrong.
// The report's source is the file, its title the file's title values that
// the target files cannot hold, and what the import changed or left out
// comes first among its findings.
RunResult RunImportedConversion(FileSystem& fs, const StartupSettings& settings,
                                const RunRequest& request, Prompter& prompter,
                                RunReport* report = nullptr, BatchShare share = {});

// A boring exchange file imported, or a boring folder converted, by what the
// source text names.
RunResult ConvertBoring(FileSystem& fs, const StartupSettings& settings, const RunRequest& request,
                        Prompter& prompter, RunReport* report = nullptr, BatchShare share = {});

}  // namespace mobu
