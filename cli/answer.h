#pragma once
// The answer to a question of the run, typed on a terminal.
#include <optional>
#include <string_view>

#include "common/prompter.h"

namespace mobu {

// What a typed line answers: はい, y or yes for Yes; いいえ, n or no for No
// (blanks around it, letter case and full-width letters aside); nothing for
// any other line.
std::optional<Answer> AnswerOf(std::wstring_view typed);

// Asks on the terminal until one of the answers is typed; No at the end of
// the input.
Answer AskOnTerminal();

}  // namespace mobu
