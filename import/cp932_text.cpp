#include "import/cp932_text.h"

#include "platform/codec.h"

namespace mobu {

void AppendHeldByCp932(std::wstring& out, std::wstring_view text, std::size_t& i) {
  wchar_t c = text[i];
  if (c >= 0xD800 && c <= 0xDFFF) {
    // A character beyond the basic plane (two units on Windows) or half of one.
    if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    }
    out += L'？';
    return;
  }
  out += Cp932RoundTrips(std::wstring_view(&c, 1)) ? c : L'？';
}

}  // namespace mobu
