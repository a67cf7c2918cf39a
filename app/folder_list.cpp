/*
 * Resolves typed paths to folders spelled as on disk, and shows a folder as an owner-drawn tree in
 * a list box. ResolveFolder starts at a root or at a drive's current folder and checks each
 * further name against the disk, handling "." and ".." itself. FolderList::Show rebuilds entries_
 * from the root down to the folder, then adds its visible subfolders sorted ignoring case, and
 * adds one label string per entry. DrawItem and OnNotify read entries_ by list index, so Show
 * fills entries_ and the list box together to keep them the same length and order.
 */
#include "app/folder_list.h"

#include <algorithm>
#include <cwctype>

#include "platform/file_system.h"

namespace mobu {

namespace {

constexpr int kIndent = 10;     // pixels a level
constexpr int kIconWidth = 18;  // folder picture and the gap after it

// TRUE makes the ordinal comparison ignore case, so "ganban" matches "GANBAN" without locale
// rules.
bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  // Avoids a doubled separator after a root such as "D:\".
  return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// The on-disk name of a folder inside another one.
std::optional<std::wstring> FindSubfolder(const std::wstring& folder, const std::wstring& name) {
  // A wildcard would let the search match some other folder, so such a name is never found.
  if (name.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
  std::optional<std::wstring> found;
  for (const DirEntry& entry : NativeFileSystem().FindFiles(Join(folder, name))) {
    if (!entry.attributes.directory) continue;
    // An exact long-name match wins at once; otherwise the first directory found is kept.
    if (SameName(entry.name, name)) return entry.name;
    if (!found) found = entry.name;  // matched by its short name
  }
  return found;
}

std::vector<std::wstring> Subfolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const DirEntry& entry : NativeFileSystem().FindFiles(Join(folder, L"*"))) {
    if (entry.attributes.directory && !entry.attributes.hidden) names.push_back(entry.name);
  }
  // The same case-blind ordinal rule as SameName, so the order does not depend on locale.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

// Where a path starts: "X:\" for an absolute path, the current folder of
// its drive (or of the current drive) otherwise; the rest is what follows.
std::optional<std::wstring> StartFolder(const DriveState& drives, const std::wstring& path,
                                       std::wstring& rest) {
  // Only a leading "X:" counts as a drive; the letter is upper-cased so "d:" and "D:" agree.
  const bool has_drive = path.size() >= 2 && path[1] == L':';
  const wchar_t drive = static_cast<wchar_t>(
      std::towupper(has_drive ? path[0] : drives.CurrentDrive()));
  // A drive character outside A to Z, as in "1:", gives nothing.
  if (drive < L'A' || drive > L'Z') return std::nullopt;
  rest = has_drive ? path.substr(2) : path;
  // "D:\GANBAN" gives "D:\" with rest "\GANBAN"; "D:GANBAN" gives drive D's current folder with
  // rest "GANBAN".
  if (!rest.empty() && (rest[0] == L'\\' || rest[0] == L'/')) return std::wstring{drive, L':', L'\\'};
  return drives.CurrentFolder(drive);
}

// "D:\" and "D:\GANBAN" for the folder that "D:\GANBAN\SUB" lies in, and so on up.
std::vector<std::wstring> FoldersDownTo(const std::wstring& path) {
  // The first three characters are taken as the root, and each further entry joins the next name
  // onto the one before.
  std::vector<std::wstring> folders{path.substr(0, 3)};
  for (const std::wstring& name : PathComponents(path)) folders.push_back(Join(folders.back(), name));
  return folders;
}

std::wstring EntryLabel(const std::wstring& path, int depth) {
  return depth == 0 ? path.substr(0, 3) : FileNamePart(path);
}

// Draws a picture about 15 by 13 pixels with its top-left corner at x,y; an open folder gets a
// paler front over the back. Every brush and pen is deselected before it is deleted.
void DrawFolderPicture(HDC dc, int x, int y, bool open) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 224, 96));
  HBRUSH pale = CreateSolidBrush(RGB(255, 244, 176));
  HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
  HGDIOBJ old_pen = SelectObject(dc, outline);
  HGDIOBJ old_brush = SelectObject(dc, yellow);
  Rectangle(dc, x, y + 1, x + 7, y + 4);     // the tab
  Rectangle(dc, x, y + 3, x + 15, y + 13);   // the back
  if (open) {
    SelectObject(dc, pale);
    const POINT front[] = {{x + 3, y + 6}, {x + 17, y + 6}, {x + 14, y + 12}, {x, y + 12}};
    Polygon(dc, front, 4);
  }
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(outline);
  DeleteObject(pale);
  DeleteObject(yellow);
}

}  // namespace

