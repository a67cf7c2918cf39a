/*
 * SvgWriter builds markup from calls to Open, Empty, Text and Close, and Finish closes every
 * element still open, innermost first. Attribute values and text both escape &, <, > and ".
 */
#include "report/svg_writer.h"

#include <gtest/gtest.h>

namespace mobu {
namespace {

TEST(SvgWriterTest, EscapesAttributesAndTextsAndClosesWhatIsOpen) {
  SvgWriter svg;
  svg.Open(L"svg", {{L"class", L"a\"b"}});
  svg.Open(L"g", {});
  svg.Empty(L"path", {{L"d", L"M0 0h4"}, {L"title", L"<&>"}});
  svg.Close();
  svg.Text({{L"x", L"1"}, {L"y", L"2"}}, L"砂 (A&B) <\"x\">");
  svg.Open(L"g", {{L"id", L"open"}});
  EXPECT_EQ(std::move(svg).Finish(),
            L"<svg class=\"a&quot;b\"><g><path d=\"M0 0h4\" title=\"&lt;&amp;&gt;\"/></g>"
            L"<text x=\"1\" y=\"2\">砂 (A&amp;B) &lt;&quot;x&quot;&gt;</text><g id=\"open\"></g></svg>");
}

TEST(SvgWriterTest, EscapedMarkupLeavesOtherCharactersAlone) {
  const struct {
    const wchar_t* text;
    const wchar_t* escaped;
  } cases[] = {
      {L"", L""},
      {L"粘土 'x' \\ ＆", L"粘土 'x' \\ ＆"},
      {L"&amp;", L"&amp;amp;"},
      {L"a<b>\"c\"", L"a&lt;b&gt;&quot;c&quot;"},
  };
  // EscapedMarkup leaves apostrophes, backslashes and full-width ＆ alone, and escapes an existing
  // entity again.
  for (const auto& c : cases) EXPECT_EQ(EscapedMarkup(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace mobu
