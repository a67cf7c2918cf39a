/*
 * Turns a typed line into Yes or No: blanks (space, tab, ideographic space) are trimmed and
 * letters folded to ASCII lower case, then the line is matched against kYesAnswer, kNoAnswer and
 * the short English forms. AskOnTerminal repeats the prompt until a line matches.
 */
#include "cli/answer.h"

#include <string>

#include "common/messages.h"
#include "platform/console.h"

namespace mobu {
namespace {

// ASCII letters in lower case; full-width ones (an input method left on)
// as their ASCII twins.
std::wstring Folded(std::wstring_view text) {
  std::wstring folded;
  for (wchar_t c : text) {
    // Each check runs in turn, so full-width upper case lands on ASCII lower at once ('Ｂ' → 'b'),
    // and the ASCII check then leaves it as it is.
    if (c >= L'Ａ' && c <= L'Ｚ') c = static_cast<wchar_t>(c - L'Ａ' + L'a');
    if (c >= L'ａ' && c <= L'ｚ') c = static_cast<wchar_t>(c - L'ａ' + L'a');
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    folded += c;
  }
  return folded;
}

std::wstring_view Trimmed(std::wstring_view text) {
  const std::wstring_view blanks = L" \t\u3000";
  const auto first = text.find_first_not_of(blanks);
  // A line of blanks only, or an empty one, folds to empty and so matches no answer.
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::optional<Answer> AnswerOf(std::wstring_view typed) {
  const std::wstring answer = Folded(Trimmed(typed));
  if (answer == kYesAnswer || answer == L"y" || answer == L"yes") return Answer::kYes;
  if (answer == kNoAnswer || answer == L"n" || answer == L"no") return Answer::kNo;
  return std::nullopt;
}

Answer AskOnTerminal() {
  for (;;) {
    WriteStandardError(kAnswerPrompt);
    const std::optional<std::wstring> line = ReadStandardInputLine();
    if (!line) {
      // At the end of the input the prompt's line is ended before the No is returned.
      WriteStandardError(L"\n");
      return Answer::kNo;
    }
    if (const auto answer = AnswerOf(*line)) return *answer;
  }
}

}  // namespace mobu
