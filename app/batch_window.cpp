/*
 * Runs a batch conversion on a worker thread while the window stays responsive, and shows each
 * boring's progress in a list. The worker reports only through Tell, which edits Shared under the
 * mutex and posts kBatchChanged. It posts again only after the window has taken the last look.
 * OnBatchChanged copies what was told, updates the list, progress bar and buttons outside the
 * lock, and joins the worker once the batch has ended. A close asked for during a batch sets
 * close_when_ended_, and the window destroys itself when that end arrives.
 */
#include "app/batch_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <new>
#include <utility>

#include "app/controls.h"
#include "app/drop_target.h"
#include "app/report_shelf.h"
#include "app/resource.h"
#include "batch/borings.h"
#include "common/messages.h"
#include "report/kept_reports.h"

namespace mobu {
namespace {

// Registered on the first Create and found by GetClassInfoExW on later ones, so a second window
// reuses the class.
constexpr wchar_t kBatchWindowClass[] = L"MobuBatchWindow";
// The worker told something new: the window looks under the mutex.
constexpr UINT kBatchChanged = WM_APP + 2;
// Has no sizing border and no maximize box. Create passes the same style to AdjustWindowRectEx and
// CreateWindowExW, so the outer size fits the client area exactly.
constexpr DWORD kBatchWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Folder picker callback. `start` is the lParam set in OnBrowse, either a path string or 0. When
// the dialog opens it preselects that path, and TRUE tells the dialog that lParam is a path rather
// than an item list.
int CALLBACK StartPickerAt(HWND picker, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && start) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

// Tells the window as borings start and end; called one at a time by the
// batch's threads.
class BatchWindow::Progress : public BatchProgress {
 public:
  // Keeps the window handle so every report can be posted to the window that started the batch.
  Progress(BatchWindow& window, HWND hwnd) : window_(window), hwnd_(hwnd) {}

  // Capturing by reference is sound because Tell runs the change before returning.
  void Started(std::size_t index, const Boring&) override {
    window_.Tell(hwnd_, [&](Shared& shared) { shared.changed[index] = Row{kRunningResult, L"", L""}; });
  }
  // counts_ is touched only here, outside the mutex. Convert reads it after RunBatch has returned.
  void Finished(std::size_t index, const Boring&, const RunReport& report) override {
    counts_.Count(report);
    window_.Tell(hwnd_, [&](Shared& shared) {
      shared.changed[index] = Row{ResultText(report.outcome), std::to_wstring(report.findings.size()),
                                  report.StopReason()};
      // done becomes the progress bar position, against the range of all planned borings.
      ++shared.done;
    });
  }
  BatchCounts& counts() { return counts_; }

 private:
  BatchWindow& window_;
  HWND hwnd_;
  BatchCounts counts_;
};

BatchWindow::BatchWindow(HINSTANCE instance, HWND owner, HFONT font, HBRUSH grey, StartupSettings settings)
    : instance_(instance), owner_(owner), font_(font), grey_(grey), settings_(std::move(settings)) {}

// Asks a running batch to stop, then waits for it. Because of this order the worker has finished
// with shared_ and this object before the window goes.
BatchWindow::~BatchWindow() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  if (hwnd_) DestroyWindow(hwnd_);
}

// The window is created on the first call only. Later calls just show it again and bring it
// forward.
bool BatchWindow::Show() {
  if (!hwnd_ && !Create()) return false;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  return true;
}

// False while no window exists, so the caller's message loop handles the message itself.
bool BatchWindow::HandleDialogKeys(MSG& message) {
  return hwnd_ && IsDialogMessageW(hwnd_, &message);
}

// Returns true at once when no batch runs. Otherwise it only raises stop_ and does not wait for
// the borings in hand to end.
bool BatchWindow::AskToStop() {
  if (!Running()) return true;
  if (MessageBoxW(hwnd_, kStopAndCloseQuestion.c_str(), kApplicationTitle.c_str(),
                  MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return false;
  }
  stop_ = true;
  return true;
}

bool BatchWindow::Create() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (!GetClassInfoExW(instance_, kBatchWindowClass, &window_class)) {
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance_;
    window_class.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_MOBU));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = grey_;
    window_class.lpszClassName = kBatchWindowClass;
    if (!RegisterClassExW(&window_class)) return false;
  }
  // Converts the client size from twips and grows it to the outer window size. For example, 9975
  // twips at 96 dpi is 665 pixels before borders and caption are added.
  RECT outer{0, 0, TwipsToPixels(kBatchClientWidth, DotsPerInchX()),
             TwipsToPixels(kBatchClientHeight, DotsPerInchY())};
  AdjustWindowRectEx(&outer, kBatchWindowStyle, FALSE, WS_EX_CONTROLPARENT);
  // Opened over the main window, a little below and to the right of its corner.
  RECT owner{};
  GetWindowRect(owner_, &owner);
  // Success is judged by hwnd_ afterwards, not by the handle CreateWindowExW returns.
  CreateWindowExW(WS_EX_CONTROLPARENT, kBatchWindowClass, kBatchWindowCaption.c_str(), kBatchWindowStyle,
                  owner.left + 32, owner.top + 32, outer.right - outer.left, outer.bottom - outer.top, owner_,
                  nullptr, instance_, Creator());
  if (!hwnd_) return false;
  CreateControls();
  return true;
}

