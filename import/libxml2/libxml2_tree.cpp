// The XML tree read by libxml2's reader, and the root's name read by its
// parser, from the text as UTF-8 with the declaration's encoding ignored (the
// text is decoded already).
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "import/xml_tree.h"
#include "platform/codec.h"

namespace mobu {
namespace {

struct Position {
  long line = 0;
  long column = 0;
};

// Keeps the first error; libxml2 would print every one.
void KeepFirstError(void* context, xmlErrorPtr error) {
  auto& first = *static_cast<std::optional<Position>*>(context);
  if (first || !error || error->level < XML_ERR_ERROR) return;
  first = Position{error->line, error->int2};
}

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

// The tree and the root's name are read alike: the text as UTF-8, whatever
// the declaration says, and nothing fetched from the network.
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC;

void InitialiseParser() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
}

// The root's name, read by the parser's SAX events: the text reader would
// take in a whole block of text before it gives the root, and lose the root
// to a fault further on in that block.
struct RootRead {
  std::optional<std::wstring> name;
  bool fault = false;  // before the root's start tag had been read
  // What a callback threw, thrown again once the parser has returned: no
  // exception may pass through the parser's own frames.
  std::exception_ptr failure;
};

RootRead& RootReadOf(void* context) {
  return *static_cast<RootRead*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void NoteFault(void* context, xmlErrorPtr error) {
  if (error && error->level >= XML_ERR_ERROR) RootReadOf(context).fault = true;
}

// Called once the root's start tag has been read whole; the parsing stops
// there.
void TakeRootName(void* context, const xmlChar* local_name, const xmlChar* prefix, const xmlChar*,
                  int, const xmlChar**, int, int, const xmlChar**) {
  RootRead& read = RootReadOf(context);
  if (!read.fault) {
    try {
      read.name = (prefix ? Text(prefix) + L":" : std::wstring()) + Text(local_name);
    } catch (...) {
      read.failure = std::current_exception();
    }
  }
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

struct FreeParser {
  void operator()(xmlParserCtxtPtr parser) const {
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
  }
};

}  // namespace

std::optional<std::wstring> ReadXmlRootName(std::wstring_view text) {
  InitialiseParser();
  const std::string utf8 = ToUtf8(text);
  // The root's start tag lies far before where the parser's size ends.
  const int size = static_cast<int>(
      std::min<std::size_t>(utf8.size(), std::numeric_limits<int>::max()));
  if (size == 0) return std::nullopt;  // the parser takes no empty text
  std::unique_ptr<xmlParserCtxt, FreeParser> parser(xmlCreateMemoryParserCtxt(utf8.data(), size));
  if (!parser) throw std::bad_alloc();
  RootRead read;
  parser->_private = &read;
  xmlCtxtUseOptions(parser.get(), kReadOptions);
  if (xmlCharEncodingHandlerPtr utf8_handler = xmlFindCharEncodingHandler("UTF-8")) {
    xmlSwitchToEncoding(parser.get(), utf8_handler);
  }
  parser->sax->startElementNs = TakeRootName;
  parser->sax->serror = NoteFault;
  xmlParseDocument(parser.get());
  if (read.failure) std::rethrow_exception(read.failure);
  return read.name;
}

XmlElement ReadXmlTree(std::wstring_view text) {
  InitialiseParser();
  std::string utf8 = ToUtf8(text);
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::bad_alloc();  // beyond what the parser takes in one piece
  }
  ReaderPtr reader(xmlReaderForMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                      kReadOptions),
                   &xmlFreeTextReader);
  if (!reader) throw std::bad_alloc();
  std::optional<Position> error;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &error);

  XmlTreeBuilder tree;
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
  if (status != 0 || error || !root) {
    Position at = error.value_or(Position{xmlTextReaderGetParserLineNumber(reader.get()),
                                          xmlTextReaderGetParserColumnNumber(reader.get())});
    throw XmlNotWellFormed(at.line, at.column);
  }
  return std::move(*root);
}

}  // namespace mobu
