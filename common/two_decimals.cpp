/*
 * Turns a float's text into exactly two decimals by padding or truncating, then right-aligns it.
 */
#include "common/two_decimals.h"

#include "common/strings.h"
#include "platform/number_text.h"

namespace mobu {

std::wstring TwoDecimalsText(float value) {
  std::wstring t = TrimLeftBlanks(SingleText(value));
  auto point = t.find(L'.');
  if (point == std::wstring::npos) {
    t += L".00";
  } else {
    // A leading point gets a zero, so ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (point == 0) {
      t.insert(0, L"0");
      ++point;
    } else if (point == 1 && t[0] == L'-') {
      t.insert(1, L"0");
      ++point;
    }
    std::size_t decimals = t.size() - point - 1;
    if (decimals == 1) {
      t += L"0";
    } else if (decimals > 2) {
      // Extra decimals are truncated, not rounded: "1.239" keeps point + 3 characters, giving
      // "1.23".
      t.resize(point + 3);
    }
  }
  return t;
}

std::wstring FormatTwoDecimals(long width, float value) {
  return AlignRight(TwoDecimalsText(value), width > 0 ? static_cast<std::size_t>(width) : 0);
}

}  // namespace mobu
