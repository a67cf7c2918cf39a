// The shared field reader (platform/text_input.*) over any file: every field
// it delivers is the field of the reference model (fuzz/text_model.h), read in
// turn as text, as a number and as a value of any type; every read moves on;
// the end test agrees with the model; after the end test holds only empty
// fields are left; the read at the end of the data fails with the record
// number, and nothing else ever escapes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/codec.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "reader_checks.h"
#include "text_model.h"

namespace mobu::fuzz {
namespace {

const std::wstring kPath = L"D:\\OUT\\G10.TXT";

void CheckFields(std::string bytes) {
  TextInput input(kPath, bytes);
  TextModel model(bytes);
  FUZZ_CHECK(input.Position() == 1);
  FUZZ_CHECK(input.Length() == static_cast<long>(bytes.size()));

  bool ended = false;  // the end test has held
  for (long n = 0;; ++n) {
    FUZZ_CHECK(input.AtEnd() == model.AtEnd());
    if (model.AtEnd()) ended = true;
    if (n % 7 == 0) input.BeginRecord();
    long before = input.Position();
    std::optional<ModelField> want = model.Field();
    if (!want) {
      // The read that starts at the end of the data.
      FUZZ_CHECK(ended);
      FUZZ_CHECK(!input.TryReadField().has_value());
      CheckReadFailsAtEnd(input, kPath, [](TextInput& in) { in.ReadField(); });
      FUZZ_CHECK(input.Position() == before);
      break;
    }
    std::wstring text = DecodeCp932(want->bytes);
    switch (n % 4) {
      case 0: {
        Field field = input.ReadField();
        FUZZ_CHECK(field.text == text);
        FUZZ_CHECK(field.quoted == want->quoted);
        break;
      }
      case 1: {
        std::optional<Field> field = input.TryReadField();
        FUZZ_CHECK(field.has_value());
        FUZZ_CHECK(field->text == text);
        FUZZ_CHECK(field->quoted == want->quoted);
        break;
      }
      case 2: {
        double number = input.ReadNumber();
        double expected = NumericValue(text);
        FUZZ_CHECK(number == expected || (number != number && expected != expected));
        break;
      }
      case 3: {
        AnyValue value = input.ReadAny();
        if (!want->quoted && text.empty()) {
          FUZZ_CHECK(value.kind == AnyValue::Kind::kEmpty);
        } else if (!want->quoted && IsNumericText(text)) {
          FUZZ_CHECK(value.kind == AnyValue::Kind::kNumber);
          FUZZ_CHECK(value.number == NumericValue(text));
        } else {
          FUZZ_CHECK(value.kind == AnyValue::Kind::kText);
          FUZZ_CHECK(value.text == text);
        }
        break;
      }
    }
    // Every read moves on, never past the end; a field is never longer than
    // the bytes it took, and one read after the end test is empty.
    FUZZ_CHECK(input.Position() == model.Position());
    FUZZ_CHECK(input.Position() > before);
    FUZZ_CHECK(input.Position() <= input.Length() + 1);
    FUZZ_CHECK(want->bytes.size() < static_cast<std::size_t>(input.Position() - before + 1));
    if (ended) FUZZ_CHECK(want->bytes.empty() && !want->quoted);
  }
}

}  // namespace
}  // namespace mobu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mobu::fuzz::CheckFields(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
