/*
 * Subclasses a path box so that WM_DROPFILES is handled there. The first dropped path is read and
 * turned by DroppedPath into a folder path, or kept as an exchange file's path. It is then set as
 * the box's text with the caret at its end. The DropTakes value travels as the subclass's
 * reference data, and the subclass removes itself when the box is destroyed.
 */
#include "app/drop_target.h"

#include <commctrl.h>
#include <shellapi.h>

#include "import/imported_run.h"

namespace mobu {
namespace {

constexpr UINT_PTR kDropSubclass = 1;

std::wstring FirstDropped(HDROP drop) {
  // With a null buffer DragQueryFileW gives the length without the terminator, so one is added for
  // room; the resize below cuts the string back to the characters copied.
  std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
  path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  return path;
}

LRESULT CALLBACK DropProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR takes) {
  if (message == WM_DROPFILES) {
    auto drop = reinterpret_cast<HDROP>(wparam);
    const std::wstring path = FirstDropped(drop);
    // Only the first item of a drop is used, and the drop handle is released before it is tested.
    DragFinish(drop);
    if (!path.empty()) {
      const DWORD attributes = GetFileAttributesW(path.c_str());
      const bool is_folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
      SetWindowTextW(hwnd, DroppedPath(path, is_folder, static_cast<DropTakes>(takes)).c_str());
      SendMessageW(hwnd, EM_SETSEL, GetWindowTextLengthW(hwnd), GetWindowTextLengthW(hwnd));
    }
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, DropProc, kDropSubclass);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

void AcceptDrops(HWND text_box, DropTakes takes) {
  SetWindowSubclass(text_box, DropProc, kDropSubclass, static_cast<DWORD_PTR>(takes));
  DragAcceptFiles(text_box, TRUE);
}

std::wstring DroppedPath(const std::wstring& path, bool is_folder, DropTakes takes) {
  if (!is_folder && takes == DropTakes::kFoldersAndExchangeFiles && IsXmlFileName(path)) return path;
  std::wstring folder = path;
  if (!is_folder) {
    const std::size_t separator = folder.find_last_of(L'\\');
    // A path with no "\" leaves an empty string.
    folder.erase(separator == std::wstring::npos ? 0 : separator + 1);
  }
  // "D:\" stays a root; "D:\DATA\" becomes "D:\DATA".
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace mobu
