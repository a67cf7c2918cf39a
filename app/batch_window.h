#pragma once
// The batch window: converts every boring below a source root folder into a
// destination root folder on a worker thread, the windows staying usable
// meanwhile; each boring's row shows its result as it ends, the progress bar
// and the line below the list how far the batch is. Stopped at the user's
// word as Ctrl-C stops the headless batch; its report kept and opened.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/message_window.h"
#include "batch/batch_run.h"
#include "batch/batch_summary.h"
#include "common/conversion_run.h"

namespace mobu {

class BatchWindow final : public MessageWindow {
 public:
  BatchWindow(HINSTANCE instance, HWND owner, HFONT font, HBRUSH grey, StartupSettings settings);
  // Stops a batch in hand and waits for the borings in hand to end.
  ~BatchWindow() override;

  // Makes the window (once) and brings it to the front.
  bool Show();
  bool IsOpen() const { return hwnd_ != nullptr; }
  bool Running() const { return worker_.joinable(); }
  // Tab and the other keys that move between controls.
  bool HandleDialogKeys(MSG& message);
  // Asks whether to stop the batch in hand; true, and the batch told to
  // stop, when the user says so.
  bool AskToStop();

 private:
  // A boring's row of the list.
  struct Row {
    std::wstring result;
    std::wstring findings;
    std::wstring message;
  };
  // What the worker tells the window, under the mutex.
  struct Shared {
    bool planned = false;
    std::wstring refusal;
    std::vector<Boring> borings;
    std::map<std::size_t, Row> changed;  // rows told since the window last looked
    std::size_t done = 0;
    bool ended = false;
    std::wstring summary;
    std::optional<std::wstring> report;
    bool look_asked = false;  // a look is asked for and not yet taken
  };
  class Progress;

  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool Create();
  void CreateControls();
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }

  void OnCommand(int id, int code);
  void OnRun();
  void OnStop();
  void OnBrowse(int text_box, const std::wstring& title);
  void OnOpenReport();
  void OnClose();
  // Shows what the worker told since the last look.
  void OnBatchChanged();
  void SetRow(std::size_t index, const Row& row);
  void EnableButtons();

  // The worker thread: plans the batch, converts it, keeps its report.
  void Work(HWND window, std::wstring source, std::wstring destination);
  void Convert(HWND window, const std::wstring& source, const std::wstring& destination);
  void Tell(HWND window, const std::function<void(Shared&)>& change);

  HINSTANCE instance_;
  HWND owner_;
  HFONT font_;
  HBRUSH grey_;
  StartupSettings settings_;

  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Shared shared_;
  bool close_when_ended_ = false;
  std::optional<std::wstring> report_;  // the page of the last batch
};

}  // namespace mobu
