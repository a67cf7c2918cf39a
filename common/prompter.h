#pragma once
// What a conversion run is asked to do, and the way it puts its questions to
// the person who asked. The window, the headless converter, a batch and the
// tests each answer in their own way; the screen (the focus, the message
// line, the pointer) stays with whoever has one.
#include <string>

#include "common/messages.h"

namespace mobu {

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kExclamation, kInformation, kQuestion };
enum class Answer { kOk, kYes, kNo };
enum class PathBox { kSource, kDestination };  // Text2, Text1

// The two folder texts as the user left them.
struct RunRequest {
  std::wstring source;       // Text2
  std::wstring destination;  // Text1
};

// A message box of the run: its text, title, buttons and icon.
struct RunMessage {
  std::wstring text;
  std::wstring title;
  MessageButtons buttons = MessageButtons::kOk;
  MessageIcon icon = MessageIcon::kNone;
  bool operator==(const RunMessage&) const = default;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows a message and waits for its answer (OK for a message without a
  // question).
  virtual Answer Ask(const RunMessage& message) = 0;
  // The checks passed and the conversion steps begin: from here on the run
  // may take long, and what it leaves on the message line is its own.
  virtual void StepsBegin() {}
  // A step failed: the steps end, and the failure's message follows.
  virtual void StepsFailed() {}
  // A line saying that an output was not written for want of a setting, for
  // the user to read once the run completes (the report tells it too).
  virtual void TellLeftOut(const std::wstring&) {}
};

}  // namespace mobu
