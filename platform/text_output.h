#pragma once
// Lines written in Shift-JIS, each ended with CR LF.
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace mobu {

class TextOutput {
 public:
  // A new file, replacing one of the same name. Throws kCannotWrite.
  static TextOutput Create(const std::wstring& path);
  // The end of an existing file (created when missing). Throws kCannotWrite.
  static TextOutput Append(const std::wstring& path);

  TextOutput(TextOutput&&) noexcept;
  TextOutput& operator=(TextOutput&&) noexcept;
  // Writes what is still buffered (failures ignored) unless closed.
  ~TextOutput();

  void Write(std::wstring_view text);  // no line end
  void WriteLine(std::wstring_view line);
  // Writes what is buffered and closes. Throws kCannotWrite.
  void Close();

 private:
  TextOutput(std::wstring path, std::unique_ptr<WritableFile> file);
  void Flush();

  std::wstring path_;
  std::unique_ptr<WritableFile> file_;
  std::string buffer_;
};

// Appends one line (with its CR LF) to a file in a single write, so that a
// reader never sees half a record.
void AppendLineToFile(const std::wstring& path, std::wstring_view line);

}  // namespace mobu
