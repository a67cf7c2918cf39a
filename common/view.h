#pragma once
// What a conversion run needs of the screen. The window implements it, the
// headless converter implements it on standard streams, and tests implement
// one that records every call.
#include <string>

#include "common/messages.h"

namespace mobu {

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kExclamation, kInformation, kQuestion };
enum class Answer { kOk, kYes, kNo };
enum class PathBox { kSource, kDestination };  // Text2, Text1

class View {
 public:
  virtual ~View() = default;
  // The text of a path box as the user left it.
  virtual std::wstring PathText(PathBox box) = 0;
  // Gives a path box the keyboard focus with its whole text selected.
  virtual void FocusAndSelect(PathBox box) = 0;
  // The message line at the bottom of the window.
  virtual void SetMessageLine(const std::wstring& text) = 0;
  virtual Answer ShowMessage(const std::wstring& text, const std::wstring& title,
                             MessageButtons buttons, MessageIcon icon) = 0;
  // The hourglass pointer while busy, the default one otherwise.
  virtual void SetBusyPointer(bool busy) = 0;
  // Lets the screen catch up once (draws the message line).
  virtual void ProcessPendingEvents() = 0;
  // From here on the message line shows what the run leaves there: the
  // window lets a click on its picture clear it (its MessageShown flag).
  virtual void MarkMessageShown() {}
  // A line saying that an output was not written for want of a setting, for
  // the user to read once the run completes (the report tells it too).
  virtual void TellLeftOut(const std::wstring&) {}
};

}  // namespace mobu
