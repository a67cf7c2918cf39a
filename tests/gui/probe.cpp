/*
 * Inspects and drives the windows of another thread, usually in another process, for GUI tests. It
 * lists top-level windows and their children, reads control texts and the contents of list boxes,
 * combo boxes, list views and progress bars, and sends or posts clicks, keys, characters, text and
 * file drops. Every synchronous read goes through SendWaiting, so a window that stops answering
 * makes a call return 0 after five seconds instead of hanging the test. FindMessageBox builds a
 * MessageBoxSeen from a visible dialog, telling its icon by comparing screen pixels with this
 * process's system icons, and WaitForMessageBox polls it until the text and icon appear. Messages
 * whose pointers must be valid in the target process (list-view item requests, drops) put their
 * data there through RemoteMemory.
 */
#include "tests/gui/probe.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

namespace mobu::gui_test {

namespace {

constexpr UINT kSendTimeout = 5000;

// On timeout or failure, result keeps its initial 0, so callers read a count or length of 0 and go
// on.
LRESULT SendWaiting(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(hwnd, message, wparam, lparam, SMTO_NORMAL, kSendTimeout, &result);
  return static_cast<LRESULT>(result);
}

// Accumulator handed to EnumThreadWindows through its LPARAM and cast back in CollectWindow.
struct ThreadWindows {
  std::vector<HWND> windows;
};

// Returning TRUE keeps the enumeration going, so every top-level window of the thread is
// collected.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM data) {
  reinterpret_cast<ThreadWindows*>(data)->windows.push_back(hwnd);
  return TRUE;
}

// ---- telling a message box's icon ------------------------------------------------
//
// The box's icon control holds a handle of the program's process, which
// this process can neither compare (every process loads its own copy of a
// system icon) nor look into. So the icon is told by what is on the
// screen: the control's pixels against this process's copies of the
// system icons, on the pixels that an icon draws opaque.

struct Picture {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // 0x00RRGGBB, top row first
};

// The description of a 32-bit picture stored top row first.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height gives a top-down DIB, so index 0 is the top-left pixel, the same order the
  // icon bitmaps are read in and compared by index.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Copies a device context's rectangle into a 32-bit picture.
Picture Capture(HDC source, int left, int top, int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  // Zeroed first, so if the DIB section cannot be made the caller still gets a picture of the
  // asked size, all black.
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  BITMAPINFO info = TopDownInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return picture;
  HDC memory = CreateCompatibleDC(source);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
  // Ensures the BitBlt has finished writing into the section before its bits are read directly.
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  // The top byte is dropped; icon colours are stored masked the same way, so equal colours compare
  // equal.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = pixels[i] & 0xFFFFFF;
  // The old bitmap goes back into the DC before the DC and the bitmap are deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return picture;
}

// The bits of a bitmap of this process, as 32-bit pixels with their alpha.
std::vector<DWORD> BitsOf(HBITMAP bitmap, int width, int height) {
  std::vector<DWORD> bits(static_cast<size_t>(width) * height, 0);
  BITMAPINFO info = TopDownInfo(width, height);
  HDC screen = GetDC(nullptr);
  // Converted into the 32-bit top-down layout with the alpha byte kept, so LoadSystemIcon can read
  // per-pixel opacity.
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bits;
}

// colours and opaque have the same size and index order, one entry per icon pixel.
struct SystemIcon {
  IconKind kind;
  Picture colours;
  std::vector<bool> opaque;  // the pixels that show the icon's own colour
};

SystemIcon LoadSystemIcon(IconKind kind, const wchar_t* id) {
  SystemIcon icon{kind, {}, {}};
  ICONINFO parts{};
  // On failure the icon stays 0 by 0 with no opaque pixels, so IconOnScreen never returns it:
  // either the sizes differ or nothing is compared.
  if (!GetIconInfo(LoadIconW(nullptr, id), &parts)) return icon;
  BITMAP colour{};
  if (parts.hbmColor && GetObjectW(parts.hbmColor, sizeof(colour), &colour)) {
    const int width = colour.bmWidth, height = colour.bmHeight;
    const auto colours = BitsOf(parts.hbmColor, width, height);
    const auto mask = BitsOf(parts.hbmMask, width, height);
    // Any nonzero alpha byte means the icon has an alpha channel and opacity comes from it (0xFF
    // opaque, 0x80 a blended edge left out); otherwise the AND mask decides, where a mask pixel of
    // 0 means the colour is drawn.
    const bool has_alpha = std::any_of(colours.begin(), colours.end(), [](DWORD c) { return c >> 24; });
    icon.colours.width = width;
    icon.colours.height = height;
    for (size_t i = 0; i < colours.size(); ++i) {
      icon.colours.pixels.push_back(colours[i] & 0xFFFFFF);
      // Blended edge pixels depend on the background: only the wholly
      // opaque ones are compared.
      icon.opaque.push_back(has_alpha ? (colours[i] >> 24) == 0xFF : (mask[i] & 0xFFFFFF) == 0);
    }
  }
  // GetIconInfo hands out bitmaps the caller must delete.
  if (parts.hbmColor) DeleteObject(parts.hbmColor);
  if (parts.hbmMask) DeleteObject(parts.hbmMask);
  return icon;
}

// Loaded once, on the first call; the order here is the order in which IconOnScreen tries the
// icons.
const std::vector<SystemIcon>& SystemIcons() {
  static const std::vector<SystemIcon> icons = {
      LoadSystemIcon(IconKind::kExclamation, IDI_EXCLAMATION),
      LoadSystemIcon(IconKind::kInformation, IDI_INFORMATION),
      LoadSystemIcon(IconKind::kQuestion, IDI_QUESTION),
      LoadSystemIcon(IconKind::kError, IDI_HAND),
  };
  return icons;
}

// The system icon that the control shows on the screen; kOther when none
// matches (another picture, or the box not drawn yet).
IconKind IconOnScreen(HWND icon_control) {
  RECT rect;
  GetWindowRect(icon_control, &rect);
  HDC screen = GetDC(nullptr);
  // The capture is taken from the screen at the control's rectangle, so whatever lies on top of
  // the control there is what gets compared.
  const Picture shown = Capture(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  ReleaseDC(nullptr, screen);
  for (const SystemIcon& icon : SystemIcons()) {
    // The size must match exactly; an icon drawn at another size matches nothing.
    if (icon.colours.width != shown.width || icon.colours.height != shown.height) continue;
    // Example: with 1024 opaque pixels compared, different * 50 <= 1024 allows at most 20
    // mismatches, about 2 percent.
    size_t compared = 0, different = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) {
      if (!icon.opaque[i]) continue;
      ++compared;
      if (shown.pixels[i] != icon.colours.pixels[i]) ++different;
    }
    // The system icons differ from each other in a fifth of their pixels
    // or more; a few stray pixels are tolerated.
    if (compared > 0 && different * 50 <= compared) return icon.kind;
  }
  return IconKind::kOther;
}

}  // namespace

