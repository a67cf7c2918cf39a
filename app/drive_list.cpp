/*
 * Runs an owner-drawn combo box of drives. Attach stores the combo, the drive source and a change
 * callback, then fills the list. A choice reaches the callback only through CommitSelection, and
 * only when it differs from shown_, the index last committed. DrawItem paints each entry with a
 * small drive picture, and FitHeight makes the closed box exactly the height asked for.
 */
#include "app/drive_list.h"

#include <algorithm>
#include <cwctype>

#include "platform/file_error.h"

namespace mobu {

namespace {

// Lower-cases the letter and appends the volume label when there is one. For example, drive 'C'
// labelled DATA gives "c: [DATA]".
std::wstring EntryText(const DriveState& drives, wchar_t drive) {
  std::wstring text{static_cast<wchar_t>(std::towlower(drive)), L':'};
  std::wstring label;
  try {
    label = drives.VolumeLabel(drive);
  } catch (const FileError&) {
    // A drive that is not ready has no label to show.
  }
  if (!label.empty()) text += L" [" + label + L"]";
  return text;
}

// Draws a 16 by 8 pixel grey box with a green light. The pen and brushes are deselected before
// they are deleted.
void DrawDrivePicture(HDC dc, int x, int y) {
  HBRUSH body = CreateSolidBrush(RGB(176, 176, 176));
  HBRUSH light = CreateSolidBrush(RGB(0, 192, 0));
  HPEN outline = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
  HGDIOBJ old_pen = SelectObject(dc, outline);
  HGDIOBJ old_brush = SelectObject(dc, body);
  Rectangle(dc, x, y + 3, x + 16, y + 11);
  SelectObject(dc, light);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, x + 11, y + 7, x + 15, y + 10);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(outline);
  DeleteObject(light);
  DeleteObject(body);
}

}  // namespace

// drives is kept by pointer and must outlive this list. Filling here does not call on_change.
void DriveList::Attach(HWND combo, const DriveState& drives, std::function<void()> on_change) {
  combo_ = combo;
  drives_ = &drives;
  on_change_ = std::move(on_change);
  Fill();
}

// Letters are compared upper-cased. If the current drive is not listed, the first entry is
// selected. An empty list selects -1, so shown_ becomes -1.
void DriveList::Fill() {
  SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
  const wchar_t current = static_cast<wchar_t>(std::towupper(drives_->CurrentDrive()));
  int current_index = -1;
  for (wchar_t drive : drives_->Drives()) {
    const std::wstring text = EntryText(*drives_, drive);
    auto index = static_cast<int>(
        SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (static_cast<wchar_t>(std::towupper(drive)) == current) current_index = index;
  }
  if (current_index < 0 && SendMessageW(combo_, CB_GETCOUNT, 0, 0) > 0) current_index = 0;
  SendMessageW(combo_, CB_SETCURSEL, current_index, 0);
  shown_ = current_index;
}

// Returns the whole entry text, label included, such as "c: [DATA]", or an empty string when
// nothing is selected.
std::wstring DriveList::Drive() const {
  const int index = ListIndex();
  if (index < 0) return std::wstring();
  const auto length = SendMessageW(combo_, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return std::wstring();
  // One extra character for the terminator CB_GETLBTEXT writes. The string is then trimmed to the
  // text.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));
  return text;
}

int DriveList::ListIndex() const {
  return static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

// Commits at once, so on_change runs when the index differs from the one shown.
void DriveList::SetListIndex(int index) {
  SendMessageW(combo_, CB_SETCURSEL, index, 0);
  CommitSelection();
}

void DriveList::OnNotify(int code) {
  switch (code) {
    case CBN_SELCHANGE:
      // While the list is open the selection follows the pointer and the
      // arrow keys; the drive changes only when the list closes on it.
      if (!SendMessageW(combo_, CB_GETDROPPEDSTATE, 0, 0)) CommitSelection();
      // A change from the closed box, such as the arrow keys or the wheel, commits at once.
      break;
    case CBN_SELENDOK:
      CommitSelection();
      break;
    case CBN_SELENDCANCEL:
      // Cancelling the open list puts back the last committed drive.
      SendMessageW(combo_, CB_SETCURSEL, shown_, 0);
      break;
  }
}

void DriveList::CommitSelection() {
  const int index = ListIndex();
  // Repeating the current choice, or selecting nothing, does not call on_change.
  if (index < 0 || index == shown_) return;
  shown_ = index;
  if (on_change_) on_change_();
}

void DriveList::DrawItem(const DRAWITEMSTRUCT& item) const {
  // An empty combo asks to draw item -1, and nothing is drawn for it.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const auto length = SendMessageW(combo_, CB_GETLBTEXTLEN, item.itemID, 0);
  if (length == CB_ERR) return;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo_, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));

  const bool selected = item.itemState & ODS_SELECTED;
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int height = item.rcItem.bottom - item.rcItem.top;
  // The 14-pixel picture is centred vertically. For example, a row 20 pixels high places it 3
  // pixels down, and the text starts 22 pixels in.
  DrawDrivePicture(dc, item.rcItem.left + 2, item.rcItem.top + (height - 14) / 2);
  RECT text_rect = item.rcItem;
  text_rect.left += 22;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    DrawFocusRect(dc, &item.rcItem);
  }
}

// First sets the item height from the font, at least 16 pixels. Then up to four rounds ask for a
// selection field height, measure the closed box, and correct by the difference until it equals
// `pixels`. A correction that would make the request zero or less ends the rounds.
void DriveList::FitHeight(int pixels) {
  HDC dc = GetDC(combo_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo_, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(combo_, dc);
  SendMessageW(combo_, CB_SETITEMHEIGHT, 0, std::max<LONG>(metrics.tmHeight + 2, 16));

  // The closed height follows the height asked for the selection field, by
  // an offset that differs between systems: ask, measure, correct.
  RECT created;
  GetClientRect(combo_, &created);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  GetComboBoxInfo(combo_, &info);
  RECT list{};
  // The open list's height is saved before any change, so every resize can keep it.
  if (info.hwndList) GetWindowRect(info.hwndList, &list);
  auto request = SendMessageW(combo_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 4; ++attempt) {
    RECT closed;
    GetWindowRect(combo_, &closed);
    const int difference = pixels - (closed.bottom - closed.top);
    if (difference == 0 || request + difference <= 0) return;
    request += difference;
    SendMessageW(combo_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
    // Keeps the open list as high as it was.
    SetWindowPos(combo_, nullptr, 0, 0, created.right, pixels + (list.bottom - list.top),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace mobu
