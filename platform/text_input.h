#pragma once
// The sequential-file runtime: a file opened for sequential input, read one
// field or one whole line at a time. The whole file is read at open; the data
// ends at the first Ctrl-Z byte. CR LF, LF alone and CR alone each end a line.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace mobu {

struct Field {
  std::wstring text;
  bool quoted = false;  // the field began with a double quote
};

// A field read "as a value of any type".
struct AnyValue {
  enum class Kind { kEmpty, kNumber, kText };
  Kind kind = Kind::kEmpty;
  double number = 0;   // for kNumber
  std::wstring text;   // for kText
};

// Whether bytes hold the end-of-file mark (Ctrl-Z), where reading stops:
// nothing written after it is ever read.
bool HoldsEndOfFileMark(std::string_view bytes);

// Whether a file's bytes end inside a line that holds more than blanks: a
// file another tool wrote may lack its last line end, and a record appended
// to it must then begin with one, or it would join the last record. Blanks
// alone after the last line end are no record: the reader skips them.
bool LacksLastLineEnd(std::string_view bytes);

class TextInput {
 public:
  // Opens a file for sequential input. Throws FileError (kMissing, kCannotRead).
  static TextInput Open(FileSystem& fs, const std::wstring& path);
  TextInput(std::wstring path, std::string bytes);

  // True when nothing but blanks and line ends is left before the end of the
  // data: the end test of every "until the end of the file" loop.
  bool AtEnd() const;

  // The shared field reader: blanks before the field skipped; a quoted field
  // runs to the next quote, and the text after it up to the next comma or line
  // end is dropped; any other field runs to the next comma or line end (its
  // trailing blanks kept), which is consumed. Throws kShortRecord naming the
  // current record when the read starts at the end of the data.
  Field ReadField();
  // The same, giving nothing instead of throwing at the end of the data.
  std::optional<Field> TryReadField();
  // The same into an existing string (its storage reused); false at the end
  // of the data, leaving the string as it was.
  bool TryReadFieldInto(std::wstring& text);
  // The same, throwing kShortRecord at the end of the data.
  void ReadFieldInto(std::wstring& text);
  // A field read into a number: its numeric reading, 0 when empty.
  double ReadNumber();
  // A field read "as a value of any type": empty, a number for an unquoted
  // field that is wholly a number (blanks aside), text otherwise.
  AnyValue ReadAny();
  // A whole line, its characters as they are, up to the line end (consumed).
  // Throws kShortRecord at the end of the data.
  std::wstring ReadLine();

  // Counts records for failure reports: call once before each record.
  void BeginRecord() { ++record_; }
  long record() const { return record_; }

  // The read position, counted in bytes from 1, and the length in bytes of
  // the whole file.
  long Position() const { return static_cast<long>(pos_) + 1; }
  long Length() const { return static_cast<long>(bytes_.size()); }
  const std::wstring& path() const { return path_; }

 private:
  [[noreturn]] void FailShort() const;
  bool AtDataEnd() const { return pos_ >= end_; }
  void SkipLineEnd();
  // Finds the next field's bytes and moves past it; false at the end of the
  // data.
  bool NextFieldBytes(std::string_view& bytes, bool& quoted);

  std::wstring path_;
  std::string bytes_;
  std::size_t end_ = 0;  // the end of the data: the first Ctrl-Z, or the length
  std::size_t pos_ = 0;
  long record_ = 0;
};

}  // namespace mobu
