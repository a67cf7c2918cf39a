#include "import/xml_tree.h"

#include <gtest/gtest.h>

namespace mobu {
namespace {

TEST(XmlTree, ElementsTheirTextAndAttributes) {
  XmlElement root = ReadXmlTree(
      L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
      L"<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n"
      L"<ボーリング情報 DTD_version=\"4.00\">\r\n"
      L"  <コア情報>\r\n"
      L"    <観察記事_記事>a &amp; b&#x3042;<![CDATA[<c>]]></観察記事_記事>\r\n"
      L"    <空/>\r\n"
      L"    <観察記事_記事>二つ目</観察記事_記事>\r\n"
      L"  </コア情報>\r\n"
      L"</ボーリング情報>\r\n");
  EXPECT_EQ(root.name, L"ボーリング情報");
  EXPECT_EQ(root.Attribute(L"DTD_version"), L"4.00");
  EXPECT_EQ(root.Attribute(L"other"), L"");
  EXPECT_EQ(root.line, 3);
  ASSERT_EQ(root.children.size(), 1u);
  const XmlElement& core = root.children[0];
  ASSERT_EQ(core.children.size(), 3u);
  EXPECT_EQ(core.children[0].text, L"a & bあ<c>");
  EXPECT_EQ(core.children[0].line, 5);
  EXPECT_EQ(core.children[1].name, L"空");
  EXPECT_EQ(core.children[1].text, L"");
  // The first child of a name is the one read.
  EXPECT_EQ(core.ChildText(L"観察記事_記事"), L"a & bあ<c>");
  EXPECT_EQ(core.ChildText(L"ない"), L"");
  EXPECT_EQ(core.Child(L"ない"), nullptr);
}

TEST(XmlTree, LinesPast65535) {
  std::wstring text = L"<a>" + std::wstring(70000, L'\n') + L"<b/></a>";
  EXPECT_EQ(ReadXmlTree(text).children.at(0).line, 70001);
  try {
    ReadXmlTree(text + L"<c/>");
    ADD_FAILURE() << "two roots read";
  } catch (const XmlNotWellFormed& fault) {
    EXPECT_EQ(fault.line(), 70001);
  }
}

TEST(XmlTree, TheDtdIsNeitherLoadedNorChecked) {
  // An element the DTD does not declare, in a file whose DTD is missing.
  XmlElement root = ReadXmlTree(
      L"<!DOCTYPE a SYSTEM \"/no/such/BED0300.DTD\"><a><フリー情報><b>x</b></フリー情報></a>");
  EXPECT_EQ(root.children.at(0).children.at(0).text, L"x");
}

// The position is the parser's: where it found the fault out, which is
// mostly just after the mark at fault (libxml2, on Linux). MSXML (Windows)
// tells where it stood then, which under Wine is where it last reported a
// node: the line is the same but in one case, and the column no later.
struct FaultCase {
  const char* what;
  std::wstring text;
  long line;
  long column;
  long msxml_line = 0;  // when MSXML tells another line
};

TEST(XmlTree, ADocumentThatIsNotWellFormedIsRefusedWithItsPosition) {
  using namespace std::string_literals;
  const FaultCase cases[] = {
      {"mismatched end tag", L"<a>\n  <b>1</c>\n</a>", 2, 11},
      {"cut short", L"<a>\n  <b>1</b>\n  <b>", 3, 6},
      {"bare ampersand", L"<a>\n x & y</a>", 2, 5},
      {"undefined entity", L"<a>&nbsp;</a>", 1, 10},
      {"two roots", L"<a/>\n<b/>", 2, 1, 1},
      {"text only", L"just text", 1, 1},
      {"empty", L"", 1, 1},
      {"a control character", L"<a>\x01</a>", 1, 4},
      {"a NUL character", L"<a>x\0y</a>"s, 1, 5},
      {"a NUL character after the root", L"<a/>\0"s, 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadXmlTree(c.text);
      ADD_FAILURE() << "read without complaint";
    } catch (const XmlNotWellFormed& fault) {
#ifdef _WIN32
      EXPECT_EQ(fault.line(), c.msxml_line ? c.msxml_line : c.line);
      EXPECT_GE(fault.column(), 1);
      if (fault.line() == c.line) {
        EXPECT_LE(fault.column(), c.column);
      }
#else
      EXPECT_EQ(fault.line(), c.line);
      EXPECT_EQ(fault.column(), c.column);
#endif
    }
  }
}

// The root's name alone, read as far as its start tag: whatever follows it
// does not matter (a delivery disc's management file cut short still names
// its root); a fault before it, or in it, leaves it unread.
TEST(XmlTree, TheRootsNameIsReadAsFarAsItsStartTag) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::wstring text;
    std::optional<std::wstring> name;
  } cases[] = {
      {"an empty root", L"<INDEXDATA/>", L"INDEXDATA"},
      {"after the declaration, a document type, a comment and an instruction",
       L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE INDEXDATA SYSTEM \"INDE_D04.DTD\">\r\n"
       L"<!-- 索引 -->\r\n<?mark x?>\r\n<INDEXDATA DTD_version=\"4.0\">\r\n<a/></INDEXDATA>\r\n",
       L"INDEXDATA"},
      {"a boring's", L"<ボーリング情報 DTD_version=\"4.00\"><コア情報/></ボーリング情報>", L"ボーリング情報"},
      {"cut after the root's start tag", L"<?xml version=\"1.0\"?>\n<BORINGDATA>", L"BORINGDATA"},
      {"cut in the middle", L"<ボーリング情報 DTD_version=\"4.00\">\n<標題情報><調査", L"ボーリング情報"},
      {"a mismatched end tag just after the root", L"<INDEX><a></b></INDEX>", L"INDEX"},
      {"an undefined entity just after the root", L"<INDEX>&nbsp;</INDEX>", L"INDEX"},
      {"a NUL character after the root's start tag", L"<INDEX>\0</INDEX>"s, L"INDEX"},
      {"a prefix", L"<x:INDEX xmlns:x=\"urn:x\"/>", L"x:INDEX"},
      {"far into the text", L"<!--" + std::wstring(20000, L'a') + L"-->\n<INDEX/>", L"INDEX"},
      {"empty", L"", std::nullopt},
      {"only the declaration", L"<?xml version=\"1.0\"?>\n", std::nullopt},
      {"text before the root", L"garbage<INDEX/>", std::nullopt},
      {"cut inside the root's start tag", L"<?xml version=\"1.0\"?>\n<INDEX DTD_version=\"4", std::nullopt},
      {"an attribute twice in the root's start tag", L"<INDEX a=\"1\" a=\"2\">", std::nullopt},
      {"cut inside the document type", L"<!DOCTYPE INDEX [\n<!ELEMENT INDEX ANY>\n", std::nullopt},
      {"a NUL character before the root", L"\0<INDEX/>"s, std::nullopt},
      {"a control character before the root", L"<!-- \x01 --><INDEX/>", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadXmlRootName(c.text), c.name);
  }
}

}  // namespace
}  // namespace mobu
