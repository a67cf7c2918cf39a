#include "import/xml_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "under_wine.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif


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

// Both readers give one text for a document with entities of its own: the
// same test runs on Linux (libxml2) and Windows (MSXML). Under Wine such a
// document is refused, never read with its entities left out.
TEST(XmlTree, InternalEntitiesAreExpandedAlikeByBothReaders) {
  const std::wstring text =
      L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
      L"<!DOCTYPE a [\n"
      L"<!ENTITY 砂 \"砂質土\">\n"
      L"<!ENTITY 二つ \"&砂;と&砂;&#x3042;\">\n"
      L"<!ENTITY 要素 \"<b>&二つ;</b>\">\n"
      L"]>\n"
      L"<a 名=\"&二つ; &amp;\">x&砂;y<c>&要素;</c>&二つ;</a>";
  if (test::UnderWine()) {
    EXPECT_THROW(ReadXmlTree(text), XmlNotWellFormed);
    return;
  }
  XmlElement root = ReadXmlTree(text);
  EXPECT_EQ(root.text, L"x砂質土y砂質土と砂質土あ");
  EXPECT_EQ(root.Attribute(L"名"), L"砂質土と砂質土あ &");
  ASSERT_NE(root.Child(L"c"), nullptr);
  EXPECT_EQ(root.Child(L"c")->ChildText(L"b"), L"砂質土と砂質土あ");
}

TEST(XmlTree, AnExternalEntityIsNeverFetched) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "mobu_xml_tree_external_entity.txt";
  std::ofstream(file) << "secret";
  const std::wstring text =
      L"<!DOCTYPE a [<!ENTITY ext SYSTEM \"" + file.generic_wstring() + L"\">]><a>x&ext;y</a>";
  if (test::UnderWine()) {
    EXPECT_THROW(ReadXmlTree(text), XmlNotWellFormed);
  } else {
    EXPECT_EQ(ReadXmlTree(text).text, L"xy");
  }
  std::filesystem::remove(file);
}

// A document type that declares the entities, and the body.
std::wstring WithEntities(const std::wstring& declarations, const std::wstring& body) {
  return L"<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n" + declarations + L"]>\n" + body;
}

std::wstring Repeated(const std::wstring& text, int times) {
  std::wstring out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// "Billion laughs": ten entities, each ten times the one before, the first
// of that text.
std::wstring Laughs(const std::wstring& first, const std::wstring& body) {
  std::wstring declarations = L"<!ENTITY l0 \"" + first + L"\">\n";
  for (int i = 1; i <= 9; ++i) {
    declarations += L"<!ENTITY l" + std::to_wstring(i) + L" \"" +
                    Repeated(L"&l" + std::to_wstring(i - 1) + L";", 10) + L"\">\n";
  }
  return WithEntities(declarations, body);
}

// One entity of 100,000 characters, used by the body as often as it likes.
std::wstring Big(const std::wstring& body) {
  return WithEntities(L"<!ENTITY e \"" + std::wstring(100'000, L'x') + L"\">\n", body);
}

// ` c0="&e;" c1="&e;" …`, 20,000 of them.
std::wstring ManyAttributes() {
  std::wstring attributes;
  for (int i = 0; i < 20'000; ++i) attributes += L" c" + std::to_wstring(i) + L"=\"&e;\"";
  return attributes;
}

struct BombCase {
  const char* what;
  std::wstring text;
};

// Some 3,000,000,000 or 2,000,000,000 characters once expanded.
std::vector<BombCase> Bombs() {
  return {
      {"laughs in a text", Laughs(L"lol", L"<a>&l9;</a>")},
      {"laughs in an attribute", Laughs(L"lol", L"<a b=\"&l9;\"/>")},
      {"laughs of elements", Laughs(L"<x/>", L"<a>&l9;</a>")},
      {"one big entity many times in a text", Big(L"<a>" + Repeated(L"&e;", 20'000) + L"</a>")},
      {"one big entity in many elements",
       Big(L"<a>" + Repeated(L"<b>&e;</b>", 20'000) + L"</a>")},
      {"one big entity in many attributes",
       Big(L"<a>" + Repeated(L"<b c=\"&e;\"/>", 20'000) + L"</a>")},
      {"one big entity in many attributes of one element", Big(L"<a" + ManyAttributes() + L"/>")},
  };
}

TEST(XmlTree, EntitiesThatExpandPastTheLimitAreRefused) {
  for (const auto& c : Bombs()) {
    SCOPED_TRACE(c.what);
    if (test::UnderWine()) {
      EXPECT_THROW(ReadXmlTree(c.text), XmlNotWellFormed);
    } else {
      EXPECT_THROW(ReadXmlTree(c.text), XmlExpansionTooLarge);
    }
  }
  if (test::UnderWine()) return;
  // 100,000 characters ten times are read; twelve times, past the limit, not.
  static_assert(kXmlExpansionLimit == 1'000'000);
  EXPECT_EQ(ReadXmlTree(Big(L"<a>" + Repeated(L"&e;", 10) + L"</a>")).text.size(), 1'000'000u);
  EXPECT_THROW(ReadXmlTree(Big(L"<a>" + Repeated(L"&e;", 12) + L"</a>")), XmlExpansionTooLarge);
  EXPECT_THROW(ReadXmlTree(Big(L"<a>" + Repeated(L"<b>&e;</b>", 12) + L"</a>")),
               XmlExpansionTooLarge);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The address space the process holds now, in bytes.
std::size_t AddressSpace() {
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Reads the text in a process that may take only 256 MB more than it holds
// (expanded, the smallest bomb would need gigabytes) and ends it: 0 when
// the text is refused for its entities.
[[noreturn]] void ReadInBoundedMemory(const std::wstring& text) {
  const rlim_t limit = AddressSpace() + (rlim_t{256} << 20);
  const rlimit bounded{limit, limit};
  if (setrlimit(RLIMIT_AS, &bounded) != 0) _exit(3);
  try {
    ReadXmlTree(text);
  } catch (const XmlExpansionTooLarge&) {
    _exit(0);
  } catch (const std::bad_alloc&) {
    _exit(2);
  }
  _exit(1);
}

TEST(XmlTreeDeathTest, EntityBombsAreRefusedInBoundedMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& c : Bombs()) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(ReadInBoundedMemory(c.text), ::testing::ExitedWithCode(0), "");
  }
}
#endif

}  // namespace
}  // namespace mobu
