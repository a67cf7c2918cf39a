// Drives the window program in a real window (under Xvfb and Wine in the
// test script): starts it, checks the window against the layout, works its
// controls as a user would and reads back every text and message box.
//
//   mobu_gui_driver --program X:\...\mobu.exe --gone-folder X:\...\f
//                   [--screenshot-sync X:\...\shot]
//
// The drives are prepared by the caller: D: with D:\GANBAN (D10B.TXT with
// data, D12.TXT, subfolders SUB1 and SUB2), D:\PATDAT and D:\SHORT\GANBAN
// (only G10.TXT, whose second and last record lacks its fourth field);
// E: without a GANBAN folder, F: an empty folder that the driver removes
// (--gone-folder) to make the drive not ready; Patdat32.ini in the system
// directory names D:\PATDAT\. Exit status: the number of failed checks.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/resource.h"
#include "tests/gui/probe.h"

namespace mobu::gui_test {
namespace {

// Captions and message texts are compared for exact equality, so any change in a full-width
// character, a space or a full stop in the program's strings fails the check. kCaption is also how
// FindTopWindow picks out the main window among the program's top windows.
const std::wstring kCaption = L"StravoR1 -> Ordal 変換プログラム";
const std::wstring kTitle = L"StravoTR Mobu";
const std::wstring kNoGanban = L" ＳｔｒａｖｏＲ１のﾌｫﾙﾀﾞ（\\GANBAN）がありません.";
const std::wstring kNoPatdat = L" PATDAT の設定がありません.";
const std::wstring kDriveName =
    L"規定値のドライブ名が正しくありません。ドライブ名は１文字のアルファベットと \":\" "
    L"でなければいけません。  例 \"C:\", \"D:\"...";
const std::wstring kBadPath = L"指定されたパスは正しくありません。";
const std::wstring kCompleted = L"変換が正常に終了しました。";

// ---- reporting -----------------------------------------------------------------

int failures = 0;

// Converts to UTF-8 in two passes: the first call sizes the buffer, the second fills it. Because
// the length is passed as -1, the size counts the terminating NUL, which the write leaves out. For
// example, L"ab" gives a size of 3 and writes 2 bytes plus the newline. The flush keeps the output
// in step with the program under test.
void Print(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  std::fwrite(bytes.c_str(), 1, bytes.size() - 1, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Returns the condition so callers can chain it into an early return. A failed check only counts
// and prints; it never stops the run, and the count becomes the exit status.
bool Expect(bool condition, const std::wstring& what) {
  if (!condition) {
    ++failures;
    Print(L"  FAIL: " + what);
  }
  return condition;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The message shows both strings in quotes, so a difference in leading or trailing blanks stays
// visible.
bool ExpectText(const std::wstring& actual, const std::wstring& expected, const std::wstring& what) {
  return Expect(actual == expected, what + L": " + Quoted(actual) + L", expected " + Quoted(expected));
}

std::wstring Joined(const std::vector<std::wstring>& items) {
  std::wstring text;
  for (const auto& item : items) text += (text.empty() ? L"" : L" | ") + item;
  return text;
}

// ---- the window's layout, as the design gives it ---------------------------------

enum class Kind { kPicture, kLabel, kTextBox, kFrame, kFolderList, kDriveList, kButton };

// Each row of kLayout gives a control's id, the name printed in messages, the id of its parent,
// its kind, its caption, its rectangle in twips relative to that parent and its tab position.
struct Expected {
  int id;
  const wchar_t* name;
  int container;  // 0: the window
  Kind kind;
  const wchar_t* caption;  // nullptr: not checked here
  int left, top, width, height;  // twips
  // Only the relative order matters. CheckTabOrder sorts by this value and then keeps only the
  // kinds that TakesFocus accepts.
  int tab_index;
};

// clang-format off
const Expected kLayout[] = {
  {IDC_PICTURE1, L"Picture1", 0,            Kind::kPicture,    L"",                    0,    0, 9075, 6495,  0},
  {IDC_LABEL2,   L"Label2",   IDC_PICTURE1, Kind::kLabel,      L"変換元ﾌｫﾙﾀﾞ名 ：",    240,  300, 2235,  315, 11},
  {IDC_TEXT2,    L"Text2",    IDC_PICTURE1, Kind::kTextBox,    nullptr,             2400,  240, 6255,  405, 12},
  {IDC_LABEL1,   L"Label1",   IDC_PICTURE1, Kind::kLabel,      L"変換先ﾌｫﾙﾀﾞ名 ：",    240,  900, 2235,  315, 10},
  {IDC_TEXT1,    L"Text1",    IDC_PICTURE1, Kind::kTextBox,    L"",                 2400,  840, 6255,  405,  9},
  {IDC_FRAME2,   L"Frame2",   IDC_PICTURE1, Kind::kFrame,      L"変換元ﾌｫﾙﾀﾞ名選択",  1230, 1620, 3135, 2895,  4},
  {IDC_DIR2,     L"Dir2",     IDC_FRAME2,   Kind::kFolderList, L"",                  240,  420, 2595, 1530,  5},
  {IDC_DRIVE2,   L"Drive2",   IDC_FRAME2,   Kind::kDriveList,  nullptr,              240, 2220, 2595,  390,  6},
  {IDC_FRAME1,   L"Frame1",   IDC_PICTURE1, Kind::kFrame,      L"変換先ﾌｫﾙﾀﾞ名選択",  4980, 1620, 2895, 2895,  1},
  {IDC_DIR1,     L"Dir1",     IDC_FRAME1,   Kind::kFolderList, L"",                  240,  420, 2415, 1530,  2},
  {IDC_DRIVE1,   L"Drive1",   IDC_FRAME1,   Kind::kDriveList,  nullptr,              240, 2220, 2415,  390,  3},
  {IDC_COMMAND1, L"Command1", IDC_PICTURE1, Kind::kButton,     L"実  行",             2520, 5580, 1935,  555,  7},
  {IDC_COMMAND2, L"Command2", IDC_PICTURE1, Kind::kButton,     L"終  了",             5160, 5580, 2055,  555,  8},
  {IDC_FRAME3,   L"Frame3",   IDC_PICTURE1, Kind::kFrame,      L"メッセージ",           240, 4740, 8475,  675, 13},
  {IDC_LABEL3,   L"Label3",   IDC_FRAME3,   Kind::kLabel,      L"",                  180,  240, 8175,  315, 14},
};
// clang-format on

bool IsKind(HWND hwnd, Kind kind) {
  // A kind is matched by the system class and the style bits the kind needs, not by the id. This
  // lets a control with the right id but the wrong class or style fail the check.
  const std::wstring class_name = ClassOf(hwnd);
  const LONG style = StyleOf(hwnd);
  switch (kind) {
    case Kind::kPicture: return class_name == L"MobuPanel";
    case Kind::kLabel: return class_name == L"Static" && (style & SS_TYPEMASK) == SS_LEFT;
    case Kind::kTextBox: return class_name == L"Edit" && !(style & (ES_MULTILINE | ES_READONLY));
    case Kind::kFrame: return class_name == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX;
    case Kind::kFolderList: return class_name == L"ListBox" && (style & LBS_NOTIFY);
    // The combo box type sits in the low two style bits (simple 1, drop-down 2, drop-down list 3).
    // The mask therefore tells a list that cannot be typed into apart from the other two.
    case Kind::kDriveList: return class_name == L"ComboBox" && (style & 3) == CBS_DROPDOWNLIST;
    case Kind::kButton:
      return class_name == L"Button" && ((style & BS_TYPEMASK) == BS_PUSHBUTTON ||
                                         (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
  }
  // This is reached only if a value outside the enumeration is passed; it counts as no match.
  return false;
}

// The picture, the labels and the frames are left out. They are skipped by Tab, so the tab order
// check must not expect them.
bool TakesFocus(Kind kind) {
  return kind == Kind::kTextBox || kind == Kind::kFolderList || kind == Kind::kDriveList ||
         kind == Kind::kButton;
}

// ---- the program under test -------------------------------------------------------

struct Options {
  // The path of the executable under test. It is used both to start it and to read its version
  // resource.
  std::wstring program;
  // An empty folder behind drive F:. Removing it in CheckDriveLists makes that drive not ready.
  std::wstring gone_folder;
  // The prefix for the screenshot handshake files. When it is empty, TakeScreenshot does nothing.
  std::wstring screenshot_sync;
  // A UTF-8 file with one line per page that the --opened mode was asked to open. Run deletes it
  // before the first session.
  std::wstring opened_log;  // where the stand-in for the browser writes what it was asked to open
  // The number of borings CheckBatchStop expects in E:\BIG. wmain refuses to start when it is 0.
  std::size_t big_archive = 0;  // the borings of E:\BIG
};

// Owns one running instance of the program. It starts the process, finds the main window and its
// controls, and closes the handles. When the program has not ended, it terminates the program on
// destruction.
class Session {
 public:
  // Only a reference is kept, so the Options must outlive the session.
  Session(const Options& options) : options_(options) {}
  ~Session() { Close(); }

  // The working directory is D:\. This is why the drive lists start on d: and Dir1 starts at the
  // current folder, as CheckStartUp expects.
  bool Start() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + options_.program + L"\"";
    // CreateProcessW may write into the command line buffer, which is why a modifiable
    // std::wstring is passed rather than a literal.
    if (!CreateProcessW(options_.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, L"D:\\", &startup, &process_)) {
      return Expect(false, L"the program starts: " + options_.program);
    }
    return true;
  }

  // The program's first thread. The message boxes and top windows are searched for by this thread
  // id.
  DWORD thread() const { return process_.dwThreadId; }
  HANDLE process() const { return process_.hProcess; }

  // Waits for the caption and for Label3 to exist as well. This way the control map below is
  // filled only after the child windows are there, and no entry is left null by looking too early.
  bool WaitForWindow() {
    WaitUntil([&] {
      form_ = FindTopWindow(thread(), kCaption);
      return form_ && IsWindowVisible(form_) && FindControl(IDC_LABEL3);
    }, 15000);
    // Returns false when the window never shows. Run then skips every check that needs it.
    if (!Expect(form_ && IsWindowVisible(form_), L"the window shows with its caption")) return false;
    // Looks up every id of kLayout once and caches the handles. operator[] reads only these.
    for (const Expected& row : kLayout) controls_[row.id] = FindControl(row.id);
    return true;
  }

  HWND form() const { return form_; }
  // std::map::at throws for an id that is not in kLayout, so only layout ids can be used here.
  HWND operator[](int id) const { return controls_.at(id); }

  // Returns false on timeout. The exit code is read only once the process has ended.
  bool WaitForExit(int milliseconds, DWORD* exit_code = nullptr) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) {
      return false;
    }
    // Fills exit_code only when the caller asked for it. CheckExit starts it at 1, so an unread
    // code cannot pass as 0.
    if (exit_code) GetExitCodeProcess(process_.hProcess, exit_code);
    return true;
  }

  // Safe to call twice: the handle is checked first and process_ is zeroed at the end, so the
  // destructor after an explicit Close does nothing.
  void Close() {
    if (!process_.hProcess) return;
    // A zero timeout only asks whether the process has ended. A program that is still running is
    // killed with exit code 99.
    if (!WaitForExit(0)) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

 private:
  // Carries the wanted id into the enumeration callback and the handle back out of it.
  struct Search {
    int id;
    HWND found;
  };
  // EnumChildWindows visits grandchildren too. This is how controls inside Picture1 and the frames
  // are found from the main window.
  static BOOL CALLBACK MatchControl(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    // TRUE lets the enumeration go on to the next window.
    if (GetDlgCtrlID(hwnd) != search->id) return TRUE;
    search->found = hwnd;
    // FALSE stops the enumeration at the first window with the id.
    return FALSE;
  }
  HWND FindControl(int id) const {
    Search search{id, nullptr};
    // If no window has the id, found stays nullptr. CheckLayout reports that as a missing control.
    EnumChildWindows(form_, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // This is a reference: see the constructor.
  const Options& options_;
  PROCESS_INFORMATION process_{};
  HWND form_ = nullptr;
  // Filled by WaitForWindow and read by operator[].
  std::map<int, HWND> controls_;
};

// A message box the program should show next, and the button to answer it with.
struct ExpectedBox {
  std::wstring text;
  std::wstring title;
  std::vector<int> buttons;
  IconKind icon;
  int answer;
};

// The question shown before a destination folder is made. The answer decides whether the run goes
// on (IDYES) or stops with nothing made (IDNO).
ExpectedBox NewFolderQuestion(int answer) {
  return ExpectedBox{L"ﾌｫﾙﾀﾞがありません。新規作成しますか？", kTitle, {IDYES, IDNO},
                     IconKind::kQuestion, answer};
}

// Reads and answers the boxes in turn; then no further box may come.
void ExpectBoxes(Session& session, const std::vector<ExpectedBox>& boxes, const std::wstring& when) {
  // The boxes are expected in the given order. The first one that does not come stops the
  // function, skipping both the rest of the list and the final check for an extra box.
  for (const ExpectedBox& expected : boxes) {
    auto box = WaitForMessageBox(session.thread());
    if (!Expect(box.has_value(), when + L": a message box " + Quoted(expected.text))) return;
    ExpectText(box->text, expected.text, when + L": message text");
    ExpectText(box->title, expected.title, when + L": message title");
    Expect(box->buttons == expected.buttons, when + L": message buttons");
    Expect(box->icon == expected.icon,
           when + L": message icon " + IconName(box->icon) + L", expected " + IconName(expected.icon));
    Expect(Answer(*box, expected.answer), when + L": the message box closes");
  }
  // Two short rounds of sleeping and settling give a late box time to appear. Only then is its
  // absence taken as proof that none follows. An empty list makes the function just this check.
  for (int round = 0; round < 2; ++round) {
    Sleep(100);
    Settle(session.form());
  }
  // Any box found here fails the check.
  auto extra = FindMessageBox(session.thread());
  if (!Expect(!extra.has_value(), when + L": no further message box")) return;
  if (extra) Answer(*extra, extra->buttons.empty() ? IDOK : extra->buttons.front());
}

// Dir1 and Dir2 are list boxes, so their entries are read as list items.
std::vector<std::wstring> FolderEntries(Session& session, int id) { return ListBoxItems(session[id]); }

// Returns -1 when the item is absent. For example, looking for L"SUB1" in {"D:\", "GANBAN",
// "SUB1"} gives 2.
int IndexOf(const std::vector<std::wstring>& items, const std::wstring& item) {
  auto found = std::find(items.begin(), items.end(), item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Any attributes count, so this is true for folders as well as files.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// ---- the checks ----------------------------------------------------------------------

void CheckVersionResource(const Options& options) {
  Print(L"version resource");
  // Loaded by hand: the driver needs nothing from version.dll but these two.
  HMODULE version = LoadLibraryW(L"version.dll");
  using SizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using InfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  // Each export is fetched by name and cast back to its own signature below. A null result marks
  // an export that is missing.
  auto function = [version](const char* name) {
    return reinterpret_cast<void (*)()>(GetProcAddress(version, name));
  };
  auto size_of = reinterpret_cast<SizeFunction>(function("GetFileVersionInfoSizeW"));
  auto info_of = reinterpret_cast<InfoFunction>(function("GetFileVersionInfoW"));
  auto query = reinterpret_cast<QueryFunction>(function("VerQueryValueW"));
  if (!Expect(size_of && info_of && query, L"version.dll can be used")) return;
  // GetFileVersionInfoSizeW returns 0 when the file has no resource. That leaves the vector empty,
  // and the next check fails without calling info_of.
  std::vector<char> data(size_of(options.program.c_str(), nullptr));
  if (!Expect(!data.empty() && info_of(options.program.c_str(), 0, static_cast<DWORD>(data.size()),
                                       data.data()),
              L"the program has a version resource")) {
    return;
  }
  // The Translation value is a list of pairs of WORDs: a language id, then a code page. Only the
  // first pair is checked.
  WORD* translation = nullptr;
  UINT length = 0;
  query(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length);
  // A length of 4 bytes holds one pair. The language must be 0x0411, Japanese, with the code page
  // 932 or 1200, that is UTF-16.
  if (!Expect(translation && length >= 4 && translation[0] == 0x0411 &&
                  (translation[1] == 932 || translation[1] == 1200),
              L"the version resource is Japanese")) {
    return;
  }
  wchar_t block[64];
  // Builds the string block key from the pair in hex. For example, 0x0411 with 1200 (0x04b0) gives
  // "\StringFileInfo\041104b0\".
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  const std::pair<const wchar_t*, const wchar_t*> fields[] = {
      {L"ProductName", L"StravoTR Mobu"}, {L"InternalName", L"mobu"},
      {L"OriginalFilename", L"mobu.exe"}, {L"FileVersion", L"1.00"},
      {L"ProductVersion", L"1.00"}};
  // Each field is looked up under that block. A field that is absent leaves text null and is
  // reported as "(none)".
  for (const auto& [name, value] : fields) {
    wchar_t* text = nullptr;
    std::wstring key = std::wstring(block) + name;
    query(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length);
    ExpectText(text ? text : L"(none)", value, std::wstring(L"version field ") + name);
  }
}

// Checks the state straight after start-up, before any control has been used.
void CheckStartUp(Session& session) {
  Print(L"start-up");
  RECT outer;
  GetWindowRect(session.form(), &outer);
  // Centring is computed from the outer window rectangle, caption and border included.
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // A tolerance of one pixel allows for the rounding when the difference in size is odd.
  Expect(std::abs(outer.left - left) <= 1 && std::abs(outer.top - top) <= 1,
         L"the window is centred on the screen");
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"Text2 after start-up");
  ExpectText(TextOf(session[IDC_TEXT1]), L"", L"Text1 after start-up");
  ExpectText(TextOf(session[IDC_LABEL3]), L"", L"Label3 after start-up");
  // Only the first two characters are compared, for example "d:" out of "d: [label]", so the
  // volume label does not matter.
  ExpectText(ComboSelection(session[IDC_DRIVE2]).substr(0, 2), L"d:", L"Drive2 shows the current drive");
  ExpectText(ComboSelection(session[IDC_DRIVE1]).substr(0, 2), L"d:", L"Drive1 shows the current drive");
  const auto dir2 = FolderEntries(session, IDC_DIR2);
  ExpectText(Joined(dir2), L"D:\\ | GANBAN | SUB1 | SUB2", L"Dir2 entries");
  Expect(ListBoxSelection(session[IDC_DIR2]) == 1, L"Dir2 has GANBAN open");
  ExpectText(Joined(FolderEntries(session, IDC_DIR1)).substr(0, 12), L"D:\\ | GANBAN",
             L"Dir1 shows the current folder of the start");

  // No run has left its text yet: a press on the background leaves the line.
  SendText(session[IDC_LABEL3], L"x");
  // The point (4, 4) lies on Picture1's own background, not on any child control.
  SendMousePress(session[IDC_PICTURE1], 4, 4, WM_LBUTTONDOWN);
  ExpectText(TextOf(session[IDC_LABEL3]), L"x", L"a press before any run leaves the message line");
  SendText(session[IDC_LABEL3], L"");
}

// Checks the class, parent, kind, caption and rectangle of each control against kLayout,
// converting twips to pixels at the screen's resolution.
void CheckLayout(Session& session) {
  Print(L"layout");
  HDC screen = GetDC(nullptr);
  const int dpi_x = GetDeviceCaps(screen, LOGPIXELSX), dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // There are 1440 twips to the inch. At 96 dpi, 9075 twips give MulDiv(9075, 96, 1440) = 605
  // pixels.
  auto x = [&](int twips) { return MulDiv(twips, dpi_x, 1440); };
  auto y = [&](int twips) { return MulDiv(twips, dpi_y, 1440); };

  RECT client;
  GetClientRect(session.form(), &client);
  // The client area is 9090 twips wide, while Picture1 is 9075. At 96 dpi that is 606 against 605
  // pixels.
  Expect(client.right == x(9090) && client.bottom == y(6495),
         L"client area " + std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom));
  ExpectText(ClassOf(session.form()), L"MobuMainWindow", L"window class");

  for (const Expected& row : kLayout) {
    HWND control = session[row.id];
    const std::wstring name = row.name;
    if (!Expect(control != nullptr, name + L" exists")) continue;
    // Container 0 means the main window. Any other value is looked up as a control, so every
    // parent must itself be in kLayout.
    HWND container = row.container ? session[row.container] : session.form();
    Expect(GetParent(control) == container, name + L" sits in its container");
    Expect(IsKind(control, row.kind), name + L" is of its kind (class " + ClassOf(control) + L")");
    if (row.caption) ExpectText(TextOf(control), row.caption, name + L" caption");
    const RECT rect = RectIn(control, container);
    // This rectangle is built only for the failure message. The comparison below works on position
    // and size separately.
    const RECT expected{x(row.left), y(row.top), x(row.left + row.width) - 0, y(row.top + row.height)};
    auto text = [](const RECT& r) {
      return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
             std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
    };
    // Position and size are each converted from twips on their own. This matches the design values
    // even where x(left + width) and x(left) + x(width) round differently.
    Expect(rect.left == x(row.left) && rect.top == y(row.top) &&
               rect.right - rect.left == x(row.width) && rect.bottom - rect.top == y(row.height),
           name + L" rectangle " + text(rect) + L", expected " + text(expected));
  }
}

// Walks the focus once around the whole tab cycle, from the first control back to it again.
void CheckTabOrder(Session& session) {
  Print(L"tab order");
  std::vector<Expected> rows(std::begin(kLayout), std::end(kLayout));
  // Sorted by tab_index, the focus-taking controls come in this order: Dir1 2, Drive1 3, Dir2 5,
  // Drive2 6, Command1 7, Command2 8, Text1 9, Text2 12.
  std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.tab_index < b.tab_index; });
  std::vector<const Expected*> order;
  for (const Expected& row : rows) {
    // The pointers point into rows, which is not changed after this loop, so they stay valid.
    if (TakesFocus(row.kind)) order.push_back(&row);
  }
  // Before any Tab, the focus must already be on the lowest tab index, Dir1.
  if (!Expect(WaitUntil([&] { return FocusIn(session.form()) == session[order[0]->id]; }),
              std::wstring(L"the focus starts on ") + order[0]->name)) {
    return;
  }
  // The steps run from 1 to size inclusive, and step % size wraps the last one to 0. With 8
  // controls, the eighth Tab must bring the focus back to Dir1.
  for (size_t step = 1; step <= order.size(); ++step) {
    // The Tab is posted to whichever control holds the focus now, as the keyboard would deliver
    // it.
    const Expected& next = *order[step % order.size()];
    PostKey(FocusIn(session.form()), VK_TAB);
    if (!Expect(WaitUntil([&] { return FocusIn(session.form()) == session[next.id]; }),
                std::wstring(L"Tab moves the focus to ") + next.name)) {
      return;
    }
  }
}

// Double-clicks move Dir2 and must carry Text2 along. Typing into a path box must leave both lists
// as they were.
void CheckFolderLists(Session& session) {
  Print(L"folder lists");
  HWND dir2 = session[IDC_DIR2];
  // Dir2 lists the chain of open folders first and then the subfolders, so a double-click on SUB1
  // opens it.
  SendDoubleClick(dir2, IndexOf(ListBoxItems(dir2), L"SUB1"));
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN\\SUB1", L"Text2 follows Dir2 into SUB1");
  ExpectText(Joined(ListBoxItems(dir2)), L"D:\\ | GANBAN | SUB1", L"Dir2 entries in SUB1");
  // Entry 0 is the drive root.
  SendDoubleClick(dir2, 0);
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\", L"Text2 follows Dir2 up to the root");
  const auto root = ListBoxItems(dir2);
  Expect(IndexOf(root, L"GANBAN") > 0 && IndexOf(root, L"PATDAT") > 0,
         L"the root lists its folders: " + Joined(root));
  SendDoubleClick(dir2, IndexOf(root, L"GANBAN"));
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"Text2 follows Dir2 back to GANBAN");

  // Typing a path moves no folder list.
  const auto dir1_before = ListBoxItems(session[IDC_DIR1]);
  // The path is typed into both boxes. Afterwards, each list is compared with the state it had
  // before.
  SendText(session[IDC_TEXT1], L"D:\\GANBAN\\SUB2");
  SendText(session[IDC_TEXT2], L"D:\\GANBAN\\SUB2");
  Expect(ListBoxItems(session[IDC_DIR1]) == dir1_before, L"typing into Text1 leaves Dir1");
  ExpectText(Joined(ListBoxItems(dir2)), L"D:\\ | GANBAN | SUB1 | SUB2", L"typing into Text2 leaves Dir2");
  // Restores the start-up texts that later checks assume.
  SendText(session[IDC_TEXT2], L"D:\\GANBAN");
  SendText(session[IDC_TEXT1], L"");
}

// Picks a drive in a drive list by typing its letter, as the keyboard does.
void PickDrive(Session& session, int id, wchar_t letter) { PostChar(session[id], letter); }

// Runs a fixed sequence on drives D:, E: and F:. The steps depend on their order: F: stays gone
// for the rest of the session once its folder is removed.
void CheckDriveLists(Session& session, const Options& options) {
  Print(L"drive lists");
  for (int id : {IDC_DRIVE1, IDC_DRIVE2}) {
    std::wstring letters;
    // The first two characters of each entry are concatenated. For example, "c: ...", "d: ...",
    // "e: ...", "f: ..." give "c:d:e:f:".
    for (const std::wstring& entry : ComboItems(session[id])) letters += entry.substr(0, 2);
    // The search needs d:, e: and f: next to each other in that order.
    Expect(letters.find(L"d:e:f:") != std::wstring::npos, L"the drive lists hold d:, e: and f: " + letters);
  }
  // The same box, answered with OK, is expected for each source drive without a GANBAN folder.
  const ExpectedBox no_ganban{kNoGanban, kTitle, {IDOK}, IconKind::kNone, IDOK};

  // A source drive without GANBAN: one message, Text2 and Dir2 stay.
  PickDrive(session, IDC_DRIVE2, L'e');
  ExpectBoxes(session, {no_ganban}, L"Drive2 on E: without GANBAN");
  ExpectText(ComboSelection(session[IDC_DRIVE2]).substr(0, 2), L"e:", L"Drive2 shows E:");
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"Text2 stays");
  ExpectText(Joined(ListBoxItems(session[IDC_DIR2])), L"D:\\ | GANBAN | SUB1 | SUB2", L"Dir2 stays");

  // The destination drive E: is shown with its current folder.
  PickDrive(session, IDC_DRIVE1, L'e');
  Expect(WaitUntil([&] { return TextOf(session[IDC_TEXT1]) == L"E:\\"; }),
         L"Drive1 on E: puts E:\\ into Text1: " + Quoted(TextOf(session[IDC_TEXT1])));
  ExpectText(Joined(ListBoxItems(session[IDC_DIR1])).substr(0, 3), L"E:\\", L"Dir1 shows E:");

  // F: goes away: the destination list silently returns to E:, the source
  // list says so once for each step.
  Expect(RemoveDirectoryW(options.gone_folder.c_str()) != 0, L"the folder of F: can be removed");
  // F: is not ready now. Drive1 shows no box and must fall back to E:.
  PickDrive(session, IDC_DRIVE1, L'f');
  ExpectBoxes(session, {}, L"Drive1 on F: not ready");
  // Drive1 goes back to the drive it showed before, and Text1 keeps E:\.
  ExpectText(ComboSelection(session[IDC_DRIVE1]).substr(0, 2), L"e:", L"Drive1 returns to E:");
  ExpectText(TextOf(session[IDC_TEXT1]), L"E:\\", L"Text1 stays");

  PickDrive(session, IDC_DRIVE2, L'f');
  // Unlike Drive1, Drive2 keeps showing F: and shows the box twice. Text2 keeps the path it had.
  ExpectBoxes(session, {no_ganban, no_ganban}, L"Drive2 on F: not ready");
  ExpectText(ComboSelection(session[IDC_DRIVE2]).substr(0, 2), L"f:", L"Drive2 shows F:");
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"Text2 stays");

  // Back on D: the source list still shows D:\GANBAN.
  PickDrive(session, IDC_DRIVE2, L'd');
  // D: has a GANBAN folder, so no box may come.
  ExpectBoxes(session, {}, L"Drive2 on D:");
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"Text2 on D:");
}

// One click on Execute, with the texts typed first, the boxes expected and answered in order, and
// the message line expected afterwards.
struct ExecuteCase {
  const wchar_t* name;
  std::wstring source, destination;
  std::vector<ExpectedBox> boxes;
  std::wstring message_line;
  int focused;  // the path box that ends with the focus and its text selected; 0: not checked
};

// The Execute runs of the session so far: each keeps its report.
std::size_t runs_executed = 0;

// Fills both path boxes, clicks Execute, answers the boxes and waits for the message line. Every
// call counts as a run, because each run keeps a report page that CheckKeptReports counts.
void Execute(Session& session, const ExecuteCase& run) {
  // Counted before the run, so a run that fails its checks still counts, as its page does.
  ++runs_executed;
  SendText(session[IDC_TEXT2], run.source);
  SendText(session[IDC_TEXT1], run.destination);
  PostClick(session[IDC_COMMAND1]);
  // The boxes are answered before the message line is read, because the run cannot end while a box
  // waits.
  ExpectBoxes(session, run.boxes, run.name);
  // An empty message_line expects the line to be empty after a run that was refused or failed.
  Expect(WaitUntil([&] { return TextOf(session[IDC_LABEL3]) == run.message_line; }),
         std::wstring(run.name) + L": message line " + Quoted(TextOf(session[IDC_LABEL3])) +
             L", expected " + Quoted(run.message_line));
  // Refusals that name a path box leave the focus in it with all of its text selected, ready to be
  // typed over.
  if (run.focused) {
    HWND box = session[run.focused];
    Expect(FocusIn(session.form()) == box, std::wstring(run.name) + L": the path box has the focus");
    // EM_GETSEL returns the start of the selection in the low word and its end in the high word.
    // For a text of 9 characters, a whole selection is 0 and 9.
    const auto selection = static_cast<DWORD>(SendMessageW(box, EM_GETSEL, 0, 0));
    Expect(LOWORD(selection) == 0 && HIWORD(selection) == TextOf(box).size(),
           std::wstring(run.name) + L": its whole text is selected");
  }
}

// The refusals come first, then a run answered No, then runs answered Yes. The check that No made
// no folder holds only because no case above it says Yes.
void CheckExecute(Session& session, const Options& options) {
  Print(L"execute");
  const ExpectedBox drive_name{kDriveName, kTitle, {IDOK}, IconKind::kInformation, IDOK};
  auto refused = [](std::wstring text, std::wstring title) {
    return ExpectedBox{std::move(text), std::move(title), {IDOK}, IconKind::kExclamation, IDOK};
  };
  // The refusal titles end with a backslash, as in "D:\GANBAN\". The same-folder case types its
  // destination in lower case, so the comparison must ignore case. An empty title is expected
  // where the path itself was refused.
  const ExecuteCase cases[] = {
      {L"blank source", L"  ", L"D:\\OUT", {drive_name, refused(kBadPath, L"")}, L"", IDC_TEXT2},
      {L"blank destination", L"D:\\GANBAN", L"", {drive_name, refused(kBadPath, L"")}, L"", IDC_TEXT1},
      {L"destination ending with \\", L"D:\\GANBAN", L"D:\\OUT\\",
       {refused(L"最後のﾌｫﾙﾀﾞに「￥」は要りません。", L"D:\\GANBAN\\")}, L"", 0},
      {L"source without data", L"D:\\GANBAN\\SUB1", L"D:\\OUT",
       {refused(L"データがありません。", L"D:\\GANBAN\\SUB1\\")}, L"", 0},
      {L"same folder", L"D:\\GANBAN", L"d:\\ganban",
       {refused(L"変換元と変換先に同じフォルダは指定できません。", L"D:\\GANBAN\\")}, L"", 0},
      {L"new destination, answered No", L"D:\\GANBAN", L"D:\\OUT\\B-1", {NewFolderQuestion(IDNO)}, L"", 0},
      // The position is the XML reader's: MSXML, under Wine, tells where it
      // stood when it found the fault out, at the end of the declaration.
      {L"exchange file not well-formed", L"D:\\XML\\BAD.xml", L"D:\\OUT",
       {refused(L"XML として読めません（1 行 21 桁目）。", L"D:\\XML\\BAD.xml")}, L"", IDC_TEXT2},
  };
  // The boxes are answered in order within each run.
  for (const ExecuteCase& run : cases) Execute(session, run);
  // SUB1 holds no data, so the check must not leave any copied file behind in it.
  Expect(!FileExists(L"D:\\GANBAN\\SUB1\\D10B.TXT") && !FileExists(L"D:\\GANBAN\\SUB1\\G10.TXT"),
         L"the data check leaves no file in the source");
  Expect(!FileExists(L"D:\\OUT"), L"No makes no folder");

  // Answering Yes must make D:\OUT and D:\OUT\B-1 together, since neither exists after the No
  // above.
  Execute(session, {L"new destination, answered Yes", L"D:\\GANBAN", L"D:\\OUT\\B-1",
                    {NewFolderQuestion(IDYES)}, kCompleted, 0});
  Expect(FileExists(L"D:\\OUT\\B-1"), L"Yes makes both folders");
  // N4.TXT comes from D12.TXT in D:\GANBAN, as the message says.
  Expect(FileExists(L"D:\\OUT\\B-1\\N4.TXT"), L"the run wrote N4.TXT (D12.TXT renamed)");

  // A source that names an .xml file instead of a folder is converted as well.
  Execute(session, {L"exchange file", L"D:\\XML\\B-1.xml", L"D:\\OUT\\XML-1", {NewFolderQuestion(IDYES)},
                    kCompleted, 0});
  Expect(FileExists(L"D:\\OUT\\XML-1\\X1.txt"), L"the exchange file's run wrote X1.txt");
  Expect(!FileExists(L"D:\\XML\\D10B.TXT") && !FileExists(L"D:\\XML\\G10A.TXT"),
         L"nothing is written beside the exchange file");
}

// A run that stops at a failed step: the report, then a window that is
// ready for the next run. The source D:\SHORT\GANBAN holds only G10.TXT,
// whose second record is cut short; the run copies it into the destination
// and stops when it reads that record there.
void CheckFailedRun(Session& session, HCURSOR normal_pointer) {
  // The failure box gives three lines: the general error, the file in the destination and the
  // record that is short.
  Print(L"failed run");
  const ExpectedBox failure{L"変換中にエラーが発生しました。\nD:\\OUT\\B-2\\G10.TXT\n"
                            L"2 件目のデータが足りません。",
                            kTitle, {IDOK}, IconKind::kExclamation, IDOK};
  // Both folders of the destination are new, so the question comes first, then the failure.
  Execute(session, {L"a record cut short", L"D:\\SHORT\\GANBAN", L"D:\\OUT\\B-2",
                    {NewFolderQuestion(IDYES), failure}, L"", 0});
  // The pointer must be back to the one read at start-up even though the run ended in an error.
  Expect(PointerOver(session.form()) == normal_pointer, L"the pointer is normal after the failed run");

  // A good source into a destination that holds no bad file runs to its end.
  Execute(session, {L"a good run after the failed one", L"D:\\GANBAN", L"D:\\OUT\\B-1", {}, kCompleted, 0});
  // D:\OUT\B-1 already exists from CheckExecute, which is why this run expects no question box.
  Expect(PointerOver(session.form()) == normal_pointer, L"the pointer is normal after the run");

  // Keys that reach the window while a run goes on are dropped. Posted right
  // behind the click on Execute, they come before the run can have ended.
  ++runs_executed;
  // Cleared first, so the wait below can only end on the new run's text and not on the one left by
  // the run before.
  SendText(session[IDC_LABEL3], L"");
  // The click and the two characters are posted in a row, so they wait in the program's queue
  // behind the run they start.
  PostClick(session[IDC_COMMAND1]);
  PostChar(session[IDC_TEXT2], L'x');
  PostChar(session[IDC_TEXT1], L'y');
  // The texts from the run before are still in the boxes, so this run converts D:\GANBAN into
  // D:\OUT\B-1 again and asks nothing.
  ExpectBoxes(session, {}, L"keys during a run");
  Expect(WaitUntil([&] { return TextOf(session[IDC_LABEL3]) == kCompleted; }), L"the run with keys pressed ends");
  // Neither 'x' nor 'y' may reach the boxes, so both texts stay as the run before left them.
  ExpectText(TextOf(session[IDC_TEXT2]), L"D:\\GANBAN", L"a character typed during the run is dropped");
  ExpectText(TextOf(session[IDC_TEXT1]), L"D:\\OUT\\B-1", L"every key pressed during the run is dropped");
}

// Asks the test script for a screenshot of the screen, saved as NAME.png.
void TakeScreenshot(const Options& options, const std::wstring& name) {
  // Without --screenshot-sync, no screenshot is asked for and nothing is checked.
  if (options.screenshot_sync.empty()) return;
  // The names are built from the prefix and the shot's name. For example, "X:\shot" and "batch"
  // give "X:\shot.batch.ready" and "X:\shot.batch.done".
  const std::wstring sync = options.screenshot_sync + L"." + name;
  const std::wstring ready = sync + L".ready", done = sync + L".done";
  // Creating the .ready file and closing it at once is the whole request. Its content does not
  // matter.
  CloseHandle(CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  // The test script signals that the shot is taken by creating the .done file.
  Expect(WaitUntil([&] { return FileExists(done); }, 20000), L"the screenshot is taken");
}

// By now, the run made from the main window in CheckBatchClose has left its text in the line, so
// the first press has something to clear.
void CheckMessageLineClears(Session& session) {
  Print(L"message line");
  // Picture1's background, left of the path boxes.
  SendMousePress(session[IDC_PICTURE1], 4, 4, WM_LBUTTONDOWN);
  // Only the text left by a run is cleared by a press on the background.
  ExpectText(TextOf(session[IDC_LABEL3]), L"", L"a press on the background clears the message line");
  SendText(session[IDC_LABEL3], L"x");  // stands for any text the run did not leave
  // The right button is pressed here. The test expects the line to stay, since the text was not
  // left by a run.
  SendMousePress(session[IDC_PICTURE1], 4, 4, WM_RBUTTONDOWN);
  ExpectText(TextOf(session[IDC_LABEL3]), L"x", L"a second press leaves the message line");
  SendText(session[IDC_LABEL3], L"");
}

// Must come last in the session, since the program ends here.
void CheckExit(Session& session) {
  Print(L"exit");
  PostClick(session[IDC_COMMAND2]);
  // Starts at a non-zero value, so a timeout or an unread code cannot look like a clean exit.
  DWORD exit_code = 1;
  Expect(session.WaitForExit(5000, &exit_code), L"Exit ends the program");
  Expect(exit_code == 0, L"exit code 0");
}

// ---- the settings file -----------------------------------------------------------------

std::wstring SettingsPath() {
  // The program reads Patdat32.ini from the system directory, so the file is replaced and restored
  // there.
  wchar_t folder[MAX_PATH];
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\Patdat32.ini";
}

// Returns nullopt only when the file cannot be opened. An existing empty file gives an empty
// string, so WriteBytes can later tell "missing" from "empty" when restoring.
std::optional<std::string> ReadBytes(const std::wstring& path) {
  // Shared for writing too: the stand-in for the browser may be adding to
  // the file being read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // A missing file comes back as nullopt and is not an error here.
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // The buffer is sized from the file's length at the moment of opening.
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  return bytes;
}

// Writes back exactly what ReadBytes returned. Passing nullopt removes the file, which restores
// the case where there was none.
void WriteBytes(const std::wstring& path, const std::optional<std::string>& bytes) {
  // Deleting a file that does not exist is harmless here.
  if (!bytes) {
    DeleteFileW(path.c_str());
    return;
  }
  // CREATE_ALWAYS truncates any existing file, so the content afterwards is exactly these bytes.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &written, nullptr);
  CloseHandle(file);
}

// ---- the system menu, the kept reports, drag and drop, the batch window ------------------

const std::wstring kNoReport = L"変換レポートはまだありません。";
// The report item is the menu's last: Up from its first item, then Enter.
// (Its letter R is also the one of the system's own Restore item.)
constexpr std::initializer_list<UINT> kReportItemKeys = {VK_UP, VK_RETURN};

// The folder where the program keeps its reports, found as it finds it.
std::wstring ReportsFolder() {
  // LOCALAPPDATA is read first. The shell's local application data folder is the fallback.
  wchar_t base[MAX_PATH] = L"";
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
  // GetEnvironmentVariableW returns 0 when the variable is unset. It returns the needed size,
  // which is at least MAX_PATH, when the buffer is too small. Either way the shell folder is used.
  if (length == 0 || length >= MAX_PATH) SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, base);
  return std::wstring(base) + L"\\mobu\\reports";
}

// Lists the *.html pages in the reports folder, sorted by name. An absent or empty folder gives an
// empty list.
std::vector<std::wstring> KeptPages() {
  std::vector<std::wstring> pages;
  WIN32_FIND_DATAW found;
  // Only the file names are collected, without the folder.
  HANDLE search = FindFirstFileW((ReportsFolder() + L"\\*.html").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return pages;
  do {
    pages.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The names begin with the time of their run, so after sorting, front() is the oldest page and
  // back() the newest.
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Run calls this first, so the pages found later come only from this test's runs.
void RemoveKeptPages() {
  for (const std::wstring& page : KeptPages()) DeleteFileW((ReportsFolder() + L"\\" + page).c_str());
}

// The lines the stand-in for the browser wrote: the paths it was asked to open.
std::vector<std::wstring> OpenedPages(const Options& options) {
  // Decodes the log as UTF-8 and splits it on '\n'. A trailing line without its '\n' is not
  // returned, so a line still being written is not counted.
  std::vector<std::wstring> lines;
  const auto bytes = ReadBytes(options.opened_log);
  if (!bytes) return lines;
  // UTF-16 needs no more code units than UTF-8 has bytes, so a buffer of the byte count is large
  // enough. The resize then trims it to what was converted.
  std::wstring text(bytes->size(), L'\0');
  text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes->data(), static_cast<int>(bytes->size()), text.data(),
                                  static_cast<int>(text.size())));
  std::size_t start = 0;
  // Each '\n' ends one line. Text after the last '\n' is left out.
  for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Waits until the stand-in for the browser was asked to open one more page; that page.
std::wstring NextOpened(const Options& options, std::size_t before) {
  // A timeout is not reported here. The caller sees it as the fallback text below.
  WaitUntil([&] { return OpenedPages(options).size() > before; }, 15000);
  const auto opened = OpenedPages(options);
  // Returns the newest line, or a text that cannot match a path, so the caller's ExpectText fails
  // with a readable message.
  return opened.size() > before ? opened.back() : L"(nothing opened)";
}

// Looks for the UTF-8 bytes of the text in the page file. A page that cannot be read holds
// nothing.
bool PageHolds(const std::wstring& page, const std::wstring& text) {
  const auto bytes = ReadBytes(ReportsFolder() + L"\\" + page);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  // Removes the NUL that the -1 length added to the converted text.
  utf8.pop_back();
  return bytes && bytes->find(utf8) != std::string::npos;
}

// Must run before any Execute, while the reports folder is still empty after RemoveKeptPages.
void CheckNoReportYet(Session& session) {
  Print(L"no report yet");
  // PostSystemMenuKeys returns false when the menu could not be shown. The keys then choose the
  // report item.
  Expect(PostSystemMenuKeys(session.form(), kReportItemKeys), L"Alt+Space shows the system menu");
  ExpectBoxes(session, {{kNoReport, kTitle, {IDOK}, IconKind::kInformation, IDOK}}, L"the report item before any run");
}

// Every Execute run of the session kept its page; the menu's item opens the newest.
void CheckKeptReports(Session& session, const Options& options, std::size_t runs) {
  // Expects one page for each run counted by runs_executed. It checks the newest and the oldest
  // page and then opens the newest through the system menu.
  Print(L"kept reports");
  const auto pages = KeptPages();
  // When the counts differ, the checks below would compare the wrong pages, so the function stops.
  if (!Expect(pages.size() == runs, L"a page for each run: " + std::to_wstring(pages.size()) + L", expected " +
                                        std::to_wstring(runs))) {
    return;
  }
  // The last run converted D:\GANBAN into D:\OUT\B-1.
  Expect(pages.back().size() > 20 && pages.back().substr(19) == L"-B-1.html",
         L"the newest page is named by time and folder: " + pages.back());
  // The newest page must name the destination and hold an SVG drawing of the boring.
  Expect(PageHolds(pages.back(), L"D:\\OUT\\B-1") && PageHolds(pages.back(), L"<svg"),
         L"the newest page tells of the run, with its boring log");
  // The oldest page belongs to the first Execute, the blank source, which was refused with this
  // text.
  Expect(PageHolds(pages.front(), L"指定されたパスは正しくありません。"), L"a refused run keeps its page too");

  // Lines are counted before the menu item is chosen, so NextOpened waits for the one line that it
  // adds.
  const std::size_t before = OpenedPages(options).size();
  // The program opens the page by starting the program registered for it. That program runs this
  // driver with --opened, which appends the path to the log.
  Expect(PostSystemMenuKeys(session.form(), kReportItemKeys), L"Alt+Space, the report item");
  ExpectText(NextOpened(options, before), ReportsFolder() + L"\\" + pages.back(),
             L"the report item opens the newest page in the browser");
  ExpectBoxes(session, {}, L"the report item");
}

// Drops paths onto the path boxes and expects the text each box takes. Afterwards the start-up
// texts are restored.
void CheckDrop(Session& session) {
  Print(L"drag and drop");
  // Text2 keeps a dropped folder or .xml file as it is. Text1 keeps a dropped folder without its
  // trailing backslash, and for a file it takes the folder that holds it.
  const struct {
    int box;
    std::wstring dropped, expected;
  } cases[] = {
      {IDC_TEXT2, L"D:\\GANBAN\\SUB1", L"D:\\GANBAN\\SUB1"},
      {IDC_TEXT1, L"D:\\GANBAN\\D10B.TXT", L"D:\\GANBAN"},
      {IDC_TEXT1, L"D:\\SHORT\\", L"D:\\SHORT"},
      {IDC_TEXT2, L"D:\\", L"D:\\"},
      {IDC_TEXT2, L"D:\\XML\\B-1.xml", L"D:\\XML\\B-1.xml"},  // an exchange file is a source
      {IDC_TEXT1, L"D:\\XML\\B-1.xml", L"D:\\XML"},           // but no destination
  };
  // Each drop is posted, so the new text is waited for rather than read at once.
  for (const auto& drop : cases) {
    // PostDrop returns false when no drop could be posted. The wait below then fails as well.
    Expect(PostDrop(session[drop.box], drop.dropped), L"a drop can be made: " + drop.dropped);
    // The message shows the text the box actually holds.
    Expect(WaitUntil([&] { return TextOf(session[drop.box]) == drop.expected; }),
           L"dropping " + drop.dropped + L" puts " + Quoted(drop.expected) + L", not " +
               Quoted(TextOf(session[drop.box])));
  }
  // Restores what later checks assume: D:\GANBAN in Text2 and an empty Text1.
  SendText(session[IDC_TEXT2], L"D:\\GANBAN");
  SendText(session[IDC_TEXT1], L"");
}

// The caption by which the batch window is found among the program's top windows.
const std::wstring kBatchCaption = L"一括変換";

// The batch window of the session, and its controls.
class BatchSession {
 public:
  // One object stands for one opening of the batch window. A window that was closed needs a new
  // object.
  explicit BatchSession(Session& session) : session_(session) {}

  // Opens the window through the system menu with the key B. It then waits until the window is
  // visible and its close button can be found.
  bool Open() {
    Expect(PostSystemMenuKeys(session_.form(), {'B'}), L"Alt+Space, B");
    // WaitUntil's result is not used. The Expect below decides from the window itself.
    WaitUntil([&] {
      window_ = FindTopWindow(session_.thread(), kBatchCaption);
      return window_ && IsWindowVisible(window_) && GetDlgItem(window_, IDC_BATCH_CLOSE);
    });
    // Returns false when the window never shows. CheckBatchWindow then skips every batch check.
    return Expect(window_ && IsWindowVisible(window_), L"Alt+Space, B opens the batch window");
  }
  HWND window() const { return window_; }
  // Handles are looked up each time, so nothing is cached that could outlive the window.
  HWND operator[](int id) const { return GetDlgItem(window_, id); }
  std::wstring Summary() const { return TextOf((*this)[IDC_BATCH_SUMMARY]); }
  // Reads four columns per row: the boring's folder, its result, its number of findings and its
  // message.
  std::vector<std::vector<std::wstring>> Rows() const { return ListViewRows((*this)[IDC_BATCH_LIST], 4); }
  // Counts the rows whose second column, the result, equals the given text.
  std::size_t RowsWith(const std::wstring& result) const {
    std::size_t count = 0;
    // The bool from the comparison adds 0 or 1.
    for (const auto& row : Rows()) count += row[1] == result;
    return count;
  }
  // The root texts are sent before the click is posted, so the run reads the new roots.
  void Start(const std::wstring& source, const std::wstring& destination) {
    SendText((*this)[IDC_SOURCE_ROOT], source);
    SendText((*this)[IDC_DESTINATION_ROOT], destination);
    PostClick((*this)[IDC_BATCH_RUN]);
  }
  // Waits until a boring of the batch in hand has ended (the run button and
  // the progress bar are cheap to ask, so the next step comes while the
  // batch goes on).
  bool WaitForProgress() const {
    // The run button is disabled and the progress bar is past 0, so at least one boring has ended.
    return WaitUntil([&] {
      return !IsWindowEnabled((*this)[IDC_BATCH_RUN]) && ProgressPosition((*this)[IDC_BATCH_PROGRESS]) > 0;
    }, 30000);
  }
  // Waits until the batch has ended: the run button is usable again.
  bool WaitForEnd(int milliseconds = 60000) const {
    // The short sleep comes before the wait, so the click posted by Start can reach the program
    // and disable the run button. Without it, the wait could end on the button being enabled
    // before the batch begins.
    Sleep(100);
    return WaitUntil([&] { return IsWindowEnabled((*this)[IDC_BATCH_RUN]) != FALSE; }, milliseconds);
  }

 private:
  // The main session owns the program. The batch window is searched for by its thread.
  Session& session_;
  HWND window_ = nullptr;
};

// The window must be owned by the main window. Stop and open report must be disabled, since no
// batch has run yet.
void CheckBatchLayout(BatchSession& batch, HWND form) {
  Print(L"batch window");
  Expect(GetWindow(batch.window(), GW_OWNER) == form, L"the batch window belongs to the main window");
  const std::pair<int, const wchar_t*> captions[] = {
      {IDC_SOURCE_LABEL, L"変換元ﾙｰﾄﾌｫﾙﾀﾞ ："}, {IDC_DESTINATION_LABEL, L"変換先ﾙｰﾄﾌｫﾙﾀﾞ ："},
      {IDC_SOURCE_BROWSE, L"参照..."},        {IDC_DESTINATION_BROWSE, L"参照..."},
      {IDC_BATCH_RUN, L"実行"},               {IDC_BATCH_STOP, L"中止"},
      {IDC_BATCH_OPEN_REPORT, L"レポートを開く"}, {IDC_BATCH_CLOSE, L"閉じる"}};
  // Every caption must match exactly, as with the main window.
  for (const auto& [id, caption] : captions) ExpectText(TextOf(batch[id]), caption, L"batch window caption");
  ExpectText(ClassOf(batch[IDC_BATCH_PROGRESS]), L"msctls_progress32", L"the progress bar's class");
  ExpectText(ClassOf(batch[IDC_BATCH_LIST]), L"SysListView32", L"the list's class");
  Expect((StyleOf(batch[IDC_BATCH_LIST]) & LVS_TYPEMASK) == LVS_REPORT, L"the list shows columns");
  // Both buttons wait for a batch: one to stop it, the other to open its page.
  Expect(!IsWindowEnabled(batch[IDC_BATCH_STOP]) && !IsWindowEnabled(batch[IDC_BATCH_OPEN_REPORT]),
         L"nothing to stop or open before a batch");
}

// "参照..." opens the system's folder picker with the box's question; Cancel
// leaves the box as it was.
void CheckFolderPicker(BatchSession& batch, Session& session) {
  // A text is put in first, so the check after Cancel can tell whether the box was left as it was.
  SendText(batch[IDC_SOURCE_ROOT], L"E:\\ARCHIVE");
  PostClick(batch[IDC_SOURCE_BROWSE]);
  HWND picker = nullptr;
  // The picker is found among the program thread's visible dialog windows (class #32770) by a
  // child whose text is the question.
  auto asks = [&] {
    for (HWND top : TopWindowsOf(session.thread())) {
      if (ClassOf(top) != L"#32770" || !IsWindowVisible(top)) continue;
      for (HWND child : ChildrenOf(top)) {
        if (TextOf(child) == L"変換元のルートフォルダを選んでください。") picker = top;
      }
    }
    return picker != nullptr;
  };
  if (!Expect(WaitUntil(asks), L"\"参照...\" opens the folder picker with its question")) return;
  // Cancel is posted as the button's command, as a click would send it.
  PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  Expect(WaitUntil([&] { return !IsWindow(picker); }), L"the folder picker closes on Cancel");
  // The box must still hold the text typed before the picker opened.
  ExpectText(TextOf(batch[IDC_SOURCE_ROOT]), L"E:\\ARCHIVE", L"Cancel leaves the source root");
}

// Three roots are refused before any boring runs: one without borings, a destination inside the
// source, and a relative path. Each refusal still keeps one page.
void CheckBatchRefusals(BatchSession& batch, Session& session) {
  // Every refusal has the main window's title, an OK button and the exclamation icon.
  const auto refused = [](std::wstring text) {
    return ExpectedBox{std::move(text), kTitle, {IDOK}, IconKind::kExclamation, IDOK};
  };
  // Each keeps its page, named by the last folder of its source root, which says why.
  const struct {
    // The second destination is typed in lower case, so the test for a destination inside the
    // source must ignore case. The second and third cases have the same page ending.
    std::wstring source, destination, message, page;
  } cases[] = {
      {L"D:\\GANBAN\\SUB1", L"E:\\BOUT", L"変換するボーリングのフォルダがありません。 D:\\GANBAN\\SUB1",
       L"-一括-SUB1.html"},
      {L"E:\\ARCHIVE", L"e:\\archive\\out", L"変換先のフォルダが変換元のフォルダの中にあります。",
       L"-一括-ARCHIVE.html"},
      {L"ARCHIVE", L"E:\\BOUT", L"指定されたパスは正しくありません。 ARCHIVE", L"-一括-ARCHIVE.html"},
  };
  // The page count is taken before each batch, so each case must add exactly one page.
  for (const auto& run : cases) {
    // Refusals add pages as well, so the count grows by one in each round.
    const std::size_t kept = KeptPages().size();
    batch.Start(run.source, run.destination);
    ExpectBoxes(session, {refused(run.message)}, L"a batch from " + run.source);
    // The batch must end with its list empty, since nothing was converted.
    Expect(batch.WaitForEnd() && batch.Rows().empty(), L"a refused batch lists nothing");
    const auto pages = KeptPages();
    // The newest page must end with the case's ending and hold the refusal text.
    Expect(pages.size() == kept + 1 && pages.back().ends_with(run.page) && PageHolds(pages.back(), run.message),
           L"a refused batch keeps its page with the refusal: " + (pages.empty() ? L"(none)" : pages.back()));
    // Open report becomes usable even after a refusal, since its page was kept.
    Expect(IsWindowEnabled(batch[IDC_BATCH_OPEN_REPORT]), L"\"レポートを開く\" after a refused batch");
  }
}

// E:\ARCHIVE holds three borings; the second one's G10.TXT ends inside its second record.
void CheckBatchRun(BatchSession& batch, Session& session, const Options& options) {
  // Runs a full batch over three borings and checks the rows, the progress bar, the summary line,
  // the written files, the kept page and open report.
  Print(L"batch run");
  // The folder is dropped onto the source root before Start types the same path. The wait checks
  // that the drop alone set the text.
  Expect(PostDrop(batch[IDC_SOURCE_ROOT], L"E:\\ARCHIVE"), L"a folder can be dropped onto the source root");
  Expect(WaitUntil([&] { return TextOf(batch[IDC_SOURCE_ROOT]) == L"E:\\ARCHIVE"; }),
         L"the source root takes the dropped folder");
  // WaitForEnd then waits up to its default of 60000 ms.
  batch.Start(L"E:\\ARCHIVE", L"E:\\BOUT");
  Expect(batch.WaitForEnd(), L"the batch ends");
  // Each row gives the folder, the result, the number of findings and the message. Only the failed
  // boring has a message.
  const std::vector<std::vector<std::wstring>> expected = {
      {L"E:\\ARCHIVE\\SITE1\\B-1\\GANBAN", L"完了", L"2", L""},
      {L"E:\\ARCHIVE\\SITE1\\B-2\\GANBAN", L"失敗", L"1",
       L"変換中にエラーが発生しました。 E:\\BOUT\\SITE1\\B-2\\G10.TXT 2 件目のデータが足りません。"},
      {L"E:\\ARCHIVE\\SITE2\\B-3", L"完了", L"2", L""},
  };
  const auto rows = batch.Rows();
  // Rows are compared whole and in order. They are printed after the check either way, to help
  // when it fails.
  Expect(rows == expected, L"one row for each boring with its result, findings and message");
  for (const auto& row : rows) Print(L"  " + Joined(row));
  // With three borings the bar's end is 3, and it must be reached even though one boring failed.
  Expect(ProgressPosition(batch[IDC_BATCH_PROGRESS]) == 3 && ProgressEnd(batch[IDC_BATCH_PROGRESS]) == 3,
         L"the progress bar is full");
  const std::wstring summary = batch.Summary();
  // The middle of the summary is not checked. The finding count of 5 is the sum of the rows'
  // findings, 2 + 1 + 2.
  Expect(summary.starts_with(L"完了 2、失敗 1、中止 0（全 3 本、") &&
             summary.ends_with(L"）。ボーリングでない XML の見送り 1、共有の表に追加した名前 0、指摘 5。"),
         L"the summary line (the index file passed by): " + summary);
  Expect(FileExists(L"E:\\BOUT\\SITE1\\B-1\\N4.TXT") && FileExists(L"E:\\BOUT\\SITE2\\B-3\\N4.TXT"),
         L"the borings were converted into their folders");

  // The batch's page is named by the last folder of its root, ARCHIVE.
  const auto pages = KeptPages();
  Expect(!pages.empty() && pages.back().ends_with(L"-一括-ARCHIVE.html"),
         L"the batch keeps its page: " + (pages.empty() ? L"(none)" : pages.back()));
  // Counted before the click, as in CheckKeptReports.
  const std::size_t before = OpenedPages(options).size();
  PostClick(batch[IDC_BATCH_OPEN_REPORT]);
  // Without a page nothing can be expected to open. The box check below still runs.
  if (!pages.empty()) {
    ExpectText(NextOpened(options, before), ReportsFolder() + L"\\" + pages.back(),
               L"\"レポートを開く\" opens the batch's page");
  }
  ExpectBoxes(session, {}, L"opening the batch's page");
  TakeScreenshot(options, L"batch");
}

// E:\BIG holds many small borings: the stop comes while they convert.
void CheckBatchStop(BatchSession& batch, std::size_t all) {
  // The stop comes after at least one boring has ended. The number ended is not fixed, so the
  // checks relate the counts to each other and to options.big_archive.
  Print(L"batch stop");
  // E:\BIGOUT is new, so this batch does not meet the output of another one.
  batch.Start(L"E:\\BIG", L"E:\\BIGOUT");
  // Waits until the first boring has ended, so the stop comes while the batch goes on.
  Expect(batch.WaitForProgress(), L"the big batch gets going");
  Expect(IsWindowEnabled(batch[IDC_BATCH_STOP]) && !IsWindowEnabled(batch[IDC_BATCH_RUN]),
         L"a batch in hand can be stopped, not started again: stop " +
             std::to_wstring(IsWindowEnabled(batch[IDC_BATCH_STOP])) + L", run " +
             std::to_wstring(IsWindowEnabled(batch[IDC_BATCH_RUN])) + L", at " +
             std::to_wstring(ProgressPosition(batch[IDC_BATCH_PROGRESS])));
  // Stop is clicked only after the button states have been read.
  PostClick(batch[IDC_BATCH_STOP]);
  Expect(batch.WaitForEnd(), L"the stopped batch ends");
  const std::size_t completed = batch.RowsWith(L"完了"), left = batch.RowsWith(L"未処理");
  // Each boring is either completed or not handled. With 100 borings, for example, 12 completed
  // and 88 left add up to all.
  Expect(completed > 0 && left > 0 && completed + left == all,
         L"the borings in hand ended, the rest were left: " + std::to_wstring(completed) + L" + " +
             std::to_wstring(left));
  const std::wstring summary = batch.Summary();
  Expect(summary.starts_with(L"中断しました。完了 " + std::to_wstring(completed) + L"、失敗 0、中止 0、未処理 " +
                             std::to_wstring(left) + L"（全 " + std::to_wstring(all) + L" 本、"),
         L"the summary tells of the stop: " + summary);
  // The bar counts only the completed borings.
  Expect(ProgressPosition(batch[IDC_BATCH_PROGRESS]) == static_cast<int>(completed),
         L"the progress bar shows the borings done");
}

// Closing the batch window while a batch goes on asks first; the main
// window stays usable meanwhile.
void CheckBatchClose(BatchSession& batch, Session& session) {
  // A batch goes on while the main window runs Execute. Then the close question is answered No and
  // then Yes.
  Print(L"batch close");
  // A destination other than the one of CheckBatchStop, so this batch's output is new.
  batch.Start(L"E:\\BIG", L"E:\\BIGOUT2");
  Expect(batch.WaitForProgress(), L"the batch gets going");
  // Settle succeeding shows that the main window's thread still handles messages.
  Expect(Settle(session.form()), L"the main window answers during the batch");
  // D:\OUT\B-3 is new, so the question is answered Yes. The boxes are answered on the program's
  // thread, which the batch shares.
  Execute(session, {L"a run of the main window during a batch", L"D:\\GANBAN", L"D:\\OUT\\B-3",
                    {NewFolderQuestion(IDYES)}, kCompleted, 0});
  Expect(FileExists(L"D:\\OUT\\B-3\\N4.TXT"), L"the main window converts while a batch goes on");
  // The run button is still disabled, so the batch has not yet ended.
  Expect(!IsWindowEnabled(batch[IDC_BATCH_RUN]), L"the batch still goes on");
  // The first answer is No. The Yes case below builds the same box again with the other answer.
  const ExpectedBox question{L"一括変換を中止して閉じますか？", kTitle, {IDYES, IDNO}, IconKind::kQuestion, IDNO};
  PostClick(batch[IDC_BATCH_CLOSE]);
  ExpectBoxes(session, {question}, L"closing during a batch, answered No");
  // After No, the window stays and the batch goes on.
  Expect(IsWindowVisible(batch.window()), L"No keeps the batch window");
  // The same close click is repeated, this time to be answered Yes.
  PostClick(batch[IDC_BATCH_CLOSE]);
  ExpectBoxes(session, {{question.text, kTitle, {IDYES, IDNO}, IconKind::kQuestion, IDYES}},
              L"closing during a batch, answered Yes");
  // Up to 30000 ms, since the window closes only after the borings that were already going have
  // ended.
  Expect(WaitUntil([&] { return !IsWindow(batch.window()); }, 30000),
         L"Yes closes the window once the borings in hand have ended");
}

// The checks run in a fixed order, because each one finds the window in the state the one before
// left it. After the close, a second opening must start fresh.
void CheckBatchWindow(Session& session, const Options& options, std::size_t big) {
  BatchSession batch(session);
  // If the window never opens, there is nothing to check.
  if (!batch.Open()) return;
  CheckBatchLayout(batch, session.form());
  CheckFolderPicker(batch, session);
  CheckBatchRefusals(batch, session);
  CheckBatchRun(batch, session, options);
  CheckBatchStop(batch, big);
  CheckBatchClose(batch, session);
  // The first object's window is gone, so a new object opens and finds the new window.
  BatchSession again(session);
  if (again.Open()) {
    Expect(again.Rows().empty() && TextOf(again[IDC_SOURCE_ROOT]).empty(), L"the batch window opens anew");
    PostClick(again[IDC_BATCH_CLOSE]);
    Expect(WaitUntil([&] { return !IsWindow(again.window()); }), L"\"閉じる\" closes an idle batch window");
  }
}

// Starts new instances of the program with broken or missing settings. Each instance must report
// the missing PATDAT setting and end without showing its window. The file is restored afterwards.
void CheckMissingSetting(const Options& options) {
  Print(L"no PATDAT setting");
  const std::wstring path = SettingsPath();
  // Kept as it was, including nullopt for a missing file, so the final WriteBytes restores the
  // exact state.
  const auto original = ReadBytes(path);
  // A content of nullopt means there is no file. An empty string means an empty file.
  struct Case {
    const wchar_t* name;
    std::optional<std::string> content;
  };
  // Every case, blank second line included, must give the same box.
  const Case cases[] = {
      {L"missing Patdat32.ini", std::nullopt},
      {L"empty Patdat32.ini", std::string()},
      {L"one line only", std::string("PATDAT\r\n")},
      {L"blank second line", std::string("PATDAT\r\n   \r\nD:\\PATDAT\\\r\n")},
  };
  // Each case writes its file before the program starts, since the program reads it at start-up.
  for (const Case& setting : cases) {
    WriteBytes(path, setting.content);
    // Each case has its own session. Its destructor kills a program that did not end, so the next
    // case starts alone.
    Session session(options);
    if (!session.Start()) continue;
    // The box is awaited for up to 15000 ms, as the window is at start-up.
    auto box = WaitForMessageBox(session.thread(), 15000);
    if (Expect(box.has_value(), std::wstring(setting.name) + L": a message box")) {
      ExpectText(box->text, kNoPatdat, std::wstring(setting.name) + L": message text");
      ExpectText(box->title, kTitle, std::wstring(setting.name) + L": message title");
      Expect(box->buttons == std::vector<int>{IDOK},
             std::wstring(setting.name) + L": OK only");
      Expect(box->icon == IconKind::kNone,
             std::wstring(setting.name) + L": message icon " + IconName(box->icon) + L", expected none");
      HWND form = FindTopWindow(session.thread(), kCaption);
      // The main window may exist, but it must not be visible while the box is shown.
      Expect(!form || !IsWindowVisible(form), std::wstring(setting.name) + L": the window is not shown");
      Answer(*box, IDOK);
    }
    // The program must end after OK without further input.
    Expect(session.WaitForExit(5000), std::wstring(setting.name) + L": the program ends");
    // The comparison covers the optionals too, so a missing file must still be missing.
    Expect(ReadBytes(path) == setting.content,
           std::wstring(setting.name) + L": the system directory keeps its settings file as it was");
  }
  // The original settings are restored after all cases, so later runs find them again.
  WriteBytes(path, original);
}

// The stand-in for the browser: appends the page to the log the driver named.
int NoteOpened(const std::wstring& page) {
  // Runs in the --opened mode. It appends the page path as one UTF-8 line to the log named by
  // MOBU_OPENED_LOG, which it inherited from the driver.
  wchar_t log[MAX_PATH] = L"";
  // Without the variable there is no log to write, and exit status 1 says so.
  if (!GetEnvironmentVariableW(L"MOBU_OPENED_LOG", log, MAX_PATH)) return 1;
  const int size = WideCharToMultiByte(CP_UTF8, 0, page.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, page.c_str(), -1, line.data(), size, nullptr, nullptr);
  // The length from the -1 conversion includes the terminating NUL. Replacing it with '\n' ends
  // the line without a second copy.
  line.back() = '\n';
  HANDLE file = INVALID_HANDLE_VALUE;
  // Opening is retried until WaitUntil gives up, in case another process holds the log at that
  // moment. FILE_APPEND_DATA writes each line at the current end.
  WaitUntil([&] {
    file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                       nullptr);
    return file != INVALID_HANDLE_VALUE;
  });
  // Exit status 1 marks a log that could not be opened.
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}

// Runs every check in order and returns the number of failures as the exit status.
int Run(const Options& options) {
  // This reads the file only, so it needs no running program.
  CheckVersionResource(options);
  // Clearing the kept pages first makes the page count in CheckKeptReports equal runs_executed.
  RemoveKeptPages();
  // The stand-in for the browser, started by the program, inherits this.
  SetEnvironmentVariableW(L"MOBU_OPENED_LOG", options.opened_log.c_str());
  // A log left over would add lines that NextOpened would count as new.
  DeleteFileW(options.opened_log.c_str());
  {
    // The session lives only in this block, so its program has ended or been killed before
    // CheckMissingSetting starts its own instances.
    Session session(options);
    // If the program does not start or its window never shows, every window check is skipped.
    if (session.Start() && session.WaitForWindow()) {
      // The pointer over the client area when no run is going on. The
      // reading must follow what the window sets: over its left edge the
      // pointer is another one.
      const HCURSOR normal_pointer = PointerOver(session.form());
      // The reading over HTLEFT must differ from the one over the client area, and the second
      // reading must agree with the first. Comparing pointers later only means something when both
      // hold.
      Expect(normal_pointer && PointerOver(session.form(), HTLEFT) != normal_pointer &&
                 PointerOver(session.form()) == normal_pointer,
             L"the window's pointer can be read");
      // The order matters. Start-up checks come first, while the texts are as the program set
      // them. CheckNoReportYet comes before any Execute. CheckKeptReports follows every counted
      // run. CheckExit ends the program.
      CheckStartUp(session);
      // Must come before the first Execute, while there is no kept page.
      CheckNoReportYet(session);
      CheckLayout(session);
      CheckTabOrder(session);
      CheckFolderLists(session);
      CheckDriveLists(session, options);
      CheckExecute(session, options);
      CheckFailedRun(session, normal_pointer);
      TakeScreenshot(options, L"window");
      CheckKeptReports(session, options, runs_executed);
      CheckDrop(session);
      CheckBatchWindow(session, options, options.big_archive);
      CheckMessageLineClears(session);
      CheckExit(session);
    }
  }
  // Runs after the main session's program has ended, since it replaces the settings file that
  // program read.
  CheckMissingSetting(options);
  Print(failures == 0 ? L"GUI test passed" : std::to_wstring(failures) + L" GUI check(s) failed");
  // The count of failed checks is also the process exit status.
  return failures;
}

}  // namespace
}  // namespace mobu::gui_test

