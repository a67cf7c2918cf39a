// The whole-line reader (platform/text_input.*) over any file: the lines it
// delivers are those of the reference model (fuzz/text_model.h): split at
// CR LF, CR alone and LF alone, the data ending at the first Ctrl-Z, the last
// line needing no line end. A line holds no line end; the read at the end of
// the data fails with the record number. A second pass mixes whole-line and
// field reads on one file, as a step may do, and checks the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/codec.h"
#include "platform/text_input.h"
#include "reader_checks.h"
#include "text_model.h"

namespace mobu::fuzz {
namespace {

const std::wstring kPath = L"D:\\OUT\\TITL1.TXT";

void CheckLine(TextInput& input, TextModel& model, const std::string& want) {
  long before = input.Position();
  std::wstring line = input.ReadLine();
  FUZZ_CHECK(line == DecodeCp932(want));
  FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
  FUZZ_CHECK(input.Position() == model.Position());
  FUZZ_CHECK(input.Position() > before);
  FUZZ_CHECK(input.Position() <= input.Length() + 1);
}

void CheckLines(const std::string& bytes) {
  TextInput input(kPath, bytes);
  TextModel model(bytes);
  for (;;) {
    FUZZ_CHECK(input.AtEnd() == model.AtEnd());
    input.BeginRecord();
    std::optional<std::string> want = model.Line();
    if (!want) break;
    CheckLine(input, model, *want);
  }
  CheckReadFailsAtEnd(input, kPath, [](TextInput& in) { in.ReadLine(); });
}

void CheckLinesAndFields(const std::string& bytes) {
  TextInput input(kPath, bytes);
  TextModel model(bytes);
  for (long n = 0;; ++n) {
    FUZZ_CHECK(input.AtEnd() == model.AtEnd());
    if (n % 3 == 0) {
      std::optional<std::string> want = model.Line();
      if (!want) break;
      CheckLine(input, model, *want);
    } else {
      std::optional<ModelField> want = model.Field();
      if (!want) break;
      Field field = input.ReadField();
      FUZZ_CHECK(field.text == DecodeCp932(want->bytes));
      FUZZ_CHECK(field.quoted == want->quoted);
      FUZZ_CHECK(input.Position() == model.Position());
    }
  }
  CheckReadFailsAtEnd(input, kPath, [](TextInput& in) { in.ReadLine(); });
  FUZZ_CHECK(!input.TryReadField().has_value());
}

}  // namespace
}  // namespace mobu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  mobu::fuzz::CheckLines(bytes);
  mobu::fuzz::CheckLinesAndFields(bytes);
  return 0;
}
