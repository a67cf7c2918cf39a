#include "import/xml_bytes.h"

#include <algorithm>
#include <cstdint>

#include "platform/codec.h"

namespace mobu {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The length of the well-formed UTF-8 sequence at the start of the bytes
// (no overlong forms, no surrogates, nothing beyond U+10FFFF); 0 when there
// is none.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

void AppendCodePoint(std::wstring& text, std::uint32_t c) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      text += static_cast<wchar_t>(0xD800 + (c >> 10));
      text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
      return;
    }
  }
  text += static_cast<wchar_t>(c);
}

// An unpaired surrogate becomes U+FFFD; an odd last byte is dropped.
std::wstring DecodeUtf16(std::string_view bytes, bool little_endian) {
  std::wstring text;
  text.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> std::uint32_t {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? first | second << 8 : first << 8 | second;
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      std::uint32_t next = unit(i + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendCodePoint(text, 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendCodePoint(text, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
  }
  return text;
}

// Code page 932 keeps a byte that forms no character as an escape, for
// writing it back unchanged; in XML text it is only a character that cannot
// be read.
std::wstring DecodeCp932Text(std::string_view bytes) {
  std::wstring text = DecodeCp932(bytes);
  std::replace_if(
      text.begin(), text.end(),
      [](wchar_t c) { return c >= kEscapedByteBase && c <= kEscapedByteBase + 0xFF; },
      kReplacement);
  return text;
}

// The value of encoding="..." in the XML declaration at the start.
std::wstring DeclaredEncoding(std::wstring_view text) {
  if (text.substr(0, 5) != L"<?xml") return {};
  std::wstring_view declaration = text.substr(0, text.find(L"?>"));
  std::size_t name = declaration.find(L"encoding");
  if (name == std::wstring_view::npos) return {};
  std::size_t quote = declaration.find_first_of(L"\"'", name);
  if (quote == std::wstring_view::npos) return {};
  std::size_t end = declaration.find(declaration[quote], quote + 1);
  if (end == std::wstring_view::npos) return {};
  return std::wstring(declaration.substr(quote + 1, end - quote - 1));
}

// An encoding name in one spelling: lower case, "-" for "_".
std::wstring EncodingKey(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c == L'_') c = L'-';
  }
  return text;
}

// The names of the encodings the bytes are read as (as EncodingKey gives them).
bool IsUtf8Name(const std::wstring& key) { return key == L"utf-8" || key == L"utf8"; }
bool IsUtf16Name(const std::wstring& key) {
  return key.starts_with(L"utf-16") || key.starts_with(L"ucs-2") || key == L"unicode";
}
bool IsCp932Name(const std::wstring& key) {
  return key == L"shift-jis" || key == L"sjis" || key == L"x-sjis" || key == L"windows-31j" ||
         key == L"cp932" || key == L"ms-kanji" || key == L"csshiftjis";
}

bool Agrees(const XmlText& text) {
  std::wstring declared = EncodingKey(text.declared);
  switch (text.read) {
    case XmlEncoding::kUtf8:
      if (std::all_of(text.text.begin(), text.text.end(), [](wchar_t c) { return c < 0x80; })) {
        return !declared.starts_with(L"utf-16");
      }
      return declared.empty() || IsUtf8Name(declared);
    case XmlEncoding::kUtf16Le:
    case XmlEncoding::kUtf16Be:
      return declared.empty() || IsUtf16Name(declared);
    case XmlEncoding::kCp932:
      return IsCp932Name(declared);
  }
  return false;
}

}  // namespace

XmlText DecodeXmlBytes(std::string_view bytes) {
  XmlText result;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    result = {FromUtf8(bytes.substr(3)), XmlEncoding::kUtf8, {}};
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    result = {DecodeUtf16(bytes.substr(2), true), XmlEncoding::kUtf16Le, {}};
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    result = {DecodeUtf16(bytes.substr(2), false), XmlEncoding::kUtf16Be, {}};
  } else if (StartsWith(bytes, std::string_view("<\0?\0", 4))) {
    // UTF-16 without a mark: XML's own rule, by the declaration's first bytes.
    result = {DecodeUtf16(bytes, true), XmlEncoding::kUtf16Le, {}};
  } else if (StartsWith(bytes, std::string_view("\0<\0?", 4))) {
    result = {DecodeUtf16(bytes, false), XmlEncoding::kUtf16Be, {}};
  } else if (IsUtf8(bytes)) {
    result = {FromUtf8(bytes), XmlEncoding::kUtf8, {}};
  } else {
    result = {DecodeCp932Text(bytes), XmlEncoding::kCp932, {}};
  }
  result.declared = DeclaredEncoding(result.text);
  result.declaration_agrees = Agrees(result);
  return result;
}

bool DeclaresReadEncoding(const XmlText& text) {
  const std::wstring declared = EncodingKey(text.declared);
  return declared.empty() || IsUtf8Name(declared) || IsUtf16Name(declared) || IsCp932Name(declared);
}

std::wstring EncodingName(XmlEncoding encoding) {
  switch (encoding) {
    case XmlEncoding::kUtf8:
      return L"UTF-8";
    case XmlEncoding::kUtf16Le:
      return L"UTF-16LE";
    case XmlEncoding::kUtf16Be:
      return L"UTF-16BE";
    case XmlEncoding::kCp932:
      return L"Shift_JIS";
  }
  return {};
}

}  // namespace mobu
