// The XML tree read by libxml2's reader, from the text as UTF-8 with the
// declaration's encoding ignored (the text is decoded already).
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "import/xml_tree.h"
#include "platform/codec.h"

namespace mobu {
namespace {

struct Fault {
  long line = 0;
  long column = 0;
  int code = 0;
};

// Keeps the first error; libxml2 would print every one.
void KeepFirstError(void* context, xmlErrorPtr error) {
  auto& first = *static_cast<std::optional<Fault>*>(context);
  if (first || !error || error->level < XML_ERR_ERROR) return;
  first = Fault{error->line, error->int2, error->code};
}

// No entity, DTD or other file outside the document is ever read.
xmlParserInputPtr NoExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

std::wstring Text(const xmlChar* utf8) {
  return utf8 ? FromUtf8(reinterpret_cast<const char*>(utf8)) : std::wstring();
}

XmlElement StartElement(xmlTextReaderPtr reader) {
  XmlElement element;
  element.name = Text(xmlTextReaderConstName(reader));
  // A node keeps at most 65535 as its line; further on, the parser's own
  // line, which may have moved on a little, is the best there is.
  element.line = xmlGetLineNo(xmlTextReaderCurrentNode(reader));
  if (element.line >= 65535) element.line = xmlTextReaderGetParserLineNumber(reader);
  while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
    element.attributes.emplace_back(Text(xmlTextReaderConstName(reader)),
                                    Text(xmlTextReaderConstValue(reader)));
  }
  xmlTextReaderMoveToElement(reader);
  return element;
}

using ReaderPtr = std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)>;

// A reader of the document, as every reading of one here wants it: entities
// expanded (an element's text is its text with them resolved, as MSXML
// gives it), nothing outside the document fetched, the declaration's
// encoding ignored (the text is UTF-8 already), and libxml2's own limits
// left in force (no XML_PARSE_HUGE: it refuses an entity that expands far
// beyond the document, a text of more than 10 MB, nesting deeper than 256).
// The first error goes to `fault`, which outlives the reader.
ReaderPtr OpenReader(const std::string& utf8, std::optional<Fault>& fault) {
  static std::once_flag initialised;
  std::call_once(initialised, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(NoExternalEntity);
  });
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::bad_alloc();  // beyond what the parser takes in one piece
  }
  ReaderPtr reader(xmlReaderForMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                      XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC),
                   &xmlFreeTextReader);
  if (!reader) throw std::bad_alloc();
  xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &fault);
  return reader;
}

// What stopped the reading: the first error, else where the reader stood.
[[noreturn]] void ThrowFault(xmlTextReaderPtr reader, const std::optional<Fault>& fault) {
  if (fault && fault->code == XML_ERR_ENTITY_LOOP) throw XmlExpansionTooLarge();
  if (fault) throw XmlNotWellFormed(fault->line, fault->column);
  throw XmlNotWellFormed(xmlTextReaderGetParserLineNumber(reader),
                         xmlTextReaderGetParserColumnNumber(reader));
}

}  // namespace

XmlElement ReadXmlTree(std::wstring_view text) {
  std::string utf8 = ToUtf8(text);
  std::optional<Fault> fault;
  ReaderPtr reader = OpenReader(utf8, fault);

  XmlTreeBuilder tree(text.size());
  int status;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    switch (xmlTextReaderNodeType(reader.get())) {
      case XML_READER_TYPE_ELEMENT: {
        // Asked once the attributes were read and the reader is back on the element.
        XmlElement element = StartElement(reader.get());
        tree.Open(std::move(element), xmlTextReaderIsEmptyElement(reader.get()) != 0);
        break;
      }
      case XML_READER_TYPE_END_ELEMENT:
        tree.Close();
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        tree.AddText(Text(xmlTextReaderConstValue(reader.get())));
        break;
      default:
        break;
    }
  }
  std::optional<XmlElement> root = tree.TakeRoot();
  if (status != 0 || fault || !root) ThrowFault(reader.get(), fault);
  return std::move(*root);
}

}  // namespace mobu
