#pragma once
// A check shared by the reader targets.
#include <string>

#include "fuzz_check.h"
#include "platform/file_error.h"
#include "platform/text_input.h"

namespace mobu::fuzz {

// A read that starts at the end of the data fails as a record cut short,
// naming the file and the current record, and leaves the position alone.
template <typename Read>
void CheckReadFailsAtEnd(TextInput& input, const std::wstring& path, Read read) {
  long before = input.Position();
  try {
    read(input);
    FUZZ_CHECK(!"a read at the end of the data gave something");
  } catch (const FileError& error) {
    FUZZ_CHECK(error.reason() == FailureReason::kShortRecord);
    FUZZ_CHECK(error.path() == path);
    FUZZ_CHECK(error.record() == input.record());
  }
  FUZZ_CHECK(input.Position() == before);
}

}  // namespace mobu::fuzz
