/*
 * Holds the two control tables and builds windows from them. ClassFor maps each control kind to a
 * window class and styles, and MakeControl creates one row in pixels converted from twips.
 * StackByTabIndex then sets the z-order that dialog keyboard navigation follows. CreateControlFont
 * tries Japanese faces in turn until one can show all of the given texts.
 */
#include "app/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "app/resource.h"
#include "common/messages.h"

namespace mobu {

namespace {

using enum ControlKind;

// clang-format off
const ControlSpec kControls[] = {
  // id            container     kind         caption                         left   top  width height tab
  {IDC_PICTURE1, 0,            kPictureBox, L"",                                 0,    0, 9075, 6495,  0},
  {IDC_LABEL2,   IDC_PICTURE1, kLabel,      kSourceFolderLabel.c_str(),        240,  300, 2235,  315, 11},
  {IDC_TEXT2,    IDC_PICTURE1, kTextBox,    L"",                              2400,  240, 6255,  405, 12},
  {IDC_LABEL1,   IDC_PICTURE1, kLabel,      kDestinationFolderLabel.c_str(),   240,  900, 2235,  315, 10},
  {IDC_TEXT1,    IDC_PICTURE1, kTextBox,    L"",                              2400,  840, 6255,  405,  9},
  {IDC_FRAME2,   IDC_PICTURE1, kFrame,      kSourceFolderFrame.c_str(),       1230, 1620, 3135, 2895,  4},
  {IDC_DIR2,     IDC_FRAME2,   kFolderList, L"",                               240,  420, 2595, 1530,  5},
  {IDC_DRIVE2,   IDC_FRAME2,   kDriveList,  L"",                               240, 2220, 2595,  390,  6},
  {IDC_FRAME1,   IDC_PICTURE1, kFrame,      kDestinationFolderFrame.c_str(),  4980, 1620, 2895, 2895,  1},
  {IDC_DIR1,     IDC_FRAME1,   kFolderList, L"",                               240,  420, 2415, 1530,  2},
  {IDC_DRIVE1,   IDC_FRAME1,   kDriveList,  L"",                               240, 2220, 2415,  390,  3},
  {IDC_COMMAND1, IDC_PICTURE1, kPushButton, kExecuteButton.c_str(),           2520, 5580, 1935,  555,  7},
  {IDC_COMMAND2, IDC_PICTURE1, kPushButton, kExitButton.c_str(),              5160, 5580, 2055,  555,  8},
  {IDC_FRAME3,   IDC_PICTURE1, kFrame,      kMessageFrame.c_str(),             240, 4740, 8475,  675, 13},
  {IDC_LABEL3,   IDC_FRAME3,   kLabel,      L"",                               180,  240, 8175,  315, 14},
};

// The batch window, on the window's own grey background.
const ControlSpec kBatchControls[] = {
  // id                  container kind         caption                          left   top  width height tab
  {IDC_SOURCE_LABEL,      0, kLabel,       kSourceRootLabel.c_str(),          240,  300, 2235,  315, 11},
  {IDC_SOURCE_ROOT,       0, kTextBox,     L"",                              2400,  240, 5895,  405,  1},
  {IDC_SOURCE_BROWSE,     0, kPushButton,  kBrowseButton.c_str(),            8415,  225, 1320,  435,  2},
  {IDC_DESTINATION_LABEL, 0, kLabel,       kDestinationRootLabel.c_str(),     240,  900, 2235,  315, 12},
  {IDC_DESTINATION_ROOT,  0, kTextBox,     L"",                              2400,  840, 5895,  405,  3},
  {IDC_DESTINATION_BROWSE,0, kPushButton,  kBrowseButton.c_str(),            8415,  825, 1320,  435,  4},
  {IDC_BATCH_PROGRESS,    0, kProgressBar, L"",                               240, 1500, 9495,  300, 13},
  {IDC_BATCH_LIST,        0, kListView,    L"",                               240, 1920, 9495, 3705,  5},
  {IDC_BATCH_SUMMARY,     0, kLabel,       L"",                               240, 5715, 9495,  630, 14},
  {IDC_BATCH_RUN,         0, kPushButton,  kRunButton.c_str(),                240, 6450, 1935,  555,  6},
  {IDC_BATCH_STOP,        0, kPushButton,  kStopButton.c_str(),              2415, 6450, 1935,  555,  7},
  {IDC_BATCH_OPEN_REPORT, 0, kPushButton,  kOpenReportButton.c_str(),        5160, 6450, 2415,  555,  8},
  {IDC_BATCH_CLOSE,       0, kPushButton,  kCloseButton.c_str(),             7800, 6450, 1935,  555,  9},
};
// clang-format on

struct ControlClass {
  // Window class given to CreateWindowExW.
  const wchar_t* name;
  // Styles added to the WS_CHILD, WS_VISIBLE and WS_CLIPSIBLINGS that MakeControl always sets.
  DWORD style;
  DWORD ex_style;
};

// Kinds outside the enum fall back to a plain static control.
ControlClass ClassFor(ControlKind kind) {
  switch (kind) {
    case kPictureBox:
      // WS_EX_CONTROLPARENT on the panel and the frames lets IsDialogMessageW tab into the
      // controls they hold.
      return {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE};
    case kLabel:
      return {L"Static", SS_LEFT | SS_NOPREFIX, 0};
    case kTextBox:
      return {L"Edit", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case kFrame:
      return {L"Button", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case kFolderList:
      // Owner-drawn yet keeping strings, so item text can still be read back. LBS_NOINTEGRALHEIGHT
      // keeps the exact height from the table.
      return {L"ListBox",
              WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                  LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE};
    case kDriveList:
      return {L"ComboBox",
              WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0};
    case kPushButton:
      return {L"Button", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case kProgressBar:
      return {PROGRESS_CLASSW, 0, 0};
    case kListView:
      return {WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_NOSORTHEADER,
              WS_EX_CLIENTEDGE};
  }
  return {L"Static", 0, 0};
}

// Whether the font has a glyph for every character of the texts.
bool ShowsAll(HFONT font, const std::wstring& texts) {
  // Measures on a screen DC with the font selected. The old object is restored before the DC is
  // released.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  // Only a font that actually came out in the Shift JIS character set can pass. A substituted face
  // in another set fails at once.
  bool shows = GetTextCharset(dc) == SHIFTJIS_CHARSET;
  if (shows) {
    std::vector<WORD> glyphs(texts.size());
    const DWORD result = GetGlyphIndicesW(dc, texts.c_str(), static_cast<int>(texts.size()),
                                          glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // A bitmap font reports no glyph indices; its character set decides.
    if (result != GDI_ERROR) {
      // GGI_MARK_NONEXISTING_GLYPHS writes 0xFFFF for each missing character, so a single missing
      // character fails the face.
      shows = std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
    }
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return shows;
}

// Reads the screen's resolution, the same for every window.
int DotsPerInch(int axis) {
  HDC screen = GetDC(nullptr);
  const int dots = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return dots;
}

}  // namespace

std::span<const ControlSpec> MainWindowControls() { return kControls; }
std::span<const ControlSpec> BatchWindowControls() { return kBatchControls; }

// MulDiv rounds to the nearest pixel. For example, 405 twips at 96 dpi is 27 pixels, and 1440
// twips at 96 dpi is 96.
int TwipsToPixels(int twips, int dots_per_inch) { return MulDiv(twips, dots_per_inch, 1440); }

int DotsPerInchX() { return DotsPerInch(LOGPIXELSX); }
int DotsPerInchY() { return DotsPerInch(LOGPIXELSY); }

// The background colour makes the text cells grey, and the returned brush paints the rest. The
// caller keeps ownership of the brush.
LRESULT GreyBackground(HDC dc, HBRUSH grey) {
  SetBkColor(dc, kGrey);
  return reinterpret_cast<LRESULT>(grey);
}

HWND MakeControl(const ControlSpec& spec, HWND container, HFONT font, HINSTANCE instance) {
  const ControlClass control_class = ClassFor(spec.kind);
  const int dpi_x = DotsPerInchX(), dpi_y = DotsPerInchY();
  const int height = TwipsToPixels(spec.height, dpi_y);
  // A drop-down list is created with the height of its open list; its
  // closed height is fitted afterwards.
  const int create_height = spec.kind == kDriveList ? height * 8 : height;
  HWND control = CreateWindowExW(
      control_class.ex_style, control_class.name, spec.caption,
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | control_class.style, TwipsToPixels(spec.left, dpi_x),
      TwipsToPixels(spec.top, dpi_y), TwipsToPixels(spec.width, dpi_x), create_height, container,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
  // FALSE skips a redraw, because the control is only just created.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void StackByTabIndex(std::span<const ControlSpec> specs, const std::function<HWND(int id)>& control) {
  std::vector<ControlSpec> order(specs.begin(), specs.end());
  std::stable_sort(order.begin(), order.end(), [](const ControlSpec& a, const ControlSpec& b) {
    const bool a_label = a.kind == kLabel, b_label = b.kind == kLabel;
    // Non-labels come before labels, and each group is ordered by tab index. The stable sort keeps
    // table order for equal indexes.
    return a_label != b_label ? b_label : a.tab_index < b.tab_index;
  });
  for (const ControlSpec& spec : order) {
    // Each control is sent to the bottom in turn, so the first in sorted order ends on top. Dialog
    // tab order follows the z-order from the top down.
    SetWindowPos(control(spec.id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HFONT CreateControlFont(const std::wstring& texts) {
  LOGFONTW spec{};
  // 135/720 of an inch is 13.5 points. At 96 dpi that gives -18, and the negative value asks for
  // character height rather than cell height.
  spec.lfHeight = -MulDiv(135, DotsPerInchY(), 720);
  spec.lfWeight = FW_NORMAL;
  spec.lfCharSet = SHIFTJIS_CHARSET;
  spec.lfQuality = DEFAULT_QUALITY;
  HFONT font = nullptr;
  for (const wchar_t* face : {L"System", L"MS UI Gothic", L"MS Gothic", L"IPAGothic"}) {
    // Deletes the previous attempt. If no face passes, the last one tried is returned, or null if
    // even that could not be made.
    if (font) DeleteObject(font);
    // The face record is zero-initialized, so copying at most LF_FACESIZE - 1 characters always
    // leaves a terminator.
    wcsncpy(spec.lfFaceName, face, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&spec);
    if (font && ShowsAll(font, texts)) break;
  }
  return font;
}

}  // namespace mobu
