#pragma once
// Text to the standard streams: UTF-8 on POSIX, the console's code page on
// Windows (or the console itself when a stream is one).
#include <optional>
#include <string>
#include <string_view>

namespace mobu {

void WriteStandardOutput(std::wstring_view text);
void WriteStandardError(std::wstring_view text);
// Whether standard error is a terminal (a console), where a line can be
// redrawn in place.
bool StandardErrorIsTerminal();
// Whether standard input is a terminal (a console), where a user can answer.
bool StandardInputIsTerminal();
// One line typed on standard input, without its line end; nothing at the end
// of the input.
std::optional<std::wstring> ReadStandardInputLine();

}  // namespace mobu
