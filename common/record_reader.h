#pragma once
// Reading a source file of the destination folder record by record.
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_input.h"

namespace mobu {

// The fields of one record, numbered from 1 as the record holds them.
class RecordFields {
 public:
  explicit RecordFields(int count) : fields_(static_cast<std::size_t>(count)) {}
  std::wstring& operator[](std::size_t number) { return fields_[number - 1]; }
  const std::wstring& operator[](std::size_t number) const { return fields_[number - 1]; }
  std::size_t size() const { return fields_.size(); }

 private:
  std::vector<std::wstring> fields_;
};

class RecordReader {
 public:
  // Opens a file for reading record by record; nothing when it does not
  // exist or holds no bytes (an empty file is deleted, a missing one is not
  // created). A file that exists but cannot be read throws FileError: only
  // a missing or empty file counts as missing.
  static std::optional<RecordReader> Open(FileSystem& fs, const std::wstring& path);
  // Reads the records of bytes already read.
  explicit RecordReader(TextInput input) : input_(std::move(input)), fields_(0) {}

  // The next record of `count` fields, or nothing when no record is left
  // (only blanks and line ends before the end of the data). Fields the data
  // no longer holds are empty. The fields are valid until the next call.
  RecordFields* Next(int count);

 private:
  TextInput input_;
  RecordFields fields_;
};

}  // namespace mobu
