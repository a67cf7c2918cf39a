#pragma once
// The state shared by the whole program: one instance, alive as long as the
// program, refilled by every run where a run says so.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text_input.h"

namespace mobu {

struct SharedState {
  // Read from Patdat32.ini at start-up, never changed afterwards.
  std::wstring patdat_folder;
  // Read from Patdat.ini each time a layer table builder starts.
  std::wstring patdat_ini_folder;
  // The normalised destination path of the current run, ending with "\".
  std::wstring destination_folder;
  // 1 while the message line shows the text a run left.
  int message_shown = 0;

  // The record buffer and position slots of the record reader; entry 0 of
  // the buffer is never filled.
  std::array<std::wstring, 101> record_fields;
  std::array<std::int32_t, 21> record_marks{};
  // The file the record reader reads, when one is open.
  std::optional<TextInput> record_input;
};

SharedState& Shared();

}  // namespace mobu
