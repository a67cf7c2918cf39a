#pragma once
// The one window of the program, Form1: its controls, the handlers of their
// events, and the conversion run that Execute starts on a worker thread.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/batch_window.h"
#include "app/drive_list.h"
#include "app/folder_list.h"
#include "app/message_window.h"
#include "common/conversion_run.h"
#include "common/prompter.h"
#include "run/execute_run.h"

namespace mobu {

class MainWindow final : public MessageWindow {
 public:
  MainWindow() = default;
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window with all its controls, not yet shown.
  bool Create(HINSTANCE instance);
  void Show(int show_command);
  // Tab and the other keys that move between controls, and any input for
  // the window while a run goes on; true when the message was used up.
  bool HandleDialogKeys(MSG& message);

  // The parts of the load step.
  void CentreOnScreen();
  // The settings the start-up read, for every run of the window; the
  // message line then shows nothing a run left.
  void SetStartupSettings(StartupSettings settings) {
    settings_ = std::move(settings);
    message_shown_ = false;
  }
  DriveList& Drive2() { return drive2_; }
  FolderList& Dir2() { return dir2_; }

  Answer ShowMessage(const std::wstring& text, const std::wstring& title, MessageButtons buttons,
                     MessageIcon icon);

 private:
  class RunPrompter;
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateControls();
  void AddSystemMenuItems();
  HWND Control(int id) const;

  void OnCommand(int id, int code);
  void OnActivate(bool active);
  bool OnSetCursor();
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnClose();
  // The system menu's items.
  void OnBatchMenu();
  void OnReportMenu();

  // The handlers of the controls' events.
  void OnDir1Change();
  void OnDir2Change();
  void OnDrive1Change();
  void OnDrive2Change();
  void OnCommand1Click();
  void OnCommand2Click();
  void OnPicture1MouseDown();

  // The run on its worker thread, and what the window shows of it.
  void Run(RunRequest request);
  void OnRunSteps(bool begin);
  void OnRunEnded();
  bool IsInputForWindow(const MSG& message) const;
  void FocusAndSelect(PathBox box);
  void SetMessageLine(const std::wstring& text);
  void SetBusyPointer(bool busy);

  std::map<int, HWND> controls_;  // by control id
  HINSTANCE instance_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH grey_ = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to on activation
  DriveState drives_;  // the current drive and folders, the window's alone
  DriveList drive1_, drive2_;
  FolderList dir1_, dir2_;
  int last_good_dest_drive_ = 0;
  bool busy_ = false;
  bool running_ = false;
  std::thread run_;
  RunResult run_result_;  // written by the run, read once it has ended
  StartupSettings settings_;
  std::unique_ptr<BatchWindow> batch_;  // made when first opened
  // MessageShown: the message line shows the text a run left.
  bool message_shown_ = false;
};

}  // namespace mobu
