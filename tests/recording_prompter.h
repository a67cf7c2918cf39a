#pragma once
// A prompter that answers questions from a script and records every call, so
// that a test can compare what a run showed with what it should have shown.
#include <deque>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace mobu::test {

class RecordingPrompter : public Prompter {
 public:
  std::wstring source_text;       // Text2
  std::wstring destination_text;  // Text1
  std::deque<Answer> answers;     // for Yes/No questions, in turn; No when none is left

  std::vector<RunMessage> messages;
  int steps_begun = 0;     // how often the run said that its steps begin
  int steps_failed = 0;    // and that a step failed
  std::vector<std::wstring> left_out;  // the lines of outputs not written for a setting

  RunRequest Request() const { return {source_text, destination_text}; }

  Answer Ask(const RunMessage& message) override {
    messages.push_back(message);
    if (message.buttons == MessageButtons::kOk) return Answer::kOk;
    if (answers.empty()) return Answer::kNo;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void StepsBegin() override { ++steps_begun; }
  void StepsFailed() override { ++steps_failed; }
  void TellLeftOut(const std::wstring& line) override { left_out.push_back(line); }
};

}  // namespace mobu::test
