/*
 * Writes wide text to standard output and standard error and reads one line from standard input,
 * converting between the program's wide strings and what each stream carries. On Windows, a stream
 * that is a console gets the characters directly through WriteConsoleW and ReadConsoleW. A
 * redirected stream is converted through the console's code page, or the ANSI code page when that
 * gives 0. On POSIX every stream is UTF-8. The terminal checks ask GetConsoleMode or isatty.
 */
#include "platform/console.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/codec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mobu {
namespace {

void Write(std::FILE* stream, std::wstring_view text) {
  // Flushing first sends any bytes still buffered in the C stream ahead of this text, so output
  // keeps its order even when WriteConsoleW bypasses that buffer.
  std::fflush(stream);
#ifdef _WIN32
  HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    DWORD written = 0;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  UINT code_page = GetConsoleOutputCP();
  // GetConsoleOutputCP gives 0 when it cannot tell, for instance with no console attached.
  if (code_page == 0) code_page = GetACP();
  // The first call only measures the converted length; the second fills a buffer of exactly that
  // size.
  int size = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                 nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        size, nullptr, nullptr);
  }
#else
  std::string bytes = ToUtf8(text);
#endif
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  // Flushing after the write sends the text out at once rather than leaving it in the stream
  // buffer.
  std::fflush(stream);
}

}  // namespace

void WriteStandardOutput(std::wstring_view text) { Write(stdout, text); }
void WriteStandardError(std::wstring_view text) { Write(stderr, text); }

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

bool StandardInputIsTerminal() {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<std::wstring> ReadStandardInputLine() {
#ifdef _WIN32
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // The console gives the characters as typed, whatever its code page.
    std::wstring line;
    for (;;) {
      wchar_t c = 0;
      DWORD read = 0;
      // A failed read or one that yields nothing ends the input; a partial line typed before that
      // is still given, and only an empty one counts as the end.
      if (!ReadConsoleW(handle, &c, 1, &read, nullptr) || read == 0) {
        if (line.empty()) return std::nullopt;
        return line;
      }
      if (c == L'\n') return line;
      // The console ends a line with "\r\n", so the carriage return is dropped and the newline
      // ends the line.
      if (c != L'\r') line += c;
    }
  }
#endif
  std::string bytes;
  if (!std::getline(std::cin, bytes)) return std::nullopt;
  // Redirected input with Windows line ends would otherwise keep a trailing carriage return.
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
#ifdef _WIN32
  UINT code_page = GetConsoleCP();
  if (code_page == 0) code_page = GetACP();
  const int size = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring line(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), line.data(), size);
  }
  return line;
#else
  return FromUtf8(bytes);
#endif
}

}  // namespace mobu
