// The code page 932 codec (platform/codec.*) and the byte cuts built on it
// (common/byte_cuts.*), over any bytes. What is asserted is what the codec
// promises (platform/codec.h, common/byte_cuts.h), no more:
//
// - Decoding then encoding gives the same bytes back, except that a character
//   code page 932 holds twice (NEC row 13, the IBM extensions) may come back
//   as its twin, the form Windows writes: a pair for a pair, decoding to the
//   same character. Bytes that are not valid Shift-JIS come back unchanged.
//   Valid Shift-JIS reads back as the same characters, in a stable form.
// - The byte length of the decoded text is the length of the input.
// - Any text encodes to exactly its byte length; each character to a form
//   that decodes back to it, or to "?" when code page 932 cannot hold it.
// - UTF-8 carries the decoded text, escaped bytes becoming "?"; reading any
//   bytes as UTF-8 gives only Unicode scalar values, stable through a second
//   round.
// - The byte cuts take exactly the bytes asked for (as many as there are), a
//   character cut in two leaving one blank per byte it keeps.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/byte_cuts.h"
#include "fuzz_check.h"
#include "platform/codec.h"

namespace mobu::fuzz {
namespace {

constexpr bool kUtf16 = sizeof(wchar_t) == 2;

bool IsEscaped(wchar_t c) {
  auto u = static_cast<std::uint32_t>(c);
  return u >= kEscapedByteBase + 0x80u && u <= kEscapedByteBase + 0xFFu;
}

// False when some byte of the text's source was not valid Shift-JIS.
bool IsValidText(const std::wstring& text) {
  for (wchar_t c : text) {
    if (IsEscaped(c)) return false;
  }
  return true;
}

bool IsSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

void CheckDecodeEncode(std::string_view bytes) {
  std::wstring text = DecodeCp932(bytes);
  FUZZ_CHECK(text.size() <= bytes.size());
  FUZZ_CHECK(Cp932Length(text) == bytes.size());
  std::string back = EncodeCp932(text);
  FUZZ_CHECK(back.size() == bytes.size());
  // Character by character: the same bytes, or a twin pair.
  std::size_t offset = 0;
  for (wchar_t c : text) {
    std::size_t width = Cp932Length(std::wstring_view(&c, 1));
    FUZZ_CHECK(width == 1 || width == 2);
    FUZZ_CHECK(offset + width <= bytes.size());
    std::string_view was = bytes.substr(offset, width);
    std::string_view now = std::string_view(back).substr(offset, width);
    if (IsEscaped(c)) {
      FUZZ_CHECK(width == 1);
      FUZZ_CHECK(static_cast<unsigned char>(was[0]) == static_cast<std::uint32_t>(c) - kEscapedByteBase);
    }
    if (was != now) {
      FUZZ_CHECK(width == 2);
      FUZZ_CHECK(DecodeCp932(was) == std::wstring(1, c));
      FUZZ_CHECK(DecodeCp932(now) == std::wstring(1, c));
    }
    offset += width;
  }
  FUZZ_CHECK(offset == bytes.size());
  // Valid Shift-JIS reads back as the same characters, and the form written
  // is stable. Not so after an invalid byte: a lone lead byte carried through
  // may pair up with the first byte of a twin's new form (83 FA 5B, a lone 83
  // and the IBM form of U+2235, is written 83 81 E6, which reads as U+30E1 and
  // a lone E6). The codec promises the bytes, not a second reading.
  if (IsValidText(text)) {
    FUZZ_CHECK(DecodeCp932(back) == text);
    FUZZ_CHECK(EncodeCp932(DecodeCp932(back)) == back);
  }

  // UTF-8 carries every character but the escaped bytes.
  std::wstring shown = text;
  for (wchar_t& c : shown) {
    if (IsSurrogate(static_cast<std::uint32_t>(c))) c = L'?';
  }
  FUZZ_CHECK(FromUtf8(ToUtf8(text)) == shown);
}

void CheckUtf8(std::string_view bytes) {
  std::wstring text = FromUtf8(bytes);
  FUZZ_CHECK(text.size() <= bytes.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto u = static_cast<std::uint32_t>(text[i]);
    FUZZ_CHECK(u <= 0x10FFFF);
    if (!kUtf16) FUZZ_CHECK(!IsSurrogate(u));
  }
  std::string again = ToUtf8(text);
  FUZZ_CHECK(FromUtf8(again) == text);
  if (again != bytes) FUZZ_CHECK(text.find(wchar_t{0xFFFD}) != std::wstring::npos);
}

// The bytes read as 16-bit characters (and, natively, a few beyond the BMP).
void CheckEncodeAnyText(std::string_view bytes) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t u = static_cast<unsigned char>(bytes[i]) |
                      static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (!kUtf16 && u >= 0xFFF0) u = 0x10000 + (u - 0xFFF0) * 0x10000;  // up to U+FFFFF
    text += static_cast<wchar_t>(u);
  }
  std::string encoded = EncodeCp932(text);
  FUZZ_CHECK(encoded.size() == Cp932Length(text));
  if (kUtf16) return;  // surrogate pairs make the per-character view differ
  std::string joined;
  for (wchar_t c : text) {
    std::string form = EncodeCp932(std::wstring_view(&c, 1));
    FUZZ_CHECK(form.size() == 1 || form.size() == 2);
    auto u = static_cast<std::uint32_t>(c);
    if (IsEscaped(c)) {
      FUZZ_CHECK(form == std::string(1, static_cast<char>(u - kEscapedByteBase)));
    } else if (form != "?") {
      FUZZ_CHECK(DecodeCp932(form) == std::wstring(1, c));
    }
    joined += form;
  }
  FUZZ_CHECK(joined == encoded);
}

