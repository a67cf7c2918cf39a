#pragma once
// The controls of the main window and of the batch window, each as one
// table: kind, container, caption, position and size in twips, tab index.
// A window is built from its table, row by row, so the table reads like the
// layout it makes.
#include <windows.h>

#include <functional>
#include <span>
#include <string>

namespace mobu {

enum class ControlKind {
  kPictureBox,  // the grey background panel that holds everything else
  kLabel,
  kTextBox,
  kFrame,
  kFolderList,
  kDriveList,
  kPushButton,
  kProgressBar,
  kListView,  // report style: columns of text, one row for each item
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

// The batch window's client area, in twips, and its controls.
inline constexpr int kBatchClientWidth = 9975;
inline constexpr int kBatchClientHeight = 7155;
std::span<const ControlSpec> BatchWindowControls();

// The window class of the grey panel that holds the main window's controls.
inline constexpr wchar_t kPanelClass[] = L"MobuPanel";
// The grey of the windows' backgrounds.
inline constexpr COLORREF kGrey = RGB(192, 192, 192);

// What a window answers when a label or button asks for its background:
// the windows' grey, under the text too.
LRESULT GreyBackground(HDC dc, HBRUSH grey);

// Makes one control of a table inside its container, in the font given.
HWND MakeControl(const ControlSpec& spec, HWND container, HFONT font, HINSTANCE instance);

// Puts the controls of a table into the order the keyboard visits them: by
// tab index, labels below everything else (they are drawn on the background
// and never take the focus; one that reaches under a text box must not
// cover it).
void StackByTabIndex(std::span<const ControlSpec> specs, const std::function<HWND(int id)>& control);

// "System", 13.5 points, Japanese character set; where that face cannot show
// every character of `texts`, a Japanese face of the same size.
HFONT CreateControlFont(const std::wstring& texts);

// The display's resolution, dots per inch across and down.
int DotsPerInchX();
int DotsPerInchY();

// Twips to pixels at the display's resolution (1440 twips an inch).
int TwipsToPixels(int twips, int dots_per_inch);

}  // namespace mobu
