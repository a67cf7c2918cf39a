#pragma once
// The bytes of a boring exchange XML file as text. Real files often declare
// one encoding and hold another (most that say Shift_JIS hold UTF-8), so the
// bytes decide, never the declaration: a byte-order mark first, then bytes
// that are valid UTF-8, and code page 932 for everything else. Only a
// declaration of an encoding the import does not read at all (EUC-JP,
// ISO-2022-JP …) counts, when the bytes do not show what they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mobu {

enum class XmlEncoding { kUtf8, kUtf16Le, kUtf16Be, kCp932 };

struct XmlText {
  std::wstring text;      // without the byte-order mark
  XmlEncoding read;       // what the bytes were read as
  std::wstring declared;  // the declaration's encoding name; empty when none
  // Whether the declared name stands for the encoding read (no declaration
  // means UTF-8 or UTF-16, as XML itself says; plain ASCII reads the same in
  // every encoding but UTF-16).
  bool declaration_agrees = false;
  // The declaration names an encoding the import does not read, and the
  // bytes do not show themselves to be UTF-8 or UTF-16 (a byte-order mark,
  // or characters beyond ASCII that are valid UTF-8): the text would be
  // wrong, and the file is not read.
  bool declared_unread = false;
};

XmlText DecodeXmlBytes(std::string_view bytes);

// The encoding's name, for the report.
std::wstring EncodingName(XmlEncoding encoding);

// Where the XML declaration at the start of the text names its encoding:
// the span from the word "encoding" to the closing quote, and the name.
struct EncodingDeclaration {
  std::size_t start = 0;
  std::size_t end = 0;  // just after the closing quote
  std::wstring_view name;
};
std::optional<EncodingDeclaration> FindEncodingDeclaration(std::wstring_view text);

}  // namespace mobu