// The cut of the bytes [first, last) of the text's Shift-JIS form, worked out
// character by character: a character cut in two leaves a blank for each
// byte kept.
std::wstring ExpectedCut(const std::wstring& text, long long first, long long last) {
  std::wstring kept;
  long long offset = 0;
  for (wchar_t c : text) {
    long long width = static_cast<long long>(Cp932Length(std::wstring_view(&c, 1)));
    long long from = offset > first ? offset : first;
    long long to = offset + width < last ? offset + width : last;
    if (from < to) kept += (to - from == width) ? std::wstring(1, c) : std::wstring(to - from, L' ');
    offset += width;
  }
  return kept;
}

void CheckCut(const std::wstring& cut, const std::wstring& expected, long long want_bytes,
              bool valid) {
  FUZZ_CHECK(static_cast<long long>(Cp932Length(cut)) == want_bytes);
  // The cut is its bytes read back as a file would be. From valid Shift-JIS
  // that is the expected text (a twin in the form Windows writes); after an
  // invalid byte the bytes may pair up differently (see CheckDecodeEncode).
  if (valid) FUZZ_CHECK(EncodeCp932(cut) == EncodeCp932(expected));
}

void CheckByteCuts(std::string_view bytes) {
  if (bytes.size() < 3) return;
  auto at = [&](std::size_t i) { return static_cast<long>(static_cast<unsigned char>(bytes[i])); };
  std::wstring text = DecodeCp932(bytes.substr(3));
  const bool valid = IsValidText(text);
  const long total = static_cast<long>(Cp932Length(text));
  // Counts up to a little beyond the text; the top bit picks a huge one,
  // which gives everything available.
  auto count = [&](long raw) { return raw & 0x80 ? LONG_MAX - (raw & 0x7F) : (raw & 0x7F) % (total + 4); };
  long k = count(at(0));
  long start = 1 + at(1) % (total + 3);
  long length = count(at(2));
  auto clamp = [](long long v, long long hi) { return v < hi ? v : hi; };

  CheckCut(LeftBytes(text, k), ExpectedCut(text, 0, clamp(k, total)), clamp(k, total), valid);
  long long right = clamp(k, total);
  CheckCut(RightBytes(text, k), ExpectedCut(text, total - right, total), right, valid);
  long long from = start - 1;
  long long mid = from >= total ? 0 : clamp(length, total - from);
  CheckCut(MidBytes(text, start, length), ExpectedCut(text, from, from + mid), mid, valid);
}

}  // namespace
}  // namespace mobu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mobu::fuzz::CheckDecodeEncode(bytes);
  mobu::fuzz::CheckUtf8(bytes);
  mobu::fuzz::CheckEncodeAnyText(bytes);
  mobu::fuzz::CheckByteCuts(bytes);
  return 0;
}
