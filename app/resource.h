#pragma once
// Resource and control identifiers of the window program. The GUI test's
// driver uses the control identifiers to find each control of the window.

#define IDI_MOBU 1

// Controls, one for each row of the window's layout table. None of them may
// be 1 or 2: a dialog-style keyboard loop reports Enter and Escape as those.
#define IDC_PICTURE1 101
#define IDC_LABEL2 102
#define IDC_TEXT2 103
#define IDC_LABEL1 104
#define IDC_TEXT1 105
#define IDC_FRAME2 106
#define IDC_DIR2 107
#define IDC_DRIVE2 108
#define IDC_FRAME1 109
#define IDC_DIR1 110
#define IDC_DRIVE1 111
#define IDC_COMMAND1 112
#define IDC_COMMAND2 113
#define IDC_FRAME3 114
#define IDC_LABEL3 115

// The system menu's items (below 0xF000, the low four bits clear, as the
// system's own commands keep them).
#define IDM_BATCH 0x0110
#define IDM_REPORT 0x0120

// The batch window's controls.
#define IDC_SOURCE_LABEL 201
#define IDC_SOURCE_ROOT 202
#define IDC_SOURCE_BROWSE 203
#define IDC_DESTINATION_LABEL 204
#define IDC_DESTINATION_ROOT 205
#define IDC_DESTINATION_BROWSE 206
#define IDC_BATCH_PROGRESS 207
#define IDC_BATCH_LIST 208
#define IDC_BATCH_SUMMARY 209
#define IDC_BATCH_RUN 210
#define IDC_BATCH_STOP 211
#define IDC_BATCH_OPEN_REPORT 212
#define IDC_BATCH_CLOSE 213