void BatchWindow::CreateControls() {
  // All controls must exist before StackByTabIndex reorders them, which is why the creation loop
  // runs first.
  for (const ControlSpec& spec : BatchWindowControls()) MakeControl(spec, hwnd_, font_, instance_);
  StackByTabIndex(BatchWindowControls(), [this](int id) { return Control(id); });
  AcceptDrops(Control(IDC_SOURCE_ROOT), DropTakes::kFolders);
  AcceptDrops(Control(IDC_DESTINATION_ROOT), DropTakes::kFolders);

  HWND list = Control(IDC_BATCH_LIST);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Column widths in twips. Their sum is 9250, which fits inside the list's 9495. For example,
  // 3900 twips at 96 dpi is 260 pixels.
  const std::pair<const std::wstring*, int> columns[] = {
      {&kFolderColumn, 3900}, {&kResultColumn, 750}, {&kFindingsColumn, 750}, {&kMessageColumn, 3850}};
  int index = 0;
  for (const auto& [title, twips] : columns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(title->c_str());
    column.cx = TwipsToPixels(twips, DotsPerInchX());
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&column));
  }
  // With no batch running, Run and the inputs are enabled, and Stop and Open report are disabled.
  EnableButtons();
  SetFocus(Control(IDC_SOURCE_ROOT));
}

LRESULT BatchWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels and buttons are painted on the window's grey instead of the system face colour.
      return GreyBackground(reinterpret_cast<HDC>(wparam), grey_);
    case kBatchChanged:
      OnBatchChanged();
      return 0;
    // Handled here rather than by DefWindowProcW so that closing during a batch asks first.
    case WM_CLOSE:
      OnClose();
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void BatchWindow::OnCommand(int id, int code) {
  // Only clicks are acted on. Escape arrives as an IDCANCEL click through IsDialogMessageW.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_BATCH_RUN: OnRun(); break;
    case IDC_BATCH_STOP: OnStop(); break;
    case IDC_BATCH_OPEN_REPORT: OnOpenReport(); break;
    case IDC_BATCH_CLOSE:
    case IDCANCEL: OnClose(); break;  // Escape
    case IDC_SOURCE_BROWSE: OnBrowse(IDC_SOURCE_ROOT, kPickSourceRoot); break;
    case IDC_DESTINATION_BROWSE: OnBrowse(IDC_DESTINATION_ROOT, kPickDestinationRoot); break;
  }
}

