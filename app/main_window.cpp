#include "app/main_window.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "app/controls.h"
#include "app/drop_target.h"
#include "app/report_shelf.h"
#include "app/resource.h"
#include "batch/batch_summary.h"
#include "import/imported_run.h"
#include "report/kept_reports.h"
#include "platform/file_error.h"
#include "platform/file_system.h"

namespace mobu {

namespace {

constexpr wchar_t kWindowClass[] = L"MobuMainWindow";
constexpr UINT kPicture1MouseDown = WM_APP + 1;
// Sent by the run's thread: a question (LPARAM: the RunMessage), the steps
// beginning (WPARAM TRUE) or failing (FALSE); posted when the run has ended.
constexpr UINT kRunAsks = WM_APP + 3;
constexpr UINT kRunSteps = WM_APP + 4;
constexpr UINT kRunEnded = WM_APP + 5;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Every text the windows themselves can show, to test a font against.
std::wstring TextsShown() {
  std::wstring texts = kWindowCaption + kWorkingMessage + kCompletedMessage + kBatchWindowCaption +
                       kCompletedResult + kFailedResult + kRefusedResult + kNotStartedResult +
                       kRunningResult + kFolderColumn + kResultColumn + kFindingsColumn + kMessageColumn +
                       SummaryText(BatchCounts{.not_started = 1}, 1, std::chrono::seconds(0));
  for (auto table : {MainWindowControls(), BatchWindowControls()}) {
    for (const ControlSpec& spec : table) texts += spec.caption;
  }
  return texts;
}

// Messages that controls send to their parent: a container passes them on
// to the window, where the handlers are.
bool IsNotificationForWindow(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return true;
  }
  return false;
}

bool IsButtonDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return true;
  }
  return false;
}

UINT MessageBoxFlags(MessageButtons buttons, MessageIcon icon) {
  UINT flags = buttons == MessageButtons::kYesNo ? MB_YESNO : MB_OK;
  switch (icon) {
    case MessageIcon::kNone: break;
    case MessageIcon::kExclamation: flags |= MB_ICONEXCLAMATION; break;
    case MessageIcon::kInformation: flags |= MB_ICONINFORMATION; break;
    case MessageIcon::kQuestion: flags |= MB_ICONQUESTION; break;
  }
  return flags;
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_DROPFILES;
}

}  // namespace

// The window's side of a run on the worker thread: each call waits until
// the window's thread has carried it out, so that the boxes and the pointer
// keep the order of the run.
class MainWindow::RunPrompter final : public Prompter {
 public:
  explicit RunPrompter(HWND window) : window_(window) {}
  Answer Ask(const RunMessage& message) override {
    return static_cast<Answer>(SendMessageW(window_, kRunAsks, 0, reinterpret_cast<LPARAM>(&message)));
  }
  void StepsBegin() override { SendMessageW(window_, kRunSteps, TRUE, 0); }
  void StepsFailed() override { SendMessageW(window_, kRunSteps, FALSE, 0); }

 private:
  HWND window_;
};

MainWindow::~MainWindow() {
  // The window cannot close while a run goes on: a thread left here has ended.
  if (run_.joinable()) run_.join();
  batch_.reset();
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (grey_) DeleteObject(grey_);
}

bool MainWindow::Create(HINSTANCE instance) {
  instance_ = instance;
  grey_ = CreateSolidBrush(kGrey);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MOBU));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MOBU), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = grey_;
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class)) return false;

  WNDCLASSEXW panel_class{};
  panel_class.cbSize = sizeof(panel_class);
  panel_class.style = CS_DBLCLKS;
  panel_class.lpfnWndProc = PanelProc;
  panel_class.hInstance = instance;
  panel_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel_class.hbrBackground = grey_;
  panel_class.lpszClassName = kPanelClass;
  if (!RegisterClassExW(&panel_class)) return false;

  font_ = CreateControlFont(TextsShown());

  RECT outer{0, 0, TwipsToPixels(kFormClientWidth, DotsPerInchX()),
             TwipsToPixels(kFormClientHeight, DotsPerInchY())};
  AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  hwnd_ = CreateWindowExW(0, kWindowClass, kWindowCaption.c_str(), kWindowStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                          nullptr, nullptr, instance, Creator());
  if (!hwnd_) return false;
  CreateControls();
  return true;
}

