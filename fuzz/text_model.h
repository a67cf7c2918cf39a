#pragma once
// A plain reference model of the sequential-file runtime, written from the
// rules below rather than from platform/text_input.cpp, for the fuzz targets
// to compare against: one byte at a time, no search helpers, nothing clever.
//
// - The data ends at the first Ctrl-Z byte (0x1A); nothing after it is read.
// - CR LF, CR alone and LF alone each end a line.
// - A field: blanks before it skipped; a read that starts at the end of the
//   data fails, blanks before the end give an empty field. A field beginning
//   with a double quote runs to the next quote (or the end of the data) and
//   the text after the closing quote up to the next comma or line end is
//   dropped; any other field runs to the next comma or line end, trailing
//   blanks kept. Then one comma, or one line end, is consumed.
// - A whole line: its bytes up to the line end, which is consumed; a read at
//   the end of the data fails.
// - The end test: nothing but blanks and line ends left.
#include <optional>
#include <string>
#include <string_view>

namespace mobu::fuzz {

struct ModelField {
  std::string bytes;  // the field's bytes, without quotes
  bool quoted = false;
};

class TextModel {
 public:
  explicit TextModel(std::string_view file) {
    for (char c : file) {
      if (c == 0x1A) break;
      data_ += c;
    }
  }

  // Position counted from 1, as TextInput::Position.
  long Position() const { return static_cast<long>(pos_) + 1; }

  bool AtEnd() const {
    for (std::size_t i = pos_; i < data_.size(); ++i) {
      if (data_[i] != ' ' && data_[i] != '\r' && data_[i] != '\n') return false;
    }
    return true;
  }

  std::optional<ModelField> Field() {
    if (pos_ == data_.size()) return std::nullopt;
    while (More() && data_[pos_] == ' ') ++pos_;
    ModelField field;
    if (!More()) return field;
    if (data_[pos_] == '"') {
      field.quoted = true;
      ++pos_;
      while (More() && data_[pos_] != '"') field.bytes += data_[pos_++];
      if (More()) ++pos_;  // the closing quote
      while (More() && !EndsField(data_[pos_])) ++pos_;  // dropped
    } else {
      while (More() && !EndsField(data_[pos_])) field.bytes += data_[pos_++];
    }
    if (More() && data_[pos_] == ',') {
      ++pos_;
    } else {
      LineEnd();
    }
    return field;
  }

  std::optional<std::string> Line() {
    if (pos_ == data_.size()) return std::nullopt;
    std::string line;
    while (More() && data_[pos_] != '\r' && data_[pos_] != '\n') line += data_[pos_++];
    LineEnd();
    return line;
  }

 private:
  bool More() const { return pos_ < data_.size(); }
  static bool EndsField(char c) { return c == ',' || c == '\r' || c == '\n'; }
  void LineEnd() {
    if (More() && data_[pos_] == '\r') {
      ++pos_;
      if (More() && data_[pos_] == '\n') ++pos_;
    } else if (More() && data_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string data_;
  std::size_t pos_ = 0;
};

}  // namespace mobu::fuzz
