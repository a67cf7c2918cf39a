/*
 * Checks a folder path step by step and edits it in place as it goes, so a failed check leaves the
 * path as far as the steps reached. Only a path without a drive colon gets a message. A path with
 * wildcards, a drive that is not ready, or a doubled "\" fails silently.
 */
#include "common/path_check.h"

#include "common/byte_cuts.h"
#include "common/listing.h"
#include "common/messages.h"
#include "common/strings.h"
#include "platform/file_system.h"

namespace mobu {
namespace {

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsReadyDrive(FileSystem& fs, wchar_t letter) {
  const bool is_letter = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
  return is_letter && fs.DriveReady(letter);
}

}  // namespace

bool CheckFolderPath(FileSystem& fs, std::wstring& path, Prompter& prompter) {
  path = TrimBlanks(path);
  // The second character must be the colon of a drive letter such as "C:".
  if (MidBytes(path, 2, 1) != L":") {
    prompter.Ask({kDriveNameMessage, kApplicationTitle, MessageButtons::kOk,
                  MessageIcon::kInformation});
    return false;
  }
  if (path.find_first_of(L"*?") != std::wstring::npos) return false;
  // "C:data" becomes "C:\data"; a bare "C:" is left alone here and becomes "C:\" at the end step.
  if (path.size() > 2 && path[2] != L'\\') path.insert(2, L"\\");
  if (!IsReadyDrive(fs, path[0])) return false;
  if (!EndsWith(path, L"\\")) path += L'\\';
  // The drive root "C:\" is accepted before the doubled "\" test.
  if (path.size() == 3 && EndsWith(path, L":\\")) return true;
  // After a "\" is added at the end, a path such as "C:\a\\b" would hold an empty component, which
  // is refused.
  return path.find(L"\\\\") == std::wstring::npos;
}

std::wstring SourceBaseFolder(const std::wstring& source_folder) {
  std::wstring folder;
  // Components 1 to 4 of the path, each followed by "\".
  for (std::size_t k = 1; k <= 4; ++k) folder += PathComponent(source_folder, k) + L"\\";
  return folder;
}

}  // namespace mobu
