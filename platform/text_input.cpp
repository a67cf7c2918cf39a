#include "platform/text_input.h"

#include <cstring>
#include <utility>

#include "platform/codec.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/number_text.h"

// The reader works on the raw bytes. Every byte it looks for (comma, quote,
// CR, LF, blank, Ctrl-Z) is below 0x40, and no Shift-JIS trail byte is, so a
// delimiter found in the bytes is never half of a double-byte character.

namespace mobu {
namespace {

constexpr char kEndOfFileMark = 0x1A;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first comma, CR or LF at or after from, or end.
std::size_t FindFieldEnd(const std::string& bytes, std::size_t from, std::size_t end) {
  const char* data = bytes.data();
  while (from < end) {
    char c = data[from];
    if (c == ',' || c == '\r' || c == '\n') break;
    ++from;
  }
  return from;
}

// The first CR or LF at or after from, or end.
std::size_t FindLineEnd(const std::string& bytes, std::size_t from, std::size_t end) {
  const char* data = bytes.data();
  while (from < end && !IsLineEnd(data[from])) ++from;
  return from;
}

}  // namespace

bool HoldsEndOfFileMark(std::string_view bytes) {
  return bytes.find(kEndOfFileMark) != std::string_view::npos;
}

bool LacksLastLineEnd(std::string_view bytes) {
  std::size_t last_line_end = bytes.find_last_of("\r\n");
  std::size_t last_line = last_line_end == std::string_view::npos ? 0 : last_line_end + 1;
  return bytes.find_first_not_of(' ', last_line) != std::string_view::npos;
}

TextInput TextInput::Open(FileSystem& fs, const std::wstring& path) {
  return TextInput(path, fs.ReadFile(path));
}

TextInput::TextInput(std::wstring path, std::string bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {
  const void* mark = std::memchr(bytes_.data(), kEndOfFileMark, bytes_.size());
  end_ = mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - bytes_.data())
              : bytes_.size();
}

bool TextInput::AtEnd() const {
  for (std::size_t i = pos_; i < end_; ++i) {
    char c = bytes_[i];
    if (c != ' ' && !IsLineEnd(c)) return false;
  }
  return true;
}

void TextInput::FailShort() const {
  throw FileError(path_, FailureReason::kShortRecord, record_);
}

// CR LF is one line end; CR alone and LF alone are one each.
void TextInput::SkipLineEnd() {
  if (pos_ < end_ && bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && bytes_[pos_] == '\n') ++pos_;
  } else if (pos_ < end_ && bytes_[pos_] == '\n') {
    ++pos_;
  }
}

bool TextInput::NextFieldBytes(std::string_view& bytes, bool& quoted) {
  // Only a read that starts at the end fails: blanks before the end still
  // make an (empty) field.
  if (AtDataEnd()) return false;
  while (pos_ < end_ && bytes_[pos_] == ' ') ++pos_;

  quoted = false;
  bytes = {};
  if (AtDataEnd()) return true;
  std::size_t start = pos_;
  std::size_t stop;
  if (bytes_[pos_] == '"') {
    quoted = true;
    ++start;
    const void* quote = std::memchr(bytes_.data() + start, '"', end_ - start);
    stop = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - bytes_.data())
                 : end_;
    // Whatever follows the closing quote up to the field's end is dropped.
    pos_ = FindFieldEnd(bytes_, stop < end_ ? stop + 1 : end_, end_);
  } else {
    stop = FindFieldEnd(bytes_, pos_, end_);
    pos_ = stop;
  }
  bytes = std::string_view(bytes_.data() + start, stop - start);

  if (pos_ < end_ && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return true;
}

bool TextInput::TryReadFieldInto(std::wstring& text) {
  std::string_view bytes;
  bool quoted = false;
  if (!NextFieldBytes(bytes, quoted)) return false;
  DecodeCp932Into(bytes, text);
  return true;
}

void TextInput::ReadFieldInto(std::wstring& text) {
  if (!TryReadFieldInto(text)) FailShort();
}

std::optional<Field> TextInput::TryReadField() {
  std::string_view bytes;
  Field field;
  if (!NextFieldBytes(bytes, field.quoted)) return std::nullopt;
  DecodeCp932Into(bytes, field.text);
  return field;
}

Field TextInput::ReadField() {
  std::optional<Field> field = TryReadField();
  if (!field) FailShort();
  return std::move(*field);
}

double TextInput::ReadNumber() { return NumericValue(ReadField().text); }

AnyValue TextInput::ReadAny() {
  Field field = ReadField();
  AnyValue value;
  if (!field.quoted && field.text.empty()) {
    value.kind = AnyValue::Kind::kEmpty;
  } else if (!field.quoted && IsNumericText(field.text)) {
    value.kind = AnyValue::Kind::kNumber;
    value.number = NumericValue(field.text);
  } else {
    value.kind = AnyValue::Kind::kText;
    value.text = std::move(field.text);
  }
  return value;
}

std::wstring TextInput::ReadLine() {
  if (AtDataEnd()) FailShort();
  std::size_t stop = FindLineEnd(bytes_, pos_, end_);
  std::wstring line = DecodeCp932(std::string_view(bytes_.data() + pos_, stop - pos_));
  pos_ = stop;
  SkipLineEnd();
  return line;
}

}  // namespace mobu