void MainWindow::CreateControls() {
  for (const ControlSpec& spec : MainWindowControls()) {
    HWND container = spec.container == 0 ? hwnd_ : Control(spec.container);
    HWND control = MakeControl(spec, container, font_, instance_);
    controls_[spec.id] = control;
    if (spec.kind == ControlKind::kFrame) {
      // A group box holding controls: its notifications go on to the window.
      SetWindowLongPtrW(control, GWLP_USERDATA, SetWindowLongPtrW(control, GWLP_WNDPROC,
                                                                  reinterpret_cast<LONG_PTR>(FrameProc)));
    }
  }

  drive1_.Attach(Control(IDC_DRIVE1), drives_, [this] { OnDrive1Change(); });
  drive2_.Attach(Control(IDC_DRIVE2), drives_, [this] { OnDrive2Change(); });
  for (const ControlSpec& spec : MainWindowControls()) {
    if (spec.kind == ControlKind::kDriveList) {
      (spec.id == IDC_DRIVE1 ? drive1_ : drive2_).FitHeight(TwipsToPixels(spec.height, DotsPerInchY()));
    }
  }
  dir1_.Attach(Control(IDC_DIR1), drives_, [this] { OnDir1Change(); });
  dir2_.Attach(Control(IDC_DIR2), drives_, [this] { OnDir2Change(); });
  dir1_.FitItemHeight();
  dir2_.FitItemHeight();
  StackByTabIndex(MainWindowControls(), [this](int id) { return Control(id); });

  AcceptDrops(Control(IDC_TEXT2), DropTakes::kFoldersAndExchangeFiles);
  AcceptDrops(Control(IDC_TEXT1), DropTakes::kFolders);
  AddSystemMenuItems();
}

void MainWindow::AddSystemMenuItems() {
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_BATCH, kBatchMenuItem.c_str());
  AppendMenuW(menu, MF_STRING, IDM_REPORT, kReportMenuItem.c_str());
}

HWND MainWindow::Control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void MainWindow::Show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  focus_ = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  if (focus_) SetFocus(focus_);
}

bool MainWindow::HandleDialogKeys(MSG& message) {
  if (running_ && IsInputForWindow(message)) {
    if (message.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(message.wParam));
    return true;
  }
  if (batch_ && batch_->HandleDialogKeys(message)) return true;
  return IsDialogMessageW(hwnd_, &message);
}

void MainWindow::CentreOnScreen() {
  RECT outer;
  GetWindowRect(hwnd_, &outer);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the window procedures ----------------------------------------------------

LRESULT CALLBACK MainWindow::PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (IsNotificationForWindow(message)) return SendMessageW(GetParent(hwnd), message, wparam, lparam);
  if (IsButtonDown(message)) SendMessageW(GetParent(hwnd), kPicture1MouseDown, 0, 0);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK MainWindow::FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto button_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (IsNotificationForWindow(message)) {
    return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wparam, lparam);
  }
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(hwnd, &client);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, wparam, reinterpret_cast<LPARAM>(hwnd)));
    FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
    return 1;
  }
  return CallWindowProcW(button_proc, hwnd, message, wparam, lparam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return GreyBackground(reinterpret_cast<HDC>(wparam), grey_);
    case WM_MEASUREITEM:
      // The drive and folder lists fit their entries to their font and
      // size once they are made.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = 18;
      return TRUE;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_SETFOCUS:
      if (focus_ && IsWindow(focus_)) SetFocus(focus_);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case kPicture1MouseDown:
      OnPicture1MouseDown();
      return 0;
    case kRunAsks: {
      const auto& asked = *reinterpret_cast<const RunMessage*>(lparam);
      return static_cast<LRESULT>(ShowMessage(asked.text, asked.title, asked.buttons, asked.icon));
    }
    case kRunSteps:
      OnRunSteps(wparam != FALSE);
      return 0;
    case kRunEnded:
      OnRunEnded();
      return 0;
    case WM_SYSCOMMAND:
      switch (wparam & 0xFFF0) {
        case IDM_BATCH: OnBatchMenu(); return 0;
        case IDM_REPORT: OnReportMenu(); return 0;
      }
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void MainWindow::OnCommand(int id, int code) {
  switch (id) {
    case IDC_DIR1: dir1_.OnNotify(code); break;
    case IDC_DIR2: dir2_.OnNotify(code); break;
    case IDC_DRIVE1: drive1_.OnNotify(code); break;
    case IDC_DRIVE2: drive2_.OnNotify(code); break;
    case IDC_COMMAND1: if (code == BN_CLICKED) OnCommand1Click(); break;
    case IDC_COMMAND2: if (code == BN_CLICKED) OnCommand2Click(); break;
  }
}

void MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID == IDC_DIR1) dir1_.DrawItem(item);
  if (item.CtlID == IDC_DIR2) dir2_.DrawItem(item);
  if (item.CtlID == IDC_DRIVE1) drive1_.DrawItem(item);
  if (item.CtlID == IDC_DRIVE2) drive2_.DrawItem(item);
}

void MainWindow::OnActivate(bool active) {
  // Keep the control that had the focus, and give it back when the window
  // is active again (after a message box, for example).
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
  } else if (focus_ && IsWindow(focus_)) {
    SetFocus(focus_);
  }
}

