#pragma once
// The folder list: the folders from a drive's root down to the folder shown,
// each open and indented one step further, then the subfolders of the folder
// shown, closed, one step further in. A double-click opens the folder under
// the pointer. The change event comes whenever the folder shown becomes
// another one, whether the user opened it or the program set it.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/drive_state.h"

namespace mobu {

// The folder a path names, spelled as on disk ("D:\GANBAN", "D:\"): "X:"
// names the current folder of drive X, a path without a drive starts at the
// current folder. Nothing when no such folder can be reached.
std::optional<std::wstring> ResolveFolder(const DriveState& drives, const std::wstring& path);

class FolderList {
 public:
  // Takes over an owner-drawn list box (with strings) and shows the current
  // folder of the drive state's current drive. No change event for that
  // first showing.
  void Attach(HWND listbox, const DriveState& drives, std::function<void()> on_change);

  // The folder shown ("D:\GANBAN"; a root is "D:\").
  const std::wstring& Path() const { return path_; }
  // Shows another folder (see ResolveFolder). False, the list unchanged and
  // no change event, when the folder cannot be shown.
  bool SetPath(const std::wstring& path);

  // An LBN_ notification from the list box.
  void OnNotify(int code);
  void DrawItem(const DRAWITEMSTRUCT& item) const;
  // Fits the entries to the list box's font.
  void FitItemHeight();

 private:
  struct Entry {
    std::wstring path;
    int depth;
    bool open;
  };
  void Show(const std::wstring& path);

  HWND listbox_ = nullptr;
  const DriveState* drives_ = nullptr;
  std::function<void()> on_change_;
  std::wstring path_;
  std::vector<Entry> entries_;
};

}  // namespace mobu
