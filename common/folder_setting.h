#pragma once
#include <optional>
#include <string>

#include "common/conversion_run.h"
#include "platform/file_system.h"

namespace mobu {

// The folder named on line 2 of a settings file in the Windows system
// directory (its first field, blanks at both ends removed); empty text when
// the file is missing, empty or has no second line. Never creates the file.
// A file that exists but cannot be read throws FileError.
std::wstring ReadFolderSetting(FileSystem& fs, const std::wstring& file_name);

// The folder of the layer tables that Patdat.ini names, for the builder of
// the output. When it names none, the output is not written: the run tells
// why, and nothing is returned.
std::optional<std::wstring> ReadLayerTableFolder(ConversionRun& run, const std::wstring& output);

// The PATDAT folder as the start-up reads it from Patdat32.ini, or, when
// there is none, the message that ends the start-up: that no folder is set,
// or that the file cannot be read (naming it).
struct PatdatSetting {
  std::wstring folder;
  std::wstring message;  // only when folder is empty
};
PatdatSetting ReadPatdatStartup(FileSystem& fs);

}  // namespace mobu
