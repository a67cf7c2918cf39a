#include "common/byte_cuts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/codec.h"

namespace mobu {
namespace {

bool IsAscii(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(),
                     [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; });
}

// The bytes [first, last) of the text's Shift-JIS form, as text. A character
// the range covers only in part contributes one blank per byte covered.
std::wstring CutBytes(const std::wstring& text, long first, long last) {
  // ASCII takes one byte a character and reads back as it is: the cut is
  // one by characters.
  if (IsAscii(text)) {
    const long size = static_cast<long>(text.size());
    const long from = std::min(first, size);
    return text.substr(static_cast<std::size_t>(from),
                       static_cast<std::size_t>(std::min(last, size) - from));
  }
  std::wstring kept;
  long offset = 0;
  for (std::size_t i = 0; i < text.size() && offset < last; ++i) {
    long width = static_cast<long>(Cp932Length(std::wstring_view(&text[i], 1)));
    long from = std::max(offset, first);
    long to = std::min(offset + width, last);
    if (from < to) {
      if (from == offset && to == offset + width) {
        kept += text[i];
      } else {
        kept.append(static_cast<std::size_t>(to - from), L' ');
      }
    }
    offset += width;
  }
  // The bytes turned back into text, exactly as they would be read from a
  // file; most texts read back as they are.
  return Cp932RoundTrips(kept) ? kept : DecodeCp932(EncodeCp932(kept));
}

}  // namespace

std::wstring LeftBytes(const std::wstring& text, long count) {
  return count <= 0 ? std::wstring() : CutBytes(text, 0, count);
}

std::wstring MidBytes(const std::wstring& text, long start, long length) {
  if (length <= 0 || start < 1) return std::wstring();
  // A length that reaches past the largest count means "the rest"; the end
  // of the range must not overflow.
  long first = start - 1;
  long last = length > LONG_MAX - first ? LONG_MAX : first + length;
  return CutBytes(text, first, last);
}

std::wstring RightBytes(const std::wstring& text, long count) {
  if (count <= 0) return std::wstring();
  long total = static_cast<long>(Cp932Length(text));
  return CutBytes(text, std::max(0L, total - count), total);
}

}  // namespace mobu
