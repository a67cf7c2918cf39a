#include "app/controls.h"

#include <windows.h>

#include "app/resource.h"

namespace mobu {

namespace {

using enum ControlKind;

// clang-format off
constexpr ControlSpec kControls[] = {
  // id            container     kind         caption                      left   top  width height tab
  {IDC_PICTURE1, 0,            kPictureBox, L"",                            0,    0, 9075, 6495,  0},
  {IDC_LABEL2,   IDC_PICTURE1, kLabel,      L"変換元ﾌｫﾙﾀﾞ名 ：",            240,  300, 2235,  315, 11},
  {IDC_TEXT2,    IDC_PICTURE1, kTextBox,    L"",                         2400,  240, 6255,  405, 12},
  {IDC_LABEL1,   IDC_PICTURE1, kLabel,      L"変換先ﾌｫﾙﾀﾞ名 ：",            240,  900, 2235,  315, 10},
  {IDC_TEXT1,    IDC_PICTURE1, kTextBox,    L"",                         2400,  840, 6255,  405,  9},
  {IDC_FRAME2,   IDC_PICTURE1, kFrame,      L"変換元ﾌｫﾙﾀﾞ名選択",          1230, 1620, 3135, 2895,  4},
  {IDC_DIR2,     IDC_FRAME2,   kFolderList, L"",                          240,  420, 2595, 1530,  5},
  {IDC_DRIVE2,   IDC_FRAME2,   kDriveList,  L"",                          240, 2220, 2595,  390,  6},
  {IDC_FRAME1,   IDC_PICTURE1, kFrame,      L"変換先ﾌｫﾙﾀﾞ名選択",          4980, 1620, 2895, 2895,  1},
  {IDC_DIR1,     IDC_FRAME1,   kFolderList, L"",                          240,  420, 2415, 1530,  2},
  {IDC_DRIVE1,   IDC_FRAME1,   kDriveList,  L"",                          240, 2220, 2415,  390,  3},
  {IDC_COMMAND1, IDC_PICTURE1, kPushButton, L"実  行",                     2520, 5580, 1935,  555,  7},
  {IDC_COMMAND2, IDC_PICTURE1, kPushButton, L"終  了",                     5160, 5580, 2055,  555,  8},
  {IDC_FRAME3,   IDC_PICTURE1, kFrame,      L"メッセージ",                   240, 4740, 8475,  675, 13},
  {IDC_LABEL3,   IDC_FRAME3,   kLabel,      L"",                          180,  240, 8175,  315, 14},
};
// clang-format on

}  // namespace

std::span<const ControlSpec> MainWindowControls() { return kControls; }

int TwipsToPixels(int twips, int dots_per_inch) { return MulDiv(twips, dots_per_inch, 1440); }

}  // namespace mobu
