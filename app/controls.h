#pragma once
// The controls of the main window as one table: kind, container, caption,
// position and size in twips, tab index. The window is built from it, row
// by row, so the table reads like the layout it makes.
#include <span>

namespace mobu {

enum class ControlKind {
  kPictureBox,  // the grey background panel that holds everything else
  kLabel,
  kTextBox,
  kFrame,
  kFolderList,
  kDriveList,
  kPushButton,
};

struct ControlSpec {
  int id;         // IDC_ constant of app/resource.h
  int container;  // id of the control that holds it; 0 for the window
  ControlKind kind;
  const wchar_t* caption;
  int left, top, width, height;  // twips, relative to the container
  int tab_index;
};

// Width and height of the window's client area, in twips.
inline constexpr int kFormClientWidth = 9090;
inline constexpr int kFormClientHeight = 6495;

std::span<const ControlSpec> MainWindowControls();

// Twips to pixels at the display's resolution (1440 twips an inch).
int TwipsToPixels(int twips, int dots_per_inch);

}  // namespace mobu
