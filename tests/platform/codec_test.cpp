/*
 * Tests the CP932 codec and the UTF-8 conversions by listing every single byte and every lead and
 * trail byte pair, decoding each, and checking counts, which form is written for duplicates, and
 * round trips. A byte that cannot be decoded comes back as a character at kEscapedByteBase plus
 * its value, and encoding restores it. FormsByChar groups the forms by the character they decode
 * to, and Group ranks duplicates so a test can predict the form encoding writes. On Windows the
 * same forms are also compared with MultiByteToWideChar and WideCharToMultiByte for code page 932.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <optional>

#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace mobu {
namespace {

// Values above 0xFF give two bytes, high byte first: 0x82A0 gives "\x82\xA0" and 0x41 gives "A"; 0
// gives a one-byte string holding NUL.
std::string Bytes(unsigned pair) {
  return pair > 0xFF ? std::string{static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)}
                     : std::string(1, static_cast<char>(pair));
}

std::wstring Char(unsigned c) { return std::wstring(1, static_cast<wchar_t>(c)); }

// The character decoding yields for a byte it cannot read, so Escaped(0x81) is kEscapedByteBase +
// 0x81.
std::wstring Escaped(unsigned byte) { return Char(kEscapedByteBase + byte); }

// Lead bytes 0x81-0x9F and 0xE0-0xFC (31 + 29 = 60) times trail bytes 0x40-0xFC without 0x7F (188)
// gives the 11280 places CountsOfCharacters checks; the order is ascending.
std::vector<unsigned> AllPairs() {
  std::vector<unsigned> pairs;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) pairs.push_back(lead << 8 | trail);
    }
  }
  return pairs;
}

// Every byte or byte pair that decodes to one real character, by character.
std::map<wchar_t, std::vector<unsigned>> FormsByChar() {
  std::map<wchar_t, std::vector<unsigned>> forms;
  for (unsigned b = 0; b < 0x100; ++b) {
    std::wstring text = DecodeCp932(Bytes(b));
    // A byte is a real character when it does not come back as its own escape; only then is
    // text[0] the decoded character.
    if (text != Escaped(b)) forms[text[0]].push_back(b);
  }
  for (unsigned pair : AllPairs()) {
    std::wstring text = DecodeCp932(Bytes(pair));
    // An invalid pair decodes to more than one character, e.g. 0x85 0x40 gives an escape and "@",
    // so only one-character results count.
    if (text.size() == 1) forms[text[0]].push_back(pair);
  }
  return forms;
}

// Windows writes a character held several times in the first of these
// groups: single byte, JIS X 0208 proper, NEC row 13, IBM extensions,
// NEC-selected IBM extensions.
int Group(unsigned form) {
  // Lower groups win: 0x81E0 (group 1) beats 0x8790 (lead 0x87, group 2), and 0xFA40 (group 3)
  // beats 0xEEEF (lead 0xEE, group 4).
  unsigned lead = form >> 8;
  if (form < 0x100) return 0;
  if (lead == 0x87) return 2;
  if (lead >= 0xFA) return 3;
  if (lead == 0xED || lead == 0xEE) return 4;
  return 1;
}

struct Mapping {
  unsigned bytes;
  unsigned ch;
};

// Covers ASCII, the single bytes 0x80, 0xA0 and 0xFD-0xFF, half-width katakana, pairs from several
// lead ranges, and leads 0xF0-0xF9, which land in the private use area from U+E000.
TEST(Cp932Decode, KnownCharacters) {
  const Mapping cases[] = {
      {0x41, 0x41},     {0x5C, 0x5C},     {0x7E, 0x7E},     {0x00, 0x00},
      {0x80, 0x80},     {0xA0, 0xF8F0},   {0xFD, 0xF8F1},   {0xFF, 0xF8F3},
      {0xA1, 0xFF61},   {0xDF, 0xFF9F},   {0x8140, 0x3000}, {0x815F, 0xFF3C},
      {0x8160, 0xFF5E}, {0x817C, 0xFF0D}, {0x8191, 0xFFE0}, {0x82A0, 0x3042},
      {0x889F, 0x4E9C}, {0xEAA4, 0x7199}, {0x8740, 0x2460}, {0x8790, 0x2252},
      {0xED40, 0x7E8A}, {0xEEF9, 0xFFE2}, {0xFA40, 0x2170}, {0xFC4B, 0x9ED1},
      {0xF040, 0xE000}, {0xF9FC, 0xE757},
  };
  for (const Mapping& m : cases) {
    EXPECT_EQ(DecodeCp932(Bytes(m.bytes)), Char(m.ch)) << std::hex << m.bytes;
  }
}

TEST(Cp932Decode, CountsOfCharacters) {
  // As decoded by Microsoft's table: 196 single bytes and 9604 pairs, out of
  // 11280 places for a pair.
  int singles = 0;
  // A bool adds 1 for each byte that decodes to something other than its escape.
  for (unsigned b = 0; b < 0x100; ++b) singles += DecodeCp932(Bytes(b)) != Escaped(b);
  int pairs = 0;
  for (unsigned pair : AllPairs()) pairs += DecodeCp932(Bytes(pair)).size() == 1;
  EXPECT_EQ(singles, 196);
  EXPECT_EQ(pairs, 9604);
  EXPECT_EQ(AllPairs().size(), 11280u);
}

TEST(Cp932Decode, HalfWidthKatakanaAreSingleBytes) {
  for (unsigned b = 0xA1; b <= 0xDF; ++b) {
    EXPECT_EQ(DecodeCp932(Bytes(b)), Char(0xFF61 + b - 0xA1)) << std::hex << b;
  }
}

// The preferred form is the lowest group; ties keep the first listed, which is the smallest value
// because FormsByChar adds bytes and pairs in ascending order. Every form must encode back to the
// preferred one, and twins counts the forms that come back changed.
TEST(Cp932RoundTrip, EveryFormComesBackAsItselfOrItsPreferredTwin) {
  std::map<wchar_t, std::vector<unsigned>> forms = FormsByChar();
  int twins = 0;
  for (const auto& [ch, list] : forms) {
    unsigned preferred = list.front();
    for (unsigned form : list) {
      if (Group(form) < Group(preferred)) preferred = form;
    }
    for (unsigned form : list) {
      std::string back = EncodeCp932(DecodeCp932(Bytes(form)));
      EXPECT_EQ(back, Bytes(preferred)) << std::hex << form;
      twins += back != Bytes(form);
    }
  }
  EXPECT_EQ(twins, 398);
}

// For each character, the form encoding writes and the other forms that decode to it; 0x337E lists
// none, so only its encoding is checked.
TEST(Cp932Encode, DuplicatesTakeTheFormWindowsWrites) {
  struct Twin {
    unsigned ch;
    unsigned written;
    std::vector<unsigned> others;
  };
  const Twin cases[] = {
      {0x2252, 0x81E0, {0x8790}},
      {0x2235, 0x81E6, {0x879A, 0xFA5B}},
      {0xFFE2, 0x81CA, {0xEEF9, 0xFA54}},
      {0x2160, 0x8754, {0xFA4A}},
      {0x2170, 0xFA40, {0xEEEF}},
      {0xFFE4, 0xFA55, {0xEEFA}},
      {0xFF07, 0xFA56, {0xEEFB}},
      {0xFF02, 0xFA57, {0xEEFC}},
      {0x2116, 0x8782, {0xFA59}},
      {0x3231, 0x878A, {0xFA58}},
      {0x337E, 0x878D, {}},
      {0x7E8A, 0xFA5C, {0xED40}},
  };
  for (const Twin& t : cases) {
    EXPECT_EQ(EncodeCp932(Char(t.ch)), Bytes(t.written)) << std::hex << t.ch;
    for (unsigned other : t.others) {
      EXPECT_EQ(DecodeCp932(Bytes(other)), Char(t.ch)) << std::hex << other;
      EXPECT_EQ(EncodeCp932(DecodeCp932(Bytes(other))), Bytes(t.written)) << std::hex << other;
    }
  }
}

// Every code point below 0x10000 except surrogates: one that some form decodes to must survive
// encoding and decoding, and any other must become "?".
TEST(Cp932Encode, ExactlyTheDecodableCharactersAreHeld) {
  std::map<wchar_t, std::vector<unsigned>> forms = FormsByChar();
  for (unsigned c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes = EncodeCp932(Char(c));
    if (forms.count(static_cast<wchar_t>(c))) {
      EXPECT_EQ(DecodeCp932(bytes), Char(c)) << std::hex << c;
    } else {
      EXPECT_EQ(bytes, "?") << std::hex << c;
    }
  }
}

// A character beyond U+FFFF also becomes a single "?", and Cp932Length counts it as one byte.
TEST(Cp932Encode, UnmappableCharactersBecomeOneQuestionMark) {
  const std::wstring cases[] = {
      L"\u00A5", L"\u4E02", L"\u20AC", L"\u00E9", L"\U0001F600", L"\U00020B9F",
  };
  for (const std::wstring& text : cases) {
    EXPECT_EQ(EncodeCp932(text), "?");
    EXPECT_EQ(Cp932Length(text), 1u);
  }
  EXPECT_EQ(EncodeCp932(L"a\U0001F600\u3042"), "a?\x82\xA0");
}

// U+DC81 and U+DCFF are written as the bare bytes 0x81 and 0xFF; U+DC41, U+DD00 and high
// surrogates have no byte and become "?".
TEST(Cp932Encode, LoneSurrogates) {
  EXPECT_EQ(EncodeCp932(Char(0xDC81)), "\x81");
  EXPECT_EQ(EncodeCp932(Char(0xDCFF)), "\xFF");
  EXPECT_EQ(EncodeCp932(Char(0xDC41)), "?");  // no ASCII byte is ever escaped
  EXPECT_EQ(EncodeCp932(Char(0xDD00)), "?");
  EXPECT_EQ(EncodeCp932(Char(0xD800)), "?");
  EXPECT_EQ(EncodeCp932(Char(0xD800) + L"a"), "?a");
  EXPECT_EQ(EncodeCp932(L"a" + Char(0xDBFF)), "a?");
}

// The first escaped byte of a decoded text, if any.
std::optional<unsigned char> FirstEscapedByte(const std::wstring& text) {
  for (wchar_t c : text) {
    // Only escapes of bytes 0x80-0xFF count, since ASCII bytes always decode.
    if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF) {
      return static_cast<unsigned char>(c - kEscapedByteBase);
    }
  }
  return std::nullopt;
}

// Encoding gives back the first escaped byte it wrote.
std::optional<unsigned char> EscapedByteWritten(const std::wstring& text) {
  std::string bytes;
  // The bytes are thrown away; only the returned byte is compared.
  return AppendCp932(text, bytes);
}

// A lead byte before a byte that cannot be a trail (0x20, 0x0D, 0x7F, 0xFD) is escaped alone and
// the next byte is read by itself; 0x85 and 0xEF pairs with no character escape the lead;
// "\x81\x81\x40" reads 0x8181 as one character before "@"; 0xFCFC has no character, so all three
// 0xFC are escaped.
TEST(Cp932RoundTrip, InvalidBytesComeBackUnchanged) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"\x81", Escaped(0x81)},
      {"ab\x82", L"ab" + Escaped(0x82)},
      {"\x81\x20", Escaped(0x81) + L" "},
      {"\x81\x0D\x0A", Escaped(0x81) + L"\r\n"},
      {"\x81\x7F", Escaped(0x81) + L"\x7F"},
      {"\x85\x40", Escaped(0x85) + L"@"},
      {"\x85\x85\x40", Escaped(0x85) + Escaped(0x85) + L"@"},
      {"\x82\xFD", Escaped(0x82) + L"\uF8F1"},
      {"\xEF\x40\x82\xA0", Escaped(0xEF) + L"@\u3042"},
      {"\x81\x81\x40", L"\uFF1D@"},
      {"\xFC\xFC\xFC", Escaped(0xFC) + Escaped(0xFC) + Escaped(0xFC)},
  };
  for (const Case& c : cases) {
    std::wstring text = DecodeCp932(c.bytes);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(EncodeCp932(text), c.bytes);
    EXPECT_EQ(Cp932Length(text), c.bytes.size());
    EXPECT_EQ(EscapedByteWritten(text), FirstEscapedByte(text));
  }
}

// All 256 followers after each lead, valid or not; the exact-bytes check is skipped for a
// character with several forms, where a twin may be written instead.
TEST(Cp932RoundTrip, EveryLeadByteBeforeEveryByte) {
  // Whatever follows a lead byte, the two bytes come back as they were
  // unless they form a character with a preferred twin.
  std::map<wchar_t, std::vector<unsigned>> forms = FormsByChar();
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (unsigned next = 0; next < 0x100; ++next) {
      std::string bytes = Bytes(lead << 8 | next);
      std::wstring text = DecodeCp932(bytes);
      EXPECT_EQ(EscapedByteWritten(text), FirstEscapedByte(text)) << std::hex << lead << ' ' << next;
      if (text.size() == 1 && forms[text[0]].size() > 1) continue;
      EXPECT_EQ(EncodeCp932(text), bytes) << std::hex << lead << ' ' << next;
    }
  }
}

// Each character counts the bytes of its encoded form: "A", U+65E5, U+FF71 and a space give 1 + 2
// + 1 + 1 = 5.
TEST(Cp932Length, CountsBytesOfTheEncodedForm) {
  struct Case {
    std::wstring text;
    std::size_t length;
  };
  const Case cases[] = {
      {L"", 0},
      {L"abc", 3},
      {L"\u3042\u3044", 4},
      {L"\uFF71\uFF72", 2},
      {L"A\u65E5\uFF71 ", 5},
      {Escaped(0x81) + L"x", 2},
      {L"\u00A5\u4E02", 2},
      {L"\U0001F600x", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932Length(c.text), c.length);
    EXPECT_EQ(EncodeCp932(c.text).size(), c.length);
  }
}

TEST(Utf8, JapaneseTextBothWays) {
  struct Case {
    std::wstring text;
    std::string utf8;
  };
  const Case cases[] = {
      {L"", ""},
      {L"abc", "abc"},
      {L"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {L"\u30DC\u30FC\u30EA\u30F3\u30B0.txt", "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xB0.txt"},
      {L"\uFF8E\uFF9E", "\xEF\xBE\x8E\xEF\xBE\x9E"},
      {L"\u00E9\u00A5", "\xC3\xA9\xC2\xA5"},
      {L"C:\\\u30C7\u30FC\u30BF\\", "C:\\\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\\"},
      {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(c.text), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), c.text);
    EXPECT_TRUE(IsUtf8(c.utf8)) << c.utf8;
  }
}

TEST(Utf8, EscapedBytesAndLoneSurrogatesBecomeQuestionMarks) {
  EXPECT_EQ(ToUtf8(DecodeCp932("a\x81")), "a?");
  EXPECT_EQ(ToUtf8(Char(0xD800) + L"b"), "?b");
  EXPECT_EQ(ToUtf8(L"b" + Char(0xDBFF)), "b?");
  EXPECT_EQ(ToUtf8(Char(0xDE00) + Char(0xD800)), "??");
}

// In an overlong or encoded-surrogate sequence each byte gives its own U+FFFD, while a valid start
// cut short gives one U+FFFD and the following byte is read afresh.
TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::wstring text;
  };
  const Case cases[] = {
      {"\x80", L"\uFFFD"},
      {"a\xFF" "b", L"a\uFFFDb"},
      {"\xC0\x80", L"\uFFFD\uFFFD"},              // overlong
      {"\xE0\x80\x80", L"\uFFFD\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xE6\x97", L"\uFFFD"},                    // cut short at the end
      {"\xE6\x97" "a", L"\uFFFDa"},               // cut short before ASCII
      {"\xE6\xE6\x97\xA5", L"\uFFFD\u65E5"},      // broken by a new lead byte
      {"\xF0\x9F\x98", L"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.utf8;
    EXPECT_FALSE(IsUtf8(c.utf8)) << c.utf8;
  }
}

TEST(Utf8, ShiftJisBytesAreNotUtf8) {
  // Both bytes are UTF-8 continuation bytes with no lead before them, so each becomes U+FFFD.
  EXPECT_EQ(FromUtf8("\x82\xA0"), L"\uFFFD\uFFFD");
  EXPECT_FALSE(IsUtf8("\x82\xA0"));
}

#ifdef _WIN32
// The platform's own conversions, which the table must match for every
// character.
std::string Hex(const std::string& bytes) {
  // Two upper-case hex digits per byte, high nibble first: "\x82\xA0" gives "82A0".
  std::string hex;
  const char* digits = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::wstring WindowsDecode(const std::string& bytes, DWORD flags) {
  wchar_t out[4];
  // Room for up to four wide characters; a failing call returns 0 and gives the empty string that
  // invalid forms are expected to produce.
  int n = MultiByteToWideChar(932, flags, bytes.data(), static_cast<int>(bytes.size()), out, 4);
  return n > 0 ? std::wstring(out, n) : std::wstring();
}

std::string WindowsEncode(wchar_t ch) {
  char out[8];
  BOOL defaulted = FALSE;
  // WC_NO_BEST_FIT_CHARS stops the platform from writing a look-alike, and a defaulted character
  // is reported as "?" to match EncodeCp932.
  int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &ch, 1, out, sizeof out, nullptr, &defaulted);
  if (n <= 0) return "<error>";
  return defaulted ? "?" : std::string(out, n);
}

TEST(Cp932Windows, DecodingMatchesThePlatform) {
  std::vector<std::string> forms;
  for (unsigned b = 0; b < 0x100; ++b) forms.push_back(Bytes(b));
  for (unsigned pair : AllPairs()) forms.push_back(Bytes(pair));
  for (const std::string& bytes : forms) {
    std::wstring ours = DecodeCp932(bytes);
    // A one-character result that is not the escape of the first byte is a real character; every
    // other form must be refused by the platform.
    if (ours.size() == 1 && ours[0] != Escaped(static_cast<unsigned char>(bytes[0]))[0]) {
      // Without MB_ERR_INVALID_CHARS: Wine refuses the single bytes it maps
      // to the private use area (0xA0, 0xFD-0xFF) under that flag, though it
      // maps them both ways exactly as here.
      EXPECT_EQ(WindowsDecode(bytes, 0), ours) << Hex(bytes);
    } else {
      EXPECT_EQ(WindowsDecode(bytes, MB_ERR_INVALID_CHARS), L"") << Hex(bytes);
    }
  }
}

TEST(Cp932Windows, EncodingMatchesThePlatform) {
  // Every code point below 0x10000 except surrogates, one at a time, against the platform's
  // encoder.
  for (unsigned c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    EXPECT_EQ(WindowsEncode(static_cast<wchar_t>(c)), EncodeCp932(Char(c))) << std::hex << c;
  }
}
#endif

}  // namespace
}  // namespace mobu
