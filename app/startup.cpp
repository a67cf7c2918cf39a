#include "app/startup.h"

#include <commctrl.h>
#include <ole2.h>

#include "common/folder_setting.h"

namespace mobu {

bool LoadForm1(MainWindow& window) {
  window.CentreOnScreen();
  const PatdatSetting patdat = ReadPatdatStartup(NativeFileSystem());
  StartupSettings settings{patdat.folder};
  if (settings.patdat_folder.empty()) {
    window.ShowMessage(patdat.message, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone);
    return false;
  }
  window.SetStartupSettings(std::move(settings));
  // No data folder on the current drive: the source fields stay empty.
  window.Dir2().SetPath(window.Drive2().Drive().substr(0, 2) + L"\\ganban");
  return true;
}

int RunProgram(HINSTANCE instance, int show_command) {
  // The folder picker and the shell's drag and drop need COM on this thread;
  // the batch window's progress bar and list, the common controls.
  struct OleThread {
    OleThread() { OleInitialize(nullptr); }
    ~OleThread() { OleUninitialize(); }
  } ole;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  MainWindow window;
  if (!window.Create(instance)) return 1;
  if (!LoadForm1(window)) return 0;
  window.Show(show_command);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!window.HandleDialogKeys(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

}  // namespace mobu

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  return mobu::RunProgram(instance, show_command);
}
