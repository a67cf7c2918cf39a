/*
 * Turns a boring XML file's bytes into text and judges its encoding declaration. DecodeXmlBytes
 * picks the encoding from the bytes alone: a byte-order mark, then the first bytes of an unmarked
 * UTF-16 declaration, then valid UTF-8, then code page 932. It then finds the declared name in the
 * decoded text with FindEncodingDeclaration. DeclaredAs folds that name into a kind, and Agrees
 * compares the kind with what was read. An unread encoding is flagged only when the bytes did not
 * show what they are.
 */
#include "import/xml_bytes.h"

#include <algorithm>
#include <array>

#include "platform/codec.h"

namespace mobu {
namespace {

// The Unicode replacement character, put in place of each byte that forms no character.
constexpr wchar_t kReplacement = 0xFFFD;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  // substr stops at the end, so bytes shorter than the prefix compare unequal instead of throwing.
  return bytes.substr(0, prefix.size()) == prefix;
}

bool IsAscii(std::wstring_view text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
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

// What a declared encoding name stands for, of the encodings the import
// reads; kOther for any other name.
enum class Declared { kNothing, kUtf8, kUtf16, kAscii, kCp932, kOther };

// The names in one spelling: lower case, "-" for "_".
constexpr std::array<std::wstring_view, 11> kCp932Names = {
    L"shift-jis", L"sjis",        L"x-sjis",     L"windows-31j", L"cswindows31j", L"cp932",
    L"ms932",     L"windows-932", L"x-ms-cp932", L"ms-kanji",    L"csshiftjis"};

Declared DeclaredAs(std::wstring_view name) {
  std::wstring key(name);
  for (wchar_t& c : key) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c == L'_') c = L'-';
  }
  // Checked after folding; an empty name is what DecodeXmlBytes keeps when no declaration was
  // found.
  if (key.empty()) return Declared::kNothing;
  if (key == L"utf-8" || key == L"utf8") return Declared::kUtf8;
  // A prefix match also takes in names such as "utf-16le" and "utf-16be".
  if (key.starts_with(L"utf-16") || key.starts_with(L"ucs-2") || key == L"unicode" ||
      key == L"iso-10646-ucs-2") {
    return Declared::kUtf16;
  }
  if (key == L"us-ascii" || key == L"ascii") return Declared::kAscii;
  if (std::find(kCp932Names.begin(), kCp932Names.end(), key) != kCp932Names.end()) {
    return Declared::kCp932;
  }
  return Declared::kOther;
}

bool Agrees(XmlEncoding read, Declared declared, bool ascii) {
  switch (read) {
    case XmlEncoding::kUtf8:
      // ASCII-only text reads the same in every encoding but UTF-16, so it agrees even with kOther
      // or kCp932.
      if (ascii) return declared != Declared::kUtf16;
      return declared == Declared::kNothing || declared == Declared::kUtf8;
    case XmlEncoding::kUtf16Le:
    case XmlEncoding::kUtf16Be:
      return declared == Declared::kNothing || declared == Declared::kUtf16;
    case XmlEncoding::kCp932:
      // XML's default with no declaration is UTF-8 or UTF-16, so a code page 932 read agrees only
      // with an explicit Shift_JIS name.
      return declared == Declared::kCp932;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

}  // namespace

std::optional<EncodingDeclaration> FindEncodingDeclaration(std::wstring_view text) {
  if (!text.starts_with(L"<?xml")) return std::nullopt;
  // With no "?>", find gives npos and substr keeps the whole text, so an unclosed declaration is
  // searched to the end.
  std::wstring_view declaration = text.substr(0, text.find(L"?>"));
  std::size_t start = declaration.find(L"encoding");
  if (start == std::wstring_view::npos) return std::nullopt;
  std::size_t quote = declaration.find_first_of(L"\"'", start);
  if (quote == std::wstring_view::npos) return std::nullopt;
  // The closing quote must be the same character as the opening one.
  std::size_t close = declaration.find(declaration[quote], quote + 1);
  if (close == std::wstring_view::npos) return std::nullopt;
  // For `<?xml version="1.0" encoding="UTF-8"?>` this gives start 20, end 36 and the name "UTF-8".
  // The name is a view into the text it was found in.
  return EncodingDeclaration{start, close + 1, declaration.substr(quote + 1, close - quote - 1)};
}

XmlText DecodeXmlBytes(std::string_view bytes) {
  XmlText result;
  bool marked = true;  // the bytes show what they are
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    result = {FromUtf8(bytes.substr(3)), XmlEncoding::kUtf8, {}};
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    result = {FromUtf16(bytes.substr(2), ByteOrder::kLittleEndian), XmlEncoding::kUtf16Le, {}};
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    result = {FromUtf16(bytes.substr(2), ByteOrder::kBigEndian), XmlEncoding::kUtf16Be, {}};
  } else if (StartsWith(bytes, std::string_view("<\0?\0", 4))) {
    // UTF-16 without a mark: XML's own rule, by the declaration's first bytes.
    result = {FromUtf16(bytes, ByteOrder::kLittleEndian), XmlEncoding::kUtf16Le, {}};
  } else if (StartsWith(bytes, std::string_view("\0<\0?", 4))) {
    result = {FromUtf16(bytes, ByteOrder::kBigEndian), XmlEncoding::kUtf16Be, {}};
  } else if (IsUtf8(bytes)) {
    result = {FromUtf8(bytes), XmlEncoding::kUtf8, {}};
    marked = false;
  } else {
    result = {DecodeCp932Text(bytes), XmlEncoding::kCp932, {}};
    marked = false;
  }
  if (auto declaration = FindEncodingDeclaration(result.text)) {
    // Copied into a std::wstring, since the view points into result.text.
    result.declared = declaration->name;
  }
  const Declared declared = DeclaredAs(result.declared);
  const bool ascii = result.read == XmlEncoding::kUtf8 && IsAscii(result.text);
  result.declaration_agrees = Agrees(result.read, declared, ascii);
  // A UTF-8 read of ASCII-only text, or any code page 932 read, does not show its encoding by
  // itself.
  const bool shown = marked || (result.read == XmlEncoding::kUtf8 && !ascii);
  // Code page 932 bytes declared EUC-JP are flagged. The same declaration after a byte-order mark
  // is not.
  result.declared_unread = declared == Declared::kOther && !shown;
  return result;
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
  // Reached only for a value outside the enumerators, which gives no name.
  return {};
}

}  // namespace mobu