bool MainWindow::OnSetCursor() {
  if (!busy_) return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

void MainWindow::OnClose() {
  // A run holds the window until it ends; closing in the middle of it would
  // pull the window away from under the run.
  if (running_) return;
  // A batch in hand is stopped first, at the user's word; the borings in
  // hand end before the program does.
  if (batch_ && !batch_->AskToStop()) return;
  batch_.reset();
  DestroyWindow(hwnd_);
}

void MainWindow::OnBatchMenu() {
  if (!batch_) batch_ = std::make_unique<BatchWindow>(instance_, hwnd_, font_, grey_, settings_);
  batch_->Show();
}

void MainWindow::OnReportMenu() {
  const std::optional<std::wstring> latest = LatestReport(NativeFileSystem(), ReportsFolder());
  if (latest) {
    OpenInBrowser(hwnd_, *latest);
  } else {
    ShowMessage(kNoReportMessage, kApplicationTitle, MessageButtons::kOk, MessageIcon::kInformation);
  }
}

// ---- the handlers of the controls' events --------------------------------------

void MainWindow::OnDir1Change() {
  SetWindowTextW(Control(IDC_TEXT1), dir1_.Path().c_str());
  drives_.ChangeFolder(dir1_.Path());
}

void MainWindow::OnDir2Change() {
  SetWindowTextW(Control(IDC_TEXT2), dir2_.Path().c_str());
  drives_.ChangeFolder(dir2_.Path());
}

// Each step that fails puts the last good drive back (which runs this
// handler again for it), says nothing, and the next step goes on.
void MainWindow::OnDrive1Change() {
  auto return_to_last_good = [this] { drive1_.SetListIndex(last_good_dest_drive_); };
  if (!dir1_.SetPath(drive1_.Drive().substr(0, 2))) return_to_last_good();
  last_good_dest_drive_ = drive1_.ListIndex();
  const std::wstring drive = drive1_.Drive();
  if (drive.empty() || !drives_.ChangeDrive(drive[0])) return_to_last_good();
}

// Each step that fails says so and the next step goes on; the folder list
// keeps showing what it showed.
void MainWindow::OnDrive2Change() {
  const std::wstring drive = drive2_.Drive().substr(0, 2);
  auto say_no_ganban = [this] {
    ShowMessage(kNoGanbanMessage, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone);
  };
  if (!dir2_.SetPath(drive + L"\\ganban")) say_no_ganban();
  if (drive.empty() || !drives_.ChangeDrive(drive[0])) say_no_ganban();
}

void MainWindow::OnCommand1Click() {
  // The window takes no input during a run; a click already queued when it
  // began must not start a second one.
  if (running_) return;
  running_ = true;
  SetMessageLine(kWorkingMessage);
  run_ = std::thread(&MainWindow::Run, this,
                     RunRequest{WindowText(Control(IDC_TEXT2)), WindowText(Control(IDC_TEXT1))});
}

void MainWindow::OnCommand2Click() { OnClose(); }

void MainWindow::OnPicture1MouseDown() {
  if (!message_shown_) return;
  SetWindowTextW(Control(IDC_LABEL3), L"");
  message_shown_ = false;
}

// ---- the conversion run ------------------------------------------------------------

// On the run's thread. The run reports every failure itself; its report is
// kept whatever the outcome.
void MainWindow::Run(RunRequest request) {
  RunPrompter prompter(hwnd_);
  RunReport report;
  run_result_ = ConvertBoring(NativeFileSystem(), settings_, request, prompter, &report);
  const std::wstring folder = RunFolderName(report.source, report.destination);
  KeepPage(NativeFileSystem(), {std::move(report)}, folder);
  PostMessageW(hwnd_, kRunEnded, 0, 0);
}

void MainWindow::OnRunSteps(bool begin) {
  SetBusyPointer(begin);
  if (begin) {
    // What the run leaves on the message line from here on is its own: a
    // press on the picture clears it.
    message_shown_ = true;
  } else {
    SetMessageLine(L"");
  }
}

// The window is ready for the next run, with the refused path box in hand.
void MainWindow::OnRunEnded() {
  run_.join();
  SetBusyPointer(false);
  if (run_result_.refused_box) FocusAndSelect(*run_result_.refused_box);
  SetMessageLine(run_result_.outcome == RunOutcome::kCompleted ? kCompletedMessage : L"");
  running_ = false;
}

bool MainWindow::IsInputForWindow(const MSG& message) const {
  return IsInput(message.message) && (message.hwnd == hwnd_ || IsChild(hwnd_, message.hwnd));
}

void MainWindow::FocusAndSelect(PathBox box) {
  HWND text_box = Control(box == PathBox::kSource ? IDC_TEXT2 : IDC_TEXT1);
  focus_ = text_box;
  SetFocus(text_box);
  SendMessageW(text_box, EM_SETSEL, 0, -1);
}

void MainWindow::SetMessageLine(const std::wstring& text) {
  SetWindowTextW(Control(IDC_LABEL3), text.c_str());
}

Answer MainWindow::ShowMessage(const std::wstring& text, const std::wstring& title,
                               MessageButtons buttons, MessageIcon icon) {
  HWND owner = hwnd_ && IsWindowVisible(hwnd_) ? hwnd_ : nullptr;
  switch (MessageBoxW(owner, text.c_str(), title.c_str(), MessageBoxFlags(buttons, icon))) {
    case IDYES: return Answer::kYes;
    case IDNO: return Answer::kNo;
    default: return Answer::kOk;
  }
}

void MainWindow::SetBusyPointer(bool busy) {
  busy_ = busy;
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

}  // namespace mobu
