/*
 * Opens a source file only when it holds bytes, deleting a zero-length one, and hands out its
 * records one at a time through a single reused field buffer.
 */
#include "common/record_reader.h"

namespace mobu {

std::optional<RecordReader> RecordReader::Open(FileSystem& fs, const std::wstring& path) {
  auto length = fs.FileLength(path);
  if (!length || *length == 0) {
    if (length) fs.DeleteFile(path);
    return std::nullopt;
  }
  return RecordReader(TextInput::Open(fs, path));
}

RecordFields* RecordReader::Next(int count) {
  if (input_.AtEnd()) return nullptr;
  // The buffer is rebuilt only when the count changes, so the next call overwrites the fields a
  // caller holds.
  if (fields_.size() != static_cast<std::size_t>(count)) fields_ = RecordFields(count);
  input_.BeginRecord();
  for (std::size_t i = 1; i <= fields_.size(); ++i) {
    std::wstring& field = fields_[i];
    // A field the data no longer holds is cleared, so a value from the previous record cannot
    // carry over.
    if (!input_.TryReadFieldInto(field)) field.clear();
  }
  return &fields_;
}

}  // namespace mobu
