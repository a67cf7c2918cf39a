#include "common/record_reader.h"

#include "common/shared_state.h"
#include "platform/file_system.h"

namespace mobu {

void OpenSourceRecords(const std::wstring& path, int& missing) {
  auto& shared = Shared();
  shared.record_input.reset();
  missing = 0;
  auto length = Fs().FileLength(path);
  if (!length || *length == 0) {
    missing = 1;
    if (length) Fs().DeleteFile(path);
    return;
  }
  shared.record_input.emplace(TextInput::Open(path));
}

void ReadRecordFields(int n, int slot) {
  auto& shared = Shared();
  auto& input = shared.record_input;
  if (!input || input->AtEnd()) {
    shared.record_marks.at(slot) = -999;
    return;
  }
  shared.record_marks.at(slot) = input->Position();
  input->BeginRecord();
  for (int i = 1; i <= n; ++i) {
    std::wstring& field = shared.record_fields.at(i);
    if (!input->TryReadFieldInto(field)) field.clear();
  }
}

void CloseSourceRecords() { Shared().record_input.reset(); }

}  // namespace mobu
