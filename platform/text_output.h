#pragma once
// Lines written in Shift-JIS, each ended with CR LF.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace mobu {

// A file that wants to hear of the lines written into it that carry bytes
// forming no Shift-JIS character (read from a source and written on
// unchanged): the writer notices them as it encodes, so that nothing written
// is scanned again. Told once per piece of a line, with the line's number
// (from 1) and the first such byte.
class InvalidBytesListener {
 public:
  virtual void CarriesInvalidBytes(long line, unsigned char first) = 0;

 protected:
  ~InvalidBytesListener() = default;
};

// A file it writes that is also an InvalidBytesListener hears of the lines
// with invalid bytes.
class TextOutput {
 public:
  // A new file, replacing one of the same name. Throws kCannotWrite.
  static TextOutput Create(FileSystem& fs, const std::wstring& path);
  // The end of an existing file (created when missing). Throws kCannotWrite.
  static TextOutput Append(FileSystem& fs, const std::wstring& path);

  TextOutput(TextOutput&&) noexcept;
  TextOutput& operator=(TextOutput&&) noexcept;
  // Writes what is still buffered (failures ignored) unless closed.
  ~TextOutput();

  void Write(std::wstring_view text);  // no line end
  void WriteLine(std::wstring_view line);
  // Writes what is buffered and makes it reach the disk. Throws kCannotWrite.
  void Sync();
  // Writes what is buffered and closes. Throws kCannotWrite.
  void Close();

 private:
  TextOutput(std::wstring path, std::unique_ptr<WritableFile> file);
  void Flush();
  void Encode(std::wstring_view text);

  std::wstring path_;
  std::unique_ptr<WritableFile> file_;
  InvalidBytesListener* listener_;  // the file, when it listens
  std::string buffer_;
  long line_ = 1;  // the line being written
};

// Appends one line (with its CR LF) to a file in a single write, so that a
// reader never sees half a record, and makes it reach the disk.
void AppendLineToFile(FileSystem& fs, const std::wstring& path, std::wstring_view line);

// A file rewritten in place through a work file beside it. The new lines go
// to the work file (created anew, so a stale one goes); Commit makes it reach
// the disk and puts it in the file's place in one step, so that an
// interruption leaves the old file or the new one. A rewrite that ends
// without Commit (a record cut short, a failed write) removes its work file
// and leaves the old file exactly as it was. Failures name the file being
// rewritten: that is the file the user knows, and the work file is gone.
// Whether the new file must be in place on the disk before the run goes on:
// a shared table whose partner is written next relies on it (an interruption
// must not bring the old one back afterwards); a file of the destination
// does not, as either the old or the new file is whole.
enum class Replacement { kMayLag, kReachesDisk };

class FileRewrite {
 public:
  FileRewrite(FileSystem& fs, std::wstring path, std::wstring work_path,
              Replacement replacement = Replacement::kMayLag);
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;
  ~FileRewrite();

  void WriteLine(std::wstring_view line);
  void Commit();

 private:
  FileSystem& fs_;
  std::wstring path_;
  std::wstring work_path_;
  Replacement replacement_;
  std::optional<TextOutput> output_;
  bool committed_ = false;
};

}  // namespace mobu
