#include "app/drive_list.h"

#include <cwctype>

#include "platform/file_system.h"

namespace mobu {

namespace {

std::wstring EntryText(wchar_t drive) {
  std::wstring text{static_cast<wchar_t>(std::towlower(drive)), L':'};
  std::wstring label;
  try {
    label = Fs().VolumeLabel(drive);
  } catch (const FileError&) {
    // A drive that is not ready has no label to show.
  }
  if (!label.empty()) text += L" [" + label + L"]";
  return text;
}

}  // namespace

void DriveList::Attach(HWND combo, std::function<void()> on_change) {
  combo_ = combo;
  on_change_ = std::move(on_change);
  Fill();
}

void DriveList::Fill() {
  SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
  const wchar_t current = static_cast<wchar_t>(std::towupper(Fs().CurrentDrive()));
  int current_index = -1;
  for (wchar_t drive : Fs().Drives()) {
    const std::wstring text = EntryText(drive);
    auto index = static_cast<int>(
        SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (static_cast<wchar_t>(std::towupper(drive)) == current) current_index = index;
  }
  if (current_index < 0 && SendMessageW(combo_, CB_GETCOUNT, 0, 0) > 0) current_index = 0;
  SendMessageW(combo_, CB_SETCURSEL, current_index, 0);
  shown_ = current_index;
}

std::wstring DriveList::Drive() const {
  const int index = ListIndex();
  if (index < 0) return std::wstring();
  const auto length = SendMessageW(combo_, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));
  return text;
}

int DriveList::ListIndex() const {
  return static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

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
      break;
    case CBN_SELENDOK:
      CommitSelection();
      break;
    case CBN_SELENDCANCEL:
      SendMessageW(combo_, CB_SETCURSEL, shown_, 0);
      break;
  }
}

void DriveList::CommitSelection() {
  const int index = ListIndex();
  if (index < 0 || index == shown_) return;
  shown_ = index;
  if (on_change_) on_change_();
}

void DriveList::FitHeight(int pixels) {
  RECT rect;
  GetWindowRect(combo_, &rect);
  const int difference = pixels - (rect.bottom - rect.top);
  const auto item_height = SendMessageW(combo_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  if (difference != 0 && item_height + difference > 0) {
    SendMessageW(combo_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item_height + difference);
  }
}

}  // namespace mobu
