#pragma once
// The bytes of a boring exchange XML file as text. Real files often declare
// one encoding and hold another (most that say Shift_JIS hold UTF-8), so the
// bytes decide, never the declaration: a byte-order mark first, then bytes
// that are valid UTF-8, and code page 932 for everything else.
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
};

XmlText DecodeXmlBytes(std::string_view bytes);

// Whether the declaration names an encoding the bytes may be read as (UTF-8,
// UTF-16 or Shift_JIS, by any of their names), or none: text that says it is
// in another encoding (EUC-JP, say) is not read as what it says.
bool DeclaresReadEncoding(const XmlText& text);

// The encoding's name, for the report.
std::wstring EncodingName(XmlEncoding encoding);

}  // namespace mobu
