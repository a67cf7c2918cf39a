/*
 * Checks DecodeXmlBytes against a table of byte strings, comparing each result with the expected
 * wide text, the encoding the bytes were read as, the encoding name the XML declaration gives,
 * whether that declaration agrees with the encoding read, and whether the declared encoding is one
 * the import refuses. Across the cases the bytes choose the encoding. A declaration naming another
 * encoding is reported as disagreeing and is not followed. Each row runs under SCOPED_TRACE, so a
 * failed expectation names its case.
 */
#include "import/xml_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mobu {
namespace {

using namespace std::string_literals;

// One row of the table: the input bytes and the five XmlText fields expected back.
struct DecodingCase {
  const char* what;
  std::string bytes;
  std::wstring text;
  // The encoding DecodeXmlBytes should report having decoded with, whatever the declaration names.
  XmlEncoding read;
  std::wstring declared;
  // Expected declaration_agrees; it is true when nothing is declared and the read encoding stands
  // unchallenged, as in the undeclared UTF-8 and UTF-16 rows.
  bool agrees;
  bool unread = false;  // refused for its declaration
};

// Kept narrow so it joins the byte literals with std::string operator+; declared_sjis below must
// match it character for character, which holds because it is all ASCII.
const std::string kSjisDeclaration = R"(<?xml version="1.0" encoding="Shift_JIS"?>)";

TEST(XmlBytes, TheBytesDecideWhateverTheDeclarationSays) {
  const std::wstring declared_sjis = L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
  // Rows whose bytes hold a zero use the s suffix, so the std::string keeps everything past the
  // first NUL; a plain char literal would end there and drop the rest of the UTF-16 input.
  const DecodingCase cases[] = {
      {"UTF-8 declared Shift_JIS", kSjisDeclaration + "<a>\xE7\xA0\x82\xE7\xA4\xAB</a>",
       declared_sjis + L"<a>砂礫</a>", XmlEncoding::kUtf8, L"Shift_JIS", false},
      {"Shift_JIS declared Shift_JIS", kSjisDeclaration + "<a>\x8D\xBB\xE2\x49</a>",
       declared_sjis + L"<a>砂礫</a>", XmlEncoding::kCp932, L"Shift_JIS", true},
      {"Shift_JIS declared in lower case with single quotes",
       "<?xml version='1.0' encoding='shift_jis'?><a>\x8D\xBB</a>",
       L"<?xml version='1.0' encoding='shift_jis'?><a>砂</a>", XmlEncoding::kCp932, L"shift_jis",
       true},
      {"Shift_JIS declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\x8D\xBB</a>",
       L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>砂</a>", XmlEncoding::kCp932, L"UTF-8",
       false},
      {"a lead byte without its second byte", "<a>\x8D\xBB\x81</a>", L"<a>砂\xFFFD</a>",
       XmlEncoding::kCp932, L"", false},
      {"UTF-8 with a byte-order mark, declared Shift_JIS",
       "\xEF\xBB\xBF" + kSjisDeclaration + "<a>\xE7\xA0\x82</a>", declared_sjis + L"<a>砂</a>",
       XmlEncoding::kUtf8, L"Shift_JIS", false},
      {"UTF-8 without a declaration", "<a>\xE7\xA0\x82</a>", L"<a>砂</a>", XmlEncoding::kUtf8, L"",
       true},
      {"plain ASCII declared Shift_JIS", kSjisDeclaration + "<a>1.15</a>",
       declared_sjis + L"<a>1.15</a>", XmlEncoding::kUtf8, L"Shift_JIS", true},
      {"UTF-16 LE with a mark", "\xFF\xFE<\0a\0>\0\x02\x78/\0"s, L"<a>砂/", XmlEncoding::kUtf16Le,
       L"", true},
      {"UTF-16 BE with a mark", "\xFE\xFF\0<\0a\0>\x78\x02"s, L"<a>砂", XmlEncoding::kUtf16Be, L"",
       true},
      {"UTF-16 LE without a mark, declared Shift_JIS",
       "<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0S\0J\0I\0S\0\"\0?\0>\0"s,
       L"<?xml encoding=\"SJIS\"?>", XmlEncoding::kUtf16Le, L"SJIS", false},
      {"UTF-16 surrogate pair and a lone surrogate", "\xFF\xFE\x42\xD8\x9F\xDF\x42\xD8"s,
       L"\U00020B9F\xFFFD", XmlEncoding::kUtf16Le, L"", true},
      {"UTF-16 odd last byte", "\xFF\xFE<\0a"s, L"<", XmlEncoding::kUtf16Le, L"", true},
      // An overlong form and an encoded surrogate are no UTF-8.
      {"overlong UTF-8", "<a>\xC0\xAF</a>", L"<a>\xFF80\xFF6F</a>", XmlEncoding::kCp932, L"",
       false},
      {"Shift_JIS declared MS932", "<?xml version=\"1.0\" encoding=\"MS932\"?><a>\x8D\xBB</a>",
       L"<?xml version=\"1.0\" encoding=\"MS932\"?><a>砂</a>", XmlEncoding::kCp932, L"MS932", true},
      {"plain ASCII declared US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>",
       L"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>", XmlEncoding::kUtf8, L"US-ASCII",
       true},
      // An encoding the import does not read counts only where the bytes do
      // not show what they are.
      {"EUC-JP declared EUC-JP", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a>\xBA\xBD</a>",
       L"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a>\xFF7A\xFF7D</a>", XmlEncoding::kCp932,
       L"EUC-JP", false, true},
      {"ISO-2022-JP declared ISO-2022-JP",
       "<?xml version='1.0' encoding='iso-2022-jp'?><a>\x1B$B:=\x1B(B</a>",
       L"<?xml version='1.0' encoding='iso-2022-jp'?><a>\x1B$B:=\x1B(B</a>", XmlEncoding::kUtf8,
       L"iso-2022-jp", true, true},
      {"UTF-8 declared EUC-JP", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a>\xE7\xA0\x82</a>",
       L"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a>砂</a>", XmlEncoding::kUtf8, L"EUC-JP",
       false},
      {"UTF-8 with a byte-order mark, declared EUC-JP",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a/>",
       L"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a/>", XmlEncoding::kUtf8, L"EUC-JP", true},
  };
  // EXPECT rather than ASSERT, so one wrong field still lets the other fields and the later rows
  // be checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole byte string goes in at once; the result's text includes the declaration as read,
    // without any byte-order mark, as the BOM rows' expectations show.
    XmlText text = DecodeXmlBytes(c.bytes);
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.read, c.read);
    EXPECT_EQ(text.declared, c.declared);
    EXPECT_EQ(text.declaration_agrees, c.agrees);
    EXPECT_EQ(text.declared_unread, c.unread);
  }
}

}  // namespace
}  // namespace mobu