// Clears everything the previous batch showed. Resetting shared_ without the lock is sound because
// no worker runs at this point.
void BatchWindow::OnRun() {
  if (Running()) return;
  SendMessageW(Control(IDC_BATCH_LIST), LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(Control(IDC_BATCH_PROGRESS), PBM_SETPOS, 0, 0);
  SetWindowTextW(Control(IDC_BATCH_SUMMARY), kWorkingMessage.c_str());
  shared_ = Shared{};
  stop_ = false;
  report_.reset();
  // The worker gets its own copies of both text boxes' text. Running() stays true until
  // OnBatchChanged joins the thread.
  worker_ = std::thread(&BatchWindow::Work, this, hwnd_, WindowText(Control(IDC_SOURCE_ROOT)),
                        WindowText(Control(IDC_DESTINATION_ROOT)));
  EnableButtons();
}

// Only raises the flag that RunBatch was given. Borings already running still finish and report.
void BatchWindow::OnStop() { stop_ = true; }

// `start` must outlive SHBrowseForFolderW, because its buffer is passed to the callback through
// lParam. An empty box passes 0, so nothing is preselected.
void BatchWindow::OnBrowse(int text_box, const std::wstring& title) {
  const std::wstring start = WindowText(Control(text_box));
  BROWSEINFOW browse{};
  browse.hwndOwner = hwnd_;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = StartPickerAt;
  browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST picked = SHBrowseForFolderW(&browse);
  if (!picked) return;
  wchar_t path[MAX_PATH] = L"";
  // If the item has no file system path, the text box keeps its old text. The item list is freed
  // either way.
  if (SHGetPathFromIDListW(picked, path)) SetWindowTextW(Control(text_box), path);
  CoTaskMemFree(picked);
}

void BatchWindow::OnOpenReport() {
  if (report_) OpenInBrowser(hwnd_, *report_);
}

// With no batch running, the window closes at once. Otherwise the user is asked, and the close
// waits for the batch to end.
void BatchWindow::OnClose() {
  if (!Running()) {
    DestroyWindow(hwnd_);
    return;
  }
  // Once close_when_ended_ is set the question has been answered, so later close requests do
  // nothing.
  if (close_when_ended_ || !AskToStop()) return;
  // The batch may have ended while the question was open.
  if (!Running()) {
    DestroyWindow(hwnd_);
    return;
  }
  // OnBatchChanged destroys the window when the end arrives. EnableButtons now disables Stop
  // because stop_ is set.
  close_when_ended_ = true;
  EnableButtons();
}

// Takes a snapshot under the lock and does the slow list work after releasing it, so the worker is
// never held up by drawing.
void BatchWindow::OnBatchChanged() {
  Shared told;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Cleared before the snapshot is taken, so anything told after the lock is released posts a
    // new look.
    shared_.look_asked = false;
    told.planned = std::exchange(shared_.planned, false);
    // The plan is told once per batch, so the borings are copied only on that look.
    if (told.planned) told.borings = shared_.borings;
    // The swap empties the shared map, so each change is shown once. Because rows are keyed by
    // index, a boring that started and finished between two looks shows only its finished row.
    told.changed.swap(shared_.changed);
    told.done = shared_.done;
    // Several looks may be asked for after the end: the first one ends the batch.
    told.ended = std::exchange(shared_.ended, false);
    told.refusal = shared_.refusal;
    told.summary = shared_.summary;
    told.report = shared_.report;
  }
  HWND list = Control(IDC_BATCH_LIST);
  if (told.planned) {
    // The range runs from 0 to the planned count, and done moves the bar through it. A refused
    // batch with no borings gives a range of 0 to 0.
    SendMessageW(Control(IDC_BATCH_PROGRESS), PBM_SETRANGE32, 0, static_cast<LPARAM>(told.borings.size()));
    // Redraw is off while every row is inserted, and LVM_SETITEMCOUNT allocates the rows ahead of
    // time.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, told.borings.size(), 0);
    for (std::size_t i = 0; i < told.borings.size(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = const_cast<wchar_t*>(told.borings[i].source.c_str());
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      SetRow(i, Row{kNotStartedResult, L"", L""});
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  }
  for (const auto& [index, row] : told.changed) SetRow(index, row);
  if (!told.changed.empty()) {
    // Scrolls to the highest index changed, the last entry of the ordered map.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(told.changed.rbegin()->first), FALSE);
  }
  SendMessageW(Control(IDC_BATCH_PROGRESS), PBM_SETPOS, told.done, 0);
  if (!told.ended) return;

  // ended is the worker's last report before its thread function returns, so this join only waits
  // for the thread to exit.
  worker_.join();
  report_ = told.report;
  // Summary is empty for a refused batch or an escaped exception, so the working message is
  // cleared then.
  SetWindowTextW(Control(IDC_BATCH_SUMMARY), told.summary.c_str());
  EnableButtons();
  // A close was asked for during the batch. The window is destroyed and the refusal box is
  // skipped.
  if (close_when_ended_) {
    DestroyWindow(hwnd_);
    return;
  }
  if (!told.refusal.empty()) {
    MessageBoxW(hwnd_, told.refusal.c_str(), kApplicationTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

// Fills columns 1 to 3. Column 0, the folder, was set when the row was inserted.
void BatchWindow::SetRow(std::size_t index, const Row& row) {
  HWND list = Control(IDC_BATCH_LIST);
  int column = 1;
  for (const std::wstring* text : {&row.result, &row.findings, &row.message}) {
    LVITEMW item{};
    item.iSubItem = column++;
    item.pszText = const_cast<wchar_t*>(text->c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
  }
}

// Stop is enabled only while a batch runs and has not yet been told to stop. Open report needs an
// ended batch that kept a page. The root fields and browse buttons are locked while running.
void BatchWindow::EnableButtons() {
  const bool running = Running();
  EnableWindow(Control(IDC_BATCH_RUN), !running);
  EnableWindow(Control(IDC_BATCH_STOP), running && !stop_);
  EnableWindow(Control(IDC_BATCH_OPEN_REPORT), !running && report_.has_value());
  for (int id : {IDC_SOURCE_ROOT, IDC_DESTINATION_ROOT, IDC_SOURCE_BROWSE, IDC_DESTINATION_BROWSE}) {
    EnableWindow(Control(id), !running);
  }
}

// ---- the worker thread -------------------------------------------------------

void BatchWindow::Tell(HWND window, const std::function<void(Shared&)>& change) {
  // The change runs on the calling thread while the lock is held, so lambdas may capture the
  // caller's locals by reference.
  std::lock_guard<std::mutex> hold(mutex_);
  change(shared_);
  // One look asked for at a time: however fast the borings end, the window
  // takes what they told in one go and stays free for its user.
  if (!std::exchange(shared_.look_asked, true)) PostMessageW(window, kBatchChanged, 0, 0);
}

// Source and destination arrive by value, so the thread owns its copies. Either catch still tells
// ended, so OnBatchChanged always joins the thread.
void BatchWindow::Work(HWND window, std::wstring source, std::wstring destination) {
  // Each boring's run reports its own failures; what escapes them (memory
  // running out while the report is made, say) ends the batch with a word
  // rather than the program.
  try {
    Convert(window, source, destination);
  } catch (const std::bad_alloc&) {
    Tell(window, [](Shared& shared) {
      shared.refusal = kOutOfMemoryReason;
      shared.ended = true;
    });
  } catch (...) {
    Tell(window, [](Shared& shared) {
      shared.refusal = kInternalErrorReason;
      shared.ended = true;
    });
  }
}

void BatchWindow::Convert(HWND window, const std::wstring& source, const std::wstring& destination) {
  // Taken before planning, so the elapsed time covers planning, converting and keeping the report.
  const auto start = std::chrono::steady_clock::now();
  BatchPlan plan = PlanBatch(NativeFileSystem(), source, destination);
  // Told even when the plan is refused, so the list shows what was found and the refusal reaches
  // the window.
  Tell(window, [&](Shared& shared) {
    shared.planned = true;
    shared.refusal = plan.refusal;
    shared.borings = plan.borings;
  });
  if (!plan.refusal.empty()) {
    // A refused batch keeps its page too, which says why: named by the
    // source root as typed when it could not be made out.
    const std::wstring folder = BatchFolderName(plan.source_root.empty() ? source : plan.source_root);
    // A page that cannot be kept leaves report empty, and Open report stays disabled.
    std::optional<std::wstring> report =
        KeepPage(NativeFileSystem(), {}, folder,
                 ReportHeading{.refusal = plan.refusal, .passed_by = plan.passed_by, .batch = true});
    Tell(window, [&](Shared& shared) {
      shared.report = report;
      shared.ended = true;
    });
    return;
  }
  // Lives on the worker's stack for the whole RunBatch call that reports through it.
  Progress progress(*this, window);
  // stop_ is shared with the batch, so Stop, AskToStop and the destructor all reach the borings in
  // hand.
  BatchOutcome outcome =
      RunBatch(NativeFileSystem(), settings_, plan.borings, DefaultJobs(), progress, stop_);
  // The counts from finished runs are completed with what only the outcome and the plan know.
  progress.counts().not_started = outcome.not_started.size();
  progress.counts().interrupted = outcome.interrupted;
  progress.counts().passed_by = plan.passed_by.size();
  // Truncated to whole seconds, so a 2.9-second batch reports 2.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  const std::wstring summary = SummaryText(progress.counts(), plan.borings.size(), elapsed);
  std::optional<std::wstring> report =
      KeepPage(NativeFileSystem(), std::move(outcome.runs), BatchFolderName(plan.source_root),
               ReportHeading{.interrupted = outcome.interrupted,
                             .not_started = std::move(outcome.not_started),
                             .passed_by = std::move(plan.passed_by),
                             .batch = true});
  // The last report of a batch that ran. Summary and report arrive together with ended, so the
  // window shows them on the same look that joins the thread.
  Tell(window, [&](Shared& shared) {
    shared.summary = summary;
    shared.report = report;
    shared.ended = true;
  });
}

}  // namespace mobu