// "?" covers values outside the enumeration.
std::wstring IconName(IconKind kind) {
  switch (kind) {
    case IconKind::kNone: return L"none";
    case IconKind::kExclamation: return L"exclamation";
    case IconKind::kInformation: return L"information";
    case IconKind::kQuestion: return L"question";
    case IconKind::kError: return L"error";
    case IconKind::kOther: return L"another icon";
  }
  return L"?";
}

// Windows in enumeration order; empty when the thread has none.
std::vector<HWND> TopWindowsOf(DWORD thread_id) {
  ThreadWindows found;
  EnumThreadWindows(thread_id, CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// Only direct children, walked in z-order from the top.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The condition is checked at least once, even for 0 ms, and once more after the deadline before
// giving up; polling is every 20 ms.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() > end) return false;
    Sleep(20);
  }
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  // Class names longer than 255 characters are cut; on failure the result is empty.
  GetClassNameW(hwnd, name, 256);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  const auto length = SendWaiting(hwnd, WM_GETTEXTLENGTH, 0, 0);
  // One extra character for the terminator that WM_GETTEXT writes.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto copied =
      SendWaiting(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // The result is cut to what was copied, kept within 0..length, so the string ends before the
  // terminator.
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return text;
}

RECT RectIn(HWND control, HWND container) {
  RECT rect;
  GetWindowRect(control, &rect);
  // The RECT is read as two POINTs, so both corners go from screen coordinates into the
  // container's client coordinates.
  MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LONG StyleOf(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }

// Reads the focus of the window's own GUI thread rather than this thread's; nullptr if that query
// fails or nothing there has focus.
HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::vector<std::wstring> ListBoxItems(HWND listbox) {
  std::vector<std::wstring> items;
  const auto count = SendWaiting(listbox, LB_GETCOUNT, 0, 0);
  // A count of LB_ERR (-1) or a timed-out 0 yields no items.
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = SendWaiting(listbox, LB_GETTEXTLEN, i, 0);
    // A negative length (LB_ERR) still gets a one-character buffer; the +1 is for the terminator
    // LB_GETTEXT writes.
    std::wstring item(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendWaiting(listbox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    // Cut at the first null to drop the spare terminator space.
    item.resize(wcslen(item.c_str()));
    items.push_back(item);
  }
  return items;
}

// LB_ERR (-1) when nothing is selected.
int ListBoxSelection(HWND listbox) { return static_cast<int>(SendWaiting(listbox, LB_GETCURSEL, 0, 0)); }

static std::wstring ComboItem(HWND combo, LRESULT index) {
  const auto length = SendWaiting(combo, CB_GETLBTEXTLEN, index, 0);
  std::wstring item(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  SendWaiting(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
  item.resize(wcslen(item.c_str()));
  return item;
}

std::wstring ComboSelection(HWND combo) {
  const auto index = SendWaiting(combo, CB_GETCURSEL, 0, 0);
  // CB_ERR (-1) when nothing is selected gives an empty string.
  return index < 0 ? std::wstring() : ComboItem(combo, index);
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const auto count = SendWaiting(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) items.push_back(ComboItem(combo, i));
  return items;
}

// WM_NULL does nothing, so a true result only shows the window's thread answered within
// kSendTimeout; false means it stayed busy or the window is gone.
bool Settle(HWND hwnd) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeout, &result) != 0;
}

// The first visible top-level dialog of class #32770 is taken as the box, so any visible dialog of
// the thread qualifies.
std::optional<MessageBoxSeen> FindMessageBox(DWORD thread_id) {
  for (HWND hwnd : TopWindowsOf(thread_id)) {
    if (ClassOf(hwnd) != L"#32770" || !IsWindowVisible(hwnd)) continue;
    MessageBoxSeen box;
    box.hwnd = hwnd;
    box.title = TextOf(hwnd);
    // Each button's left edge is kept so the ids can be ordered as they stand on screen, left to
    // right; equal edges fall back to id order.
    std::vector<std::pair<LONG, int>> buttons;  // left edge, id
    for (HWND child : ChildrenOf(hwnd)) {
      const std::wstring child_class = ClassOf(child);
      const int id = GetDlgCtrlID(child);
      // If several statics carry this id, the last one read wins.
      if (child_class == L"Static" && id == 0xFFFF) box.text = TextOf(child);
      // The screen is compared only for a visible icon static that holds an icon; otherwise
      // box.icon keeps its default.
      if (child_class == L"Static" && (StyleOf(child) & SS_TYPEMASK) == SS_ICON &&
          IsWindowVisible(child) && SendWaiting(child, STM_GETICON, 0, 0) != 0) {
        box.icon = IconOnScreen(child);
      }
      if (child_class == L"Button" && IsWindowVisible(child)) {
        RECT rect;
        GetWindowRect(child, &rect);
        buttons.emplace_back(rect.left, id);
      }
    }
    std::sort(buttons.begin(), buttons.end());
    for (const auto& button : buttons) box.buttons.push_back(button.second);
    return box;
  }
  return std::nullopt;
}

// Each poll rereads the whole box, so if it closes meanwhile box becomes empty and the wait stops.
// If the text or icon never comes, the last reading is returned after the 1 s or 2 s wait.
std::optional<MessageBoxSeen> WaitForMessageBox(DWORD thread_id, int milliseconds) {
  std::optional<MessageBoxSeen> box;
  WaitUntil([&] { return (box = FindMessageBox(thread_id)).has_value(); }, milliseconds);
  // The box is drawn after it is created; give its controls their texts.
  if (box) {
    WaitUntil([&] { return !(box = FindMessageBox(thread_id)) || !box->text.empty(); }, 1000);
  }
  // And its icon its picture.
  if (box) {
    WaitUntil([&] { return !(box = FindMessageBox(thread_id)) || box->icon != IconKind::kOther; }, 2000);
  }
  return box;
}

// Posts the WM_COMMAND a click would send, with the button's handle; true once the box is
// destroyed or hidden, false if it still shows when the wait ends.
bool Answer(const MessageBoxSeen& box, int button_id) {
  HWND button = GetDlgItem(box.hwnd, button_id);
  PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  return WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); });
}

