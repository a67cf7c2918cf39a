#include "platform/codec.h"

#include <array>
#include <cstdint>

namespace mobu {
namespace {

#include "platform/cp932_table.inc"

constexpr std::uint16_t kNoChar = 0xFFFF;
constexpr char kUnmappable = '?';
// wchar_t is UTF-16 on Windows and UTF-32 elsewhere.
constexpr bool kUtf16 = sizeof(wchar_t) == 2;

constexpr int kLeadCount = sizeof(kCp932Pairs) / sizeof(kCp932Pairs[0]);
constexpr int kTrailCount = sizeof(kCp932Pairs[0]) / sizeof(kCp932Pairs[0][0]);

// Byte -> row or column of kCp932Pairs, or -1 for a byte that cannot take
// that place in a pair.
struct PairIndex {
  std::array<std::int16_t, 256> lead{};
  std::array<std::int16_t, 256> trail{};
};

constexpr PairIndex MakePairIndex() {
  PairIndex index;
  for (int b = 0; b < 256; ++b) {
    index.lead[b] = -1;
    index.trail[b] = -1;
  }
  int row = 0;
  for (int b = 0x81; b <= 0xFC; ++b) {
    if (b <= 0x9F || b >= 0xE0) index.lead[b] = static_cast<std::int16_t>(row++);
  }
  int column = 0;
  for (int b = 0x40; b <= 0xFC; ++b) {
    if (b != 0x7F) index.trail[b] = static_cast<std::int16_t>(column++);
  }
  return index;
}

constexpr PairIndex kPairIndex = MakePairIndex();

// ASCII bytes stand for themselves in code page 932, which lets the coders
// pass them through without a table.
constexpr bool AsciiIsItself() {
  for (unsigned b = 0; b < 0x80; ++b) {
    if (kCp932SingleBytes[b] != b || kPairIndex.lead[b] >= 0) return false;
  }
  return true;
}
static_assert(AsciiIsItself());
static_assert(kPairIndex.lead[0xFC] == kLeadCount - 1);
static_assert(kPairIndex.trail[0xFC] == kTrailCount - 1);

constexpr unsigned kLeads[kLeadCount] = {
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C,
    0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
    0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4,
    0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
    0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC};

unsigned TrailAt(int column) {
  return column < 0x7F - 0x40 ? 0x40 + column : 0x41 + column;
}

// Where a character has several byte forms Windows writes the first of:
// JIS X 0208 proper, NEC row 13 (lead 0x87), the IBM extensions (0xFA-0xFC),
// the NEC-selected IBM extensions (0xED-0xEE).
int Preference(unsigned lead) {
  if (lead == 0x87) return 1;
  if (lead >= 0xFA) return 2;
  if (lead == 0xED || lead == 0xEE) return 3;
  return 0;
}

// Character -> its byte form: a value below 0x100 is one byte, above it a
// lead and a trail byte; kNoChar means code page 932 cannot hold it.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

EncodeTable BuildEncodeTable() {
  EncodeTable table;
  table.fill(kNoChar);
  for (int b = 0; b < 256; ++b) {
    if (kCp932SingleBytes[b] != kNoChar) table[kCp932SingleBytes[b]] = static_cast<std::uint16_t>(b);
  }
  // Single bytes are in already and win; then pairs in order of preference.
  for (int preference = 0; preference <= 3; ++preference) {
    for (int row = 0; row < kLeadCount; ++row) {
      if (Preference(kLeads[row]) != preference) continue;
      for (int column = 0; column < kTrailCount; ++column) {
        std::uint16_t ch = kCp932Pairs[row][column];
        if (ch == kNoChar || table[ch] != kNoChar) continue;
        table[ch] = static_cast<std::uint16_t>(kLeads[row] << 8 | TrailAt(column));
      }
    }
  }
  // Escaped bytes go back to the byte they stand for.
  for (unsigned b = 0x80; b <= 0xFF; ++b) table[kEscapedByteBase + b] = static_cast<std::uint16_t>(b);
  return table;
}

const EncodeTable& Encoder() {
  static const EncodeTable table = BuildEncodeTable();
  return table;
}

bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code of the byte form (as in EncodeTable, '?' for what code page 932
// cannot hold) of the character at text[i]; i moves to its last wchar_t. A
// character beyond the BMP is one character, whether one wchar_t or a
// surrogate pair.
std::uint16_t ByteFormAt(std::wstring_view text, std::size_t& i) {
  std::uint32_t c = static_cast<std::uint32_t>(text[i]);
  if (c > 0xFFFF) return kUnmappable;
  if (kUtf16 && IsHighSurrogate(c) && i + 1 < text.size() &&
      IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
    ++i;
    return kUnmappable;
  }
  std::uint16_t code = Encoder()[c];
  return code == kNoChar ? std::uint16_t{kUnmappable} : code;
}

// The code point UTF-8 writes for the character at text[i] (a surrogate pair
// as one, an unpaired surrogate or a value beyond U+10FFFF as '?'); i moves
// to its last wchar_t.
std::uint32_t CodePointAt(std::wstring_view text, std::size_t& i) {
  std::uint32_t c = static_cast<std::uint32_t>(text[i]);
  if (kUtf16 && IsHighSurrogate(c) && i + 1 < text.size() &&
      IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
    return 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
  }
  if (IsSurrogate(c) || c > 0x10FFFF) return kUnmappable;
  return c;
}

// Writes the code point's bytes at `out`; returns where they end.
char* WriteUtf8(char* out, std::uint32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | c >> 6);
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | c >> 12);
    *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | c >> 18);
    *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Writes the code point at `out` (a surrogate pair beyond the BMP where
// wchar_t is UTF-16); returns where it ends.
wchar_t* WriteWide(wchar_t* out, std::uint32_t c) {
  if (kUtf16 && c > 0xFFFF) {
    c -= 0x10000;
    *out++ = static_cast<wchar_t>(0xD800 + (c >> 10));
    *out++ = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    *out++ = static_cast<wchar_t>(c);
  }
  return out;
}

// Length and first-continuation range of a well-formed UTF-8 sequence that
// starts with `lead` (0 for a byte that starts none). The narrower second
// byte ranges shut out overlong forms, surrogates and values above U+10FFFF.
struct Utf8Lead {
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

constexpr Utf8Lead ClassifyUtf8Lead(unsigned lead) {
  if (lead < 0x80) return {1};
  if (lead >= 0xC2 && lead <= 0xDF) return {2};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

// Looked up byte by byte rather than worked out: whole files go through here.
constexpr std::array<Utf8Lead, 256> MakeUtf8Leads() {
  std::array<Utf8Lead, 256> leads{};
  for (unsigned b = 0; b < 256; ++b) leads[b] = ClassifyUtf8Lead(b);
  return leads;
}

constexpr std::array<Utf8Lead, 256> kUtf8Leads = MakeUtf8Leads();

}  // namespace

void DecodeCp932Into(std::string_view bytes, std::wstring& text) {
  // Never more characters than bytes: write in place, then trim. The text's
  // own storage is reused, so a reader decoding field after field into the
  // same string allocates only when a field is longer than any before it.
  text.resize(bytes.size());
  wchar_t* out = text.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size; ++i) {
    unsigned b = in[i];
    if (b < 0x80) {
      *out++ = static_cast<wchar_t>(b);
      continue;
    }
    int row = kPairIndex.lead[b];
    if (row >= 0 && i + 1 < size) {
      int column = kPairIndex.trail[in[i + 1]];
      if (column >= 0 && kCp932Pairs[row][column] != kNoChar) {
        *out++ = static_cast<wchar_t>(kCp932Pairs[row][column]);
        ++i;
        continue;
      }
    }
    // A lead byte that forms no character stands alone; the next byte is
    // read afresh.
    std::uint16_t ch = kCp932SingleBytes[b];
    *out++ = static_cast<wchar_t>(ch != kNoChar ? ch : kEscapedByteBase + b);
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
}

std::wstring DecodeCp932(std::string_view bytes) {
  std::wstring text;
  DecodeCp932Into(bytes, text);
  return text;
}

std::optional<unsigned char> AppendCp932(std::wstring_view text, std::string& bytes) {
  // No character takes more than two bytes (a surrogate pair takes one):
  // room for the most, then trim to what was written.
  const std::size_t start = bytes.size();
  std::optional<unsigned char> escaped;
  bytes.resize(start + 2 * text.size());
  char* out = bytes.data() + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = static_cast<std::uint32_t>(text[i]);
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
      continue;
    }
    std::uint16_t code = ByteFormAt(text, i);
    if (code > 0xFF) {
      *out++ = static_cast<char>(code >> 8);
    } else if (!escaped && c >= kEscapedByteBase + 0x80u && c <= kEscapedByteBase + 0xFFu) {
      // Only single bytes can be escaped ones: a text without any costs nothing.
      escaped = static_cast<unsigned char>(code);
    }
    *out++ = static_cast<char>(code & 0xFF);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return escaped;
}

std::string EncodeCp932(std::wstring_view text) {
  std::string bytes;
  AppendCp932(text, bytes);
  return bytes;
}

bool Cp932RoundTrips(std::wstring_view text) {
  const EncodeTable& table = Encoder();
  for (wchar_t ch : text) {
    std::uint32_t c = static_cast<std::uint32_t>(ch);
    if (c < 0x80) continue;
    bool escaped = c >= kEscapedByteBase + 0x80u && c <= kEscapedByteBase + 0xFFu;
    if (c > 0xFFFF || escaped || table[c] == kNoChar) return false;
  }
  return true;
}

std::size_t Cp932Length(std::wstring_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) length += ByteFormAt(text, i) > 0xFF ? 2 : 1;
  return length;
}

std::string ToUtf8(std::wstring_view text) {
  // Written in place, with no check of the capacity byte by byte (a whole XML
  // file goes through here): an ASCII start (most paths are ASCII to the end)
  // one byte a wchar_t, the rest into room for the most it can take (three
  // bytes a wchar_t from U+0800 on, four beyond U+FFFF; a surrogate pair is
  // four for two), then trimmed.
  std::string out(text.size(), '\0');
  std::size_t i = 0;
  for (; i < text.size() && static_cast<std::uint32_t>(text[i]) < 0x80; ++i) {
    out[i] = static_cast<char>(text[i]);
  }
  if (i == text.size()) return out;
  std::size_t most = i;
  for (wchar_t ch : text.substr(i)) {
    auto c = static_cast<std::uint32_t>(ch);
    most += 1 + (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
  }
  out.resize(most);
  char* at = out.data() + i;
  for (; i < text.size(); ++i) {
    if (static_cast<std::uint32_t>(text[i]) < 0x80) {
      *at++ = static_cast<char>(text[i]);
      continue;
    }
    at = WriteUtf8(at, CodePointAt(text, i));
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  // Never more characters than bytes (a pair of surrogates comes from four):
  // written in place, then trimmed.
  std::wstring text(bytes.size(), L'\0');
  wchar_t* out = text.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    unsigned char lead = in[i];
    if (lead < 0x80) {
      *out++ = static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    Utf8Lead form = kUtf8Leads[lead];
    if (form.length == 0) {
      *out++ = wchar_t{0xFFFD};
      ++i;
      continue;
    }
    std::uint32_t c = lead & (0x7F >> form.length);
    // An ill-formed sequence gives one U+FFFD for its longest valid start;
    // the byte that broke it is read afresh.
    int taken = 1;
    for (; taken < form.length && i + taken < size; ++taken) {
      unsigned char next = in[i + taken];
      unsigned char low = taken == 1 ? form.low : 0x80;
      unsigned char high = taken == 1 ? form.high : 0xBF;
      if (next < low || next > high) break;
      c = c << 6 | (next & 0x3F);
    }
    i += taken;
    if (taken == form.length) {
      out = WriteWide(out, c);
    } else {
      *out++ = wchar_t{0xFFFD};
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

bool IsUtf8(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    if (in[i] < 0x80) {
      ++i;
      continue;
    }
    Utf8Lead form = kUtf8Leads[in[i]];
    if (form.length == 0 || size - i < static_cast<std::size_t>(form.length)) return false;
    if (in[i + 1] < form.low || in[i + 1] > form.high) return false;
    for (int k = 2; k < form.length; ++k) {
      if (in[i + k] < 0x80 || in[i + k] > 0xBF) return false;
    }
    i += form.length;
  }
  return true;
}

std::wstring FromUtf16(std::string_view bytes, ByteOrder order) {
  // Never more characters than 16-bit units (a pair gives one or two):
  // written in place, then trimmed.
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t u) -> std::uint32_t {
    std::uint32_t first = in[2 * u], second = in[2 * u + 1];
    return order == ByteOrder::kLittleEndian ? first | second << 8 : first << 8 | second;
  };
  std::wstring text(units, L'\0');
  wchar_t* out = text.data();
  for (std::size_t u = 0; u < units; ++u) {
    std::uint32_t c = unit(u);
    if (IsHighSurrogate(c) && u + 1 < units && IsLowSurrogate(unit(u + 1))) {
      out = WriteWide(out, 0x10000 + ((c - 0xD800) << 10) + (unit(++u) - 0xDC00));
    } else {
      *out++ = static_cast<wchar_t>(IsSurrogate(c) ? 0xFFFD : c);
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace mobu
