#pragma once
// Items dragged from Explorer onto a path box: the box takes a path as if it
// had been typed. A folder gives its own path and a file its folder, but a
// box that takes boring exchange files (Text2) takes such a file's own path.
#include <windows.h>

#include <string>

namespace mobu {

enum class DropTakes { kFolders, kFoldersAndExchangeFiles };

void AcceptDrops(HWND text_box, DropTakes takes);

// The path a dropped item puts into a path box; no "\" at the end but at a
// drive's root.
std::wstring DroppedPath(const std::wstring& path, bool is_folder, DropTakes takes);

}  // namespace mobu