HCURSOR PointerOver(HWND window, WORD hit_test) {
  // Asks the window to set the pointer for the given hit-test code as on a mouse move, then reads
  // the system's current cursor.
  SendWaiting(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit_test, WM_MOUSEMOVE));
  CURSORINFO info{};
  info.cbSize = sizeof(info);
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// Dialogs are skipped so a message box with the same caption is not returned; the first match
// wins.
HWND FindTopWindow(DWORD thread_id, const std::wstring& caption) {
  for (HWND hwnd : TopWindowsOf(thread_id)) {
    if (ClassOf(hwnd) != L"#32770" && TextOf(hwnd) == caption) return hwnd;
  }
  return nullptr;
}

// Posted, so this returns before the click is handled.
void PostClick(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void PostKey(HWND hwnd, UINT virtual_key) {
  const UINT scan = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
  // lParam holds a repeat count of 1 and the scan code in bits 16-23; on key up, 3 << 30 sets the
  // previous-state and transition bits.
  PostMessageW(hwnd, WM_KEYDOWN, virtual_key, 1 | (scan << 16));
  PostMessageW(hwnd, WM_KEYUP, virtual_key, 1 | (scan << 16) | (3u << 30));
}

void PostChar(HWND hwnd, wchar_t character) { PostMessageW(hwnd, WM_CHAR, character, 1); }

void SendMousePress(HWND hwnd, int x, int y, UINT down_message) {
  // Any press other than right or middle is paired with a left release.
  const UINT up_message = down_message == WM_RBUTTONDOWN   ? WM_RBUTTONUP
                          : down_message == WM_MBUTTONDOWN ? WM_MBUTTONUP
                                                           : WM_LBUTTONUP;
  const WPARAM keys = down_message == WM_RBUTTONDOWN   ? MK_RBUTTON
                      : down_message == WM_MBUTTONDOWN ? MK_MBUTTON
                                                       : MK_LBUTTON;
  // Coordinates are in the window's client area; the release carries no button flag since none is
  // held after it.
  SendWaiting(hwnd, down_message, keys, MAKELPARAM(x, y));
  SendWaiting(hwnd, up_message, 0, MAKELPARAM(x, y));
}

// Sends the down, up, double-click, up sequence at the middle of the item's row, 20 px in.
// Example: top 3, height 16, index 5 gives y = (5 - 3) * 16 + 8 = 40.
void SendDoubleClick(HWND listbox, int index) {
  const auto top = SendWaiting(listbox, LB_GETTOPINDEX, 0, 0);
  const auto height = SendWaiting(listbox, LB_GETITEMHEIGHT, 0, 0);
  const int x = 20;
  const int y = static_cast<int>((index - top) * height + height / 2);
  SendWaiting(listbox, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendWaiting(listbox, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  SendWaiting(listbox, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
  SendWaiting(listbox, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void SendText(HWND hwnd, const std::wstring& text) {
  // The system marshals WM_SETTEXT's string into the other process, so a local pointer suffices.
  SendWaiting(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Memory in another process, for the messages whose data must be there.
class RemoteMemory {
 public:
  // Opens the window's process with allocate, read and write rights and commits size bytes there;
  // if either step fails, valid() is false.
  RemoteMemory(HWND window, std::size_t size) : size_(size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  // The block is freed unless HandOver was called; the process handle is closed either way.
  ~RemoteMemory() {
    if (address_ && free_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool valid() const { return address_ != nullptr; }
  char* address() const { return static_cast<char*>(address_); }
  // offset is from the start of the block; the caller keeps offset + size within it.
  bool Write(std::size_t offset, const void* data, std::size_t size) {
    return WriteProcessMemory(process_, address() + offset, data, size, nullptr);
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return ReadProcessMemory(process_, address() + offset, data, size, nullptr);
  }
  // The other process frees it (a drop's handler does).
  void HandOver() { free_ = false; }

 private:
  std::size_t size_;
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  bool free_ = true;
};

// List-view item messages are not marshalled across processes, so an LVITEMW and its text buffer
// sit in the list's process, item at offset 0 and text right after it. For each row and column the
// item is rewritten, LVM_GETITEMTEXTW is sent and the returned number of characters is read back.
std::vector<std::vector<std::wstring>> ListViewRows(HWND list, int columns) {
  constexpr int kTextLength = 1024;
  std::vector<std::vector<std::wstring>> rows;
  RemoteMemory memory(list, sizeof(LVITEMW) + kTextLength * sizeof(wchar_t));
  if (!memory.valid()) return rows;
  const auto count = static_cast<int>(SendWaiting(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<std::wstring> texts;
    for (int column = 0; column < columns; ++column) {
      LVITEMW item{};
      item.iSubItem = column;
      // An address valid only in the list's process.
      item.pszText = reinterpret_cast<wchar_t*>(memory.address() + sizeof(LVITEMW));
      item.cchTextMax = kTextLength;
      memory.Write(0, &item, sizeof(item));
      const auto length = static_cast<std::size_t>(
          SendWaiting(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory.address())));
      // The reply is the number of characters copied; the read never goes past kTextLength
      // characters.
      std::wstring text(std::min<std::size_t>(length, kTextLength), L'\0');
      memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
      texts.push_back(text);
    }
    rows.push_back(std::move(texts));
  }
  return rows;
}

int ProgressPosition(HWND bar) { return static_cast<int>(SendWaiting(bar, PBM_GETPOS, 0, 0)); }
// FALSE asks for the high limit of the range.
int ProgressEnd(HWND bar) { return static_cast<int>(SendWaiting(bar, PBM_GETRANGE, FALSE, 0)); }

// Opens the window's system menu by posting Alt+Space, waits for a visible menu window (#32768) of
// that thread, then posts the keys and waits for the menu to close. False if the menu never shows
// or stays open.
bool PostSystemMenuKeys(HWND window, std::initializer_list<UINT> keys) {
  auto post = [](HWND hwnd, UINT message, UINT key, LPARAM flags) {
    PostMessageW(hwnd, message, key, 1 | (MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16) | flags);
  };
  // Bit 29 is the context code for Alt held; bits 30 and 31 mark a release.
  constexpr LPARAM kAltDown = 1 << 29, kReleased = static_cast<LPARAM>(3u << 30);
  post(window, WM_SYSKEYDOWN, VK_MENU, kAltDown);
  post(window, WM_SYSKEYDOWN, VK_SPACE, kAltDown);
  post(window, WM_SYSKEYUP, VK_SPACE, kAltDown | kReleased);
  post(window, WM_KEYUP, VK_MENU, kReleased);
  // The keys go to the menu once it shows.
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  HWND menu = nullptr;
  const bool shown = WaitUntil([&] {
    for (HWND top : TopWindowsOf(thread)) {
      // The last visible menu in enumeration order is kept.
      if (ClassOf(top) == L"#32768" && IsWindowVisible(top)) menu = top;
    }
    return menu != nullptr;
  });
  if (!shown) return false;
  for (UINT key : keys) {
    post(window, WM_KEYDOWN, key, 0);
    post(window, WM_KEYUP, key, kReleased);
  }
  return WaitUntil([&] { return !IsWindowVisible(menu); });
}

// Builds a wide DROPFILES block in the target's process: header, path, then two nulls. Example: a
// 4-character path gives names = (4 + 2) * 2 = 12 bytes after the header.
bool PostDrop(HWND target, const std::wstring& path) {
  DROPFILES header{};
  // pFiles is the offset of the name list from the block's start, right after the header.
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  const std::size_t names = (path.size() + 2) * sizeof(wchar_t);  // the list ends with an empty name
  RemoteMemory memory(target, sizeof(header) + names);
  if (!memory.valid()) return false;
  std::vector<wchar_t> list(path.begin(), path.end());
  // Pads with the path's terminator and the empty name that ends the list.
  list.resize(path.size() + 2, L'\0');
  if (!memory.Write(0, &header, sizeof(header)) || !memory.Write(sizeof(header), list.data(), names)) {
    return false;
  }
  // Must come before memory leaves scope, or its destructor would free the block before the
  // handler reads it.
  memory.HandOver();
  return PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory.address()), 0);
}

}  // namespace mobu::gui_test
