#pragma once
// Looking at and working the window of another process, as a user would:
// reading texts, rectangles and the focus, pressing keys, buttons and the
// mouse, answering message boxes.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace mobu::gui_test {

// Polls until the condition holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000);

std::wstring ClassOf(HWND hwnd);
std::wstring TextOf(HWND hwnd);
// A control's rectangle in its container's client coordinates, in pixels.
RECT RectIn(HWND control, HWND container);
LONG StyleOf(HWND hwnd);
// The control that has the keyboard focus in the thread of a window.
HWND FocusIn(HWND window);

std::vector<std::wstring> ListBoxItems(HWND listbox);
int ListBoxSelection(HWND listbox);
std::wstring ComboSelection(HWND combo);
std::vector<std::wstring> ComboItems(HWND combo);

// Returns once the window's thread has handled everything sent to it
// before; false when it is stuck (inside a handler that never returns).
bool Settle(HWND hwnd);

// The icon of a message box. kOther: an icon that is none of the system
// icons (or one not drawn yet).
enum class IconKind { kNone, kExclamation, kInformation, kQuestion, kError, kOther };
std::wstring IconName(IconKind kind);

// A message box of the given process, and what it shows.
struct MessageBoxSeen {
  HWND hwnd = nullptr;
  std::wstring title;
  std::wstring text;
  std::vector<int> buttons;  // IDOK, IDYES, IDNO ... from left to right
  IconKind icon = IconKind::kNone;
};
std::optional<MessageBoxSeen> FindMessageBox(DWORD thread_id);
std::optional<MessageBoxSeen> WaitForMessageBox(DWORD thread_id, int milliseconds = 5000);
// Presses one of the box's buttons and waits until the box has gone.
bool Answer(const MessageBoxSeen& box, int button_id);

// The pointer a window sets when the mouse moves over a part of it
// (HTCLIENT: its client area): the window is asked as the system asks it,
// and the pointer its thread then has is read back. The handle belongs to
// the window's process, so only readings of one process can be compared.
// nullptr: unreadable.
HCURSOR PointerOver(HWND window, WORD hit_test = HTCLIENT);

// The top-level windows of a thread, and the children of a window.
std::vector<HWND> TopWindowsOf(DWORD thread_id);
std::vector<HWND> ChildrenOf(HWND parent);

// The top-level window of a thread with this caption, visible or not.
HWND FindTopWindow(DWORD thread_id, const std::wstring& caption);

// The rows of a report-style list view, each the texts of its columns.
std::vector<std::vector<std::wstring>> ListViewRows(HWND list, int columns);
// A progress bar's position and the upper end of its range.
int ProgressPosition(HWND bar);
int ProgressEnd(HWND bar);

// Input. The Post forms go through the program's own message loop (keys
// that move the focus need that); the Send forms return when the control
// has handled the input.
void PostClick(HWND button);
void PostKey(HWND hwnd, UINT virtual_key);
void PostChar(HWND hwnd, wchar_t character);
void SendMousePress(HWND hwnd, int x, int y, UINT down_message);
void SendDoubleClick(HWND listbox, int index);
void SendText(HWND hwnd, const std::wstring& text);
// Alt+Space, which opens the window icon's menu, then, once it shows, keys
// (virtual-key codes: 'B' for an item's underlined letter, VK_UP, VK_RETURN).
// False when the menu did not show or did not close.
bool PostSystemMenuKeys(HWND window, std::initializer_list<UINT> keys);
// What Explorer does when a file or folder is dropped onto a window that
// accepts them: the dropped path, in the memory of the window's process,
// handed to the window's drop handler.
bool PostDrop(HWND target, const std::wstring& path);

}  // namespace mobu::gui_test
