#pragma once
// The drive list: an owner-drawn drop-down list of every drive as its letter and colon,
// with the volume label in brackets where there is one ("d: [DATA]"). The
// change event comes when the drive shown becomes another one, whether the
// user picked it or the program set it.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/drive_state.h"

namespace mobu {

class DriveList {
 public:
  // Takes over a combo box (drop-down list with strings) and lists the
  // drives of the window's drive state, its current drive shown. No change
  // event for that first showing.
  void Attach(HWND combo, const DriveState& drives, std::function<void()> on_change);

  // The text of the entry shown: its first two characters are the drive
  // letter and the colon.
  std::wstring Drive() const;
  int ListIndex() const;
  // Shows another entry; the change event comes when it differs from the one
  // shown before.
  void SetListIndex(int index);

  // A CBN_ notification from the combo box.
  void OnNotify(int code);
  // Makes the closed combo box this many pixels high, and the entries of
  // the open list fit the font.
  void FitHeight(int pixels);
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  void Fill();
  void CommitSelection();

  HWND combo_ = nullptr;
  const DriveState* drives_ = nullptr;
  std::function<void()> on_change_;
  int shown_ = -1;  // the entry whose change event last came
};

}  // namespace mobu