std::optional<std::wstring> ResolveFolder(const DriveState& drives, const std::wstring& path) {
  try {
    std::wstring rest;
    std::optional<std::wstring> start = StartFolder(drives, path, rest);
    // A start shorter than "X:\" has no root to walk from.
    if (!start || start->size() < 3) return std::nullopt;
    std::wstring root = start->substr(0, 3);
    auto root_attributes = NativeFileSystem().Attributes(root);
    // The root is checked first, so a drive with no medium fails before any search.
    if (!root_attributes || !root_attributes->directory) return std::nullopt;
    // The start's own names are matched again along with rest, so both come out in on-disk
    // spelling. With start "D:\GANBAN" and rest "..\x" the names are GANBAN, "..", x, and the
    // result is "D:\x".
    std::vector<std::wstring> names = PathComponents(*start);
    for (const std::wstring& name : PathComponents(rest)) names.push_back(name);
    std::wstring folder = root;
    std::vector<std::wstring> levels;
    for (const std::wstring& name : names) {
      if (name == L".") continue;
      if (name == L"..") {
        // ".." at the root stays at the root instead of failing.
        if (!levels.empty()) levels.pop_back();
        continue;
      }
      std::wstring parent = levels.empty() ? root : levels.back();
      std::optional<std::wstring> actual = FindSubfolder(parent, name);
      // One name with no matching folder fails the whole path.
      if (!actual) return std::nullopt;
      levels.push_back(Join(parent, *actual));
    }
    return levels.empty() ? root : levels.back();
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void FolderList::Attach(HWND listbox, const DriveState& drives, std::function<void()> on_change) {
  listbox_ = listbox;
  drives_ = &drives;
  on_change_ = std::move(on_change);
  std::wstring current;
  try {
    // A FileError leaves current empty; ResolveFolder is still tried, and if it fails the list
    // stays empty with path_ empty.
    current = drives.CurrentFolder(drives.CurrentDrive());
  } catch (const FileError&) {
  }
  if (auto folder = ResolveFolder(drives, current)) Show(*folder);
}

bool FolderList::SetPath(const std::wstring& path) {
  std::optional<std::wstring> folder = ResolveFolder(*drives_, path);
  if (!folder) return false;
  // Both sides are resolved spellings, so "d:\ganban\." for the shown "D:\GANBAN" returns true
  // with no redraw and no change event.
  if (*folder == path_) return true;
  Show(*folder);
  // The event comes after Show, so the handler reads the new Path().
  if (on_change_) on_change_();
  return true;
}

void FolderList::Show(const std::wstring& path) {
  path_ = path;
  entries_.clear();
  const std::vector<std::wstring> down = FoldersDownTo(path);
  for (const std::wstring& folder : down) {
    // Each chain entry's depth is its position, the root being 0, and each is drawn open.
    entries_.push_back({folder, static_cast<int>(entries_.size()), true});
  }
  // current is the index of the folder shown, the last chain entry; its subfolders go one level
  // deeper.
  const int current = static_cast<int>(entries_.size()) - 1;
  std::vector<std::wstring> subfolders;
  try {
    subfolders = Subfolders(path);
  } catch (const FileError&) {
  }
  for (const std::wstring& name : subfolders) entries_.push_back({Join(path, name), current + 1, false});

  // Repainting is off while the strings are replaced and is turned back on before the invalidate.
  SendMessageW(listbox_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(listbox_, LB_RESETCONTENT, 0, 0);
  for (const Entry& entry : entries_) {
    const std::wstring label = EntryLabel(entry.path, entry.depth);
    SendMessageW(listbox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
  }
  SendMessageW(listbox_, LB_SETCURSEL, current, 0);
  // Keeps up to two parents visible above the selection: current 5 puts entry 3 at the top.
  SendMessageW(listbox_, LB_SETTOPINDEX, std::max(0, current - 2), 0);
  SendMessageW(listbox_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(listbox_, nullptr, TRUE);
}

void FolderList::OnNotify(int code) {
  if (code != LBN_DBLCLK) return;
  const auto index = SendMessageW(listbox_, LB_GETCURSEL, 0, 0);
  // LB_ERR (-1) when nothing is selected, or an index past entries_, is ignored.
  if (index < 0 || index >= static_cast<LRESULT>(entries_.size())) return;
  // A copy, because SetPath rebuilds entries_ while it runs.
  const std::wstring target = entries_[static_cast<size_t>(index)].path;
  if (!SetPath(target)) Show(path_);  // gone meanwhile: show what is there now
}

void FolderList::FitItemHeight() {
  HDC dc = GetDC(listbox_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(listbox_, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(listbox_, dc);
  // Two pixels over the font's height, never under 16, so the 14-pixel picture fits: height 13
  // gives 16, height 18 gives 20.
  const int height = std::max<int>(metrics.tmHeight + 2, 16);
  SendMessageW(listbox_, LB_SETITEMHEIGHT, 0, height);
}

void FolderList::DrawItem(const DRAWITEMSTRUCT& item) const {
  // itemID is -1 when an empty list draws only its focus; the bounds check keeps entries_ from
  // being read past its end.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) return;
  const Entry& entry = entries_[item.itemID];
  const bool selected = item.itemState & ODS_SELECTED;
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Ten pixels a level: depth 2 puts the picture at left plus 22.
  const int x = item.rcItem.left + 2 + entry.depth * kIndent;
  const int height = item.rcItem.bottom - item.rcItem.top;
  // Centres the 14-pixel picture: an item 18 high puts it 2 pixels down.
  DrawFolderPicture(dc, x, item.rcItem.top + (height - 14) / 2, entry.open);
  RECT text = item.rcItem;
  text.left = x + kIconWidth + 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring label = EntryLabel(entry.path, entry.depth);
  // DT_NOPREFIX shows "&" in a folder name as it is; a name too long ends in an ellipsis.
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace mobu
