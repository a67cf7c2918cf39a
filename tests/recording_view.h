#pragma once
// A view that answers questions from a script and records every call, so that
// a test can compare what a run showed with what it should have shown.
#include <deque>
#include <string>
#include <vector>

#include "common/view.h"

namespace mobu::test {

struct ShownMessage {
  std::wstring text;
  std::wstring title;
  MessageButtons buttons;
  MessageIcon icon;
  bool operator==(const ShownMessage&) const = default;
};

class RecordingView : public View {
 public:
  std::wstring source_text;       // Text2
  std::wstring destination_text;  // Text1
  std::deque<Answer> answers;     // for Yes/No questions, in turn; No when none is left

  std::vector<ShownMessage> messages;
  std::vector<std::wstring> message_lines;  // every text the message line took
  std::vector<PathBox> focused;
  std::vector<bool> busy_pointer;
  int pending_events_processed = 0;
  bool message_shown = false;  // the run marked the message line as its own
  std::vector<std::wstring> left_out;  // the lines of outputs not written for a setting

  std::wstring PathText(PathBox box) override {
    return box == PathBox::kSource ? source_text : destination_text;
  }
  void FocusAndSelect(PathBox box) override { focused.push_back(box); }
  void SetMessageLine(const std::wstring& text) override { message_lines.push_back(text); }
  Answer ShowMessage(const std::wstring& text, const std::wstring& title, MessageButtons buttons,
                     MessageIcon icon) override {
    messages.push_back({text, title, buttons, icon});
    if (buttons == MessageButtons::kOk) return Answer::kOk;
    if (answers.empty()) return Answer::kNo;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void SetBusyPointer(bool busy) override { busy_pointer.push_back(busy); }
  void ProcessPendingEvents() override { ++pending_events_processed; }
  void MarkMessageShown() override { message_shown = true; }
  void TellLeftOut(const std::wstring& line) override { left_out.push_back(line); }
};

}  // namespace mobu::test