// Runs either as the test driver or, with --opened PAGE, as the program started to open a page.
// The second mode only appends to the log.
int wmain(int argc, wchar_t** argv) {
  // The stand-in for the browser: notes the page it was asked to open.
  if (argc == 3 && std::wstring(argv[1]) == L"--opened") return mobu::gui_test::NoteOpened(argv[2]);
  // The flags are read in pairs of flag and value. An unknown flag is skipped together with the
  // word that follows it.
  mobu::gui_test::Options options;
  // The loop needs i + 1 < argc, so a last flag without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring flag = argv[i];
    if (flag == L"--program") options.program = argv[i + 1];
    else if (flag == L"--gone-folder") options.gone_folder = argv[i + 1];
    else if (flag == L"--screenshot-sync") options.screenshot_sync = argv[i + 1];
    else if (flag == L"--opened-log") options.opened_log = argv[i + 1];
    else if (flag == L"--big-archive") options.big_archive = std::wcstoul(argv[i + 1], nullptr, 10);
  }
  // Every flag is required except --screenshot-sync. A big archive count of 0, which wcstoul also
  // returns for text that is not a number, is refused.
  if (options.program.empty() || options.gone_folder.empty() || options.opened_log.empty() ||
      options.big_archive == 0) {
    std::fputs("usage: mobu_gui_driver --program MOBU.EXE --gone-folder FOLDER --opened-log FILE "
               "--big-archive N [--screenshot-sync PATH]\n"
               "       mobu_gui_driver --opened PAGE   (the stand-in for the browser)\n",
               stderr);
    // Exit status 64 is distinct from small counts of failed checks.
    return 64;
  }
  // From here on the exit status is the number of failed checks.
  return mobu::gui_test::Run(options);
}
