#pragma once
// Folders dragged from Explorer onto a path box: the box takes the folder's
// path as if it had been typed; a file dropped gives its folder.
#include <windows.h>

#include <string>

namespace mobu {

void AcceptDroppedFolders(HWND text_box);

// The path a dropped item puts into a path box: a folder's own path, a
// file's folder; no "\" at the end but at a drive's root.
std::wstring DroppedFolder(const std::wstring& path, bool is_folder);

}  // namespace mobu
