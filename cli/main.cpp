// mobu-convert [--yes] SOURCE DEST: the window's start-up settings read, then
// exactly what the Execute button does with the two folder texts, reporting
// on the standard streams.
#include <string>
#include <vector>

#include "common/folder_setting.h"
#include "common/messages.h"
#include "common/view.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "run/execute_run.h"

namespace mobu {
namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitRefused = 1;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;

class ConsoleView : public View {
 public:
  ConsoleView(std::wstring source, std::wstring destination, bool yes)
      : source_(std::move(source)), destination_(std::move(destination)), yes_(yes) {}

  std::wstring PathText(PathBox box) override {
    return box == PathBox::kSource ? source_ : destination_;
  }
  void FocusAndSelect(PathBox) override {}
  // The completion text is printed from the run's outcome.
  void SetMessageLine(const std::wstring&) override {}
  Answer ShowMessage(const std::wstring& text, const std::wstring& title, MessageButtons buttons,
                     MessageIcon) override {
    WriteStandardError(L"[" + title + L"] " + text + L"\n");
    if (buttons == MessageButtons::kOk) return Answer::kOk;
    WriteStandardError((yes_ ? kYesAnswer : kNoAnswer) + L"\n");
    return yes_ ? Answer::kYes : Answer::kNo;
  }
  void SetBusyPointer(bool) override {}
  void ProcessPendingEvents() override {}

 private:
  std::wstring source_;
  std::wstring destination_;
  bool yes_;
};

int Usage() {
  WriteStandardError(L"usage: mobu-convert [--yes] SOURCE DEST\n"
                     L"  SOURCE, DEST  folders as typed into the window, such as D:\\GANBAN "
                     L"and D:\\DATA\\SITE1\\B-1\n"
                     L"  --yes         answer Yes when asked to create missing folders\n");
  return kExitUsage;
}

int Convert(const std::vector<std::wstring>& arguments) {
  bool yes = false;
  std::vector<std::wstring> folders;
  for (const auto& argument : arguments) {
    if (argument == L"--yes") {
      yes = true;
    } else if (argument.size() > 1 && argument[0] == L'-' && argument[1] == L'-') {
      return Usage();
    } else {
      folders.push_back(argument);
    }
  }
  if (folders.size() != 2) return Usage();

  ConsoleView view(folders[0], folders[1], yes);
  // The start-up of the window: the reference folder must be set.
  FileSystem& fs = NativeFileSystem();
  StartupSettings settings{ReadPatdatSetting(fs)};
  if (settings.patdat_folder.empty()) {
    view.ShowMessage(kNoPatdatMessage, kApplicationTitle, MessageButtons::kOk, MessageIcon::kNone);
    return kExitRefused;
  }
  switch (RunConversion(fs, settings, view)) {
    case RunOutcome::kCompleted:
      WriteStandardOutput(kCompletedMessage + L"\n");
      return kExitCompleted;
    case RunOutcome::kRefused: return kExitRefused;
    case RunOutcome::kFailed: return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace
}  // namespace mobu

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> arguments(argv + 1, argv + argc);
  return mobu::Convert(arguments);
}
#else
int main(int argc, char** argv) {
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(mobu::FromUtf8(argv[i]));
  return mobu::Convert(arguments);
}
#endif
