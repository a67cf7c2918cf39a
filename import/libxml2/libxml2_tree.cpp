// The XML tree read by libxml2's SAX parser, from the text as UTF-8 with the
// declaration's encoding ignored (the text is decoded already). SAX rather
// than libxml2's reader: it hands each entity's text over as it expands it,
// and lets every expansion be counted where libxml2 looks the entity up, so
// that no expansion grows unseen (libxml2's own checks let one start tag
// gather gigabytes of attribute values).
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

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

struct Fault {
  long line = 0;
  long column = 0;
  int code = 0;
};

// What the parser's calls build, and what stopped it.
struct Reading {
  explicit Reading(std::size_t document_length) : tree(document_length) {}

  XmlTreeBuilder tree;
  std::optional<Fault> fault;
  std::exception_ptr failure;
  // The bytes of entity text libxml2 may still look up: the limit in UTF-8
  // (four bytes at the most a character), counted for each use of an
  // entity, nested ones included.
  std::size_t entity_bytes_left = 4 * kXmlExpansionLimit;
  bool too_large = false;
  // The root's name, when only that is read.
  std::optional<std::wstring> root_name;
};

xmlParserCtxtPtr ParserOf(void* context) { return static_cast<xmlParserCtxtPtr>(context); }
Reading& ReadingOf(void* context) { return *static_cast<Reading*>(ParserOf(context)->_private); }

std::wstring Text(const xmlChar* utf8, std::size_t length) {
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8), length));
}
std::wstring Text(const xmlChar* utf8) {
  return utf8 ? Text(utf8, xmlStrlen(utf8)) : std::wstring();
}
std::wstring QualifiedName(const xmlChar* prefix, const xmlChar* local) {
  return prefix ? Text(prefix) + L':' + Text(local) : Text(local);
}

// Runs a step of the tree; no exception goes back into libxml2: the first is
// kept and the parser stopped.
template <typename Step>
void Guarded(void* context, Step step) {
  Reading& reading = ReadingOf(context);
  if (reading.failure) return;
  try {
    step(reading);
  } catch (...) {
    reading.failure = std::current_exception();
    xmlStopParser(ParserOf(context));
  }
}

// Attributes come as five pointers each: name, prefix, URI, value and its
// end. Namespace declarations stay attributes, before the others.
void StartElement(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar*,
                  int namespace_count, const xmlChar** namespaces, int attribute_count, int,
                  const xmlChar** attributes) {
  Guarded(context, [&](Reading& reading) {
    XmlElement element;
    element.name = QualifiedName(prefix, local);
    element.line = xmlSAX2GetLineNumber(context);
    for (int i = 0; i < namespace_count; ++i) {
      const xmlChar* name = namespaces[2 * i];
      element.attributes.emplace_back(QualifiedName(name ? BAD_CAST "xmlns" : nullptr,
                                                    name ? name : BAD_CAST "xmlns"),
                                      Text(namespaces[2 * i + 1]));
    }
    for (int i = 0; i < attribute_count; ++i) {
      const xmlChar** attribute = attributes + 5 * i;
      element.attributes.emplace_back(
          QualifiedName(attribute[1], attribute[0]),
          Text(attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3])));
    }
    reading.tree.Open(std::move(element), false);
  });
}

void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Guarded(context, [](Reading& reading) { reading.tree.Close(); });
}

void Characters(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](Reading& reading) {
    reading.tree.AddText(Text(text, static_cast<std::size_t>(length)));
  });
}

// Every use of a declared entity, in text, in attribute values and inside
// other entities, is looked up here first: its text is counted before
// libxml2 expands it.
xmlEntityPtr GetEntity(void* context, const xmlChar* name) {
  xmlEntityPtr entity = xmlSAX2GetEntity(context, name);
  if (!entity || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return entity;
  Reading& reading = ReadingOf(context);
  const auto length = static_cast<std::size_t>(entity->length);
  if (length > reading.entity_bytes_left) {
    reading.too_large = true;
    xmlStopParser(ParserOf(context));
    return nullptr;
  }
  reading.entity_bytes_left -= length;
  return entity;
}

// Keeps the first error; libxml2 would print every one.
void KeepFirstError(void* context, xmlErrorPtr error) {
  Reading& reading = ReadingOf(context);
  if (reading.fault || !error || error->level < XML_ERR_ERROR) return;
  reading.fault = Fault{error->line, error->int2, error->code};
}

// No entity, DTD or other file outside the document is ever read.
xmlParserInputPtr NoExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// libxml2's own handling of the document type and the entities it declares,
// with the tree's calls instead of libxml2's tree, and the lookups counted.
xmlSAXHandler TreeCalls() {
  xmlSAXHandler calls;
  xmlSAXVersion(&calls, 2);
  calls.startElementNs = StartElement;
  calls.endElementNs = EndElement;
  calls.characters = Characters;
  calls.cdataBlock = Characters;
  calls.ignorableWhitespace = Characters;
  calls.getEntity = GetEntity;
  calls.comment = nullptr;
  calls.processingInstruction = nullptr;
  calls.reference = nullptr;
  calls.serror = KeepFirstError;
  calls.error = nullptr;
  calls.warning = nullptr;
  return calls;
}

// The parser with the document libxml2's SAX2 start of a document makes
// (it holds the document's dictionary and declared entities), which freeing
// the parser alone would leave behind.
struct FreeParser {
  void operator()(xmlParserCtxtPtr parser) const {
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
  }
};
using ParserPtr = std::unique_ptr<xmlParserCtxt, FreeParser>;

// A parser of the document, as every reading of one here wants it: entities
// expanded (an element's text is its text with them resolved, as MSXML
// gives it), nothing outside the document fetched, the declaration's
// encoding ignored (the text is UTF-8 already), libxml2's own limits left
// in force (no XML_PARSE_HUGE: it refuses an entity that expands far beyond
// the document, a text of more than 10 MB, nesting deeper than 256), and
// its calls going to `reading`, which outlives it.
ParserPtr OpenParser(Reading& reading) {
  static std::once_flag initialised;
  std::call_once(initialised, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(NoExternalEntity);
  });
  xmlSAXHandler calls = TreeCalls();
  ParserPtr parser(xmlCreatePushParserCtxt(&calls, nullptr, nullptr, 0, nullptr));
  if (!parser) throw std::bad_alloc();
  parser->_private = &reading;
  xmlCtxtUseOptions(parser.get(), XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
  return parser;
}

// What stopped the reading, if anything did.
void ThrowFault(xmlParserCtxtPtr parser, const Reading& reading) {
  if (reading.failure) std::rethrow_exception(reading.failure);
  if (reading.too_large || (reading.fault && reading.fault->code == XML_ERR_ENTITY_LOOP)) {
    throw XmlExpansionTooLarge();
  }
  if (reading.fault) throw XmlNotWellFormed(reading.fault->line, reading.fault->column);
  if (!parser->wellFormed) {
    throw XmlNotWellFormed(xmlSAX2GetLineNumber(parser), xmlSAX2GetColumnNumber(parser));
  }
}

// Called once the root's start tag has been read whole, when only the root's
// name is wanted: the parsing stops there, so that nothing further on (a
// file cut short, a fault) hides the name.
void TakeRootName(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar*,
                  int, const xmlChar**, int, int, const xmlChar**) {
  Guarded(context, [&](Reading& reading) {
    if (!reading.fault) reading.root_name = QualifiedName(prefix, local);
  });
  xmlStopParser(ParserOf(context));
}

// The document as UTF-8, within what the parser takes in one piece.
std::string ParserText(std::wstring_view text) {
  std::string utf8 = ToUtf8(text);
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::bad_alloc();
  }
  return utf8;
}

}  // namespace

std::optional<std::wstring> ReadXmlRootName(std::wstring_view text) {
  const std::string utf8 = ParserText(text);
  Reading reading(text.size());
  ParserPtr parser = OpenParser(reading);
  parser->sax->startElementNs = TakeRootName;
  xmlParseChunk(parser.get(), utf8.data(), static_cast<int>(utf8.size()), 1);
  if (reading.failure) std::rethrow_exception(reading.failure);
  return reading.root_name;
}

XmlElement ReadXmlTree(std::wstring_view text) {
  const std::string utf8 = ParserText(text);
  Reading reading(text.size());
  ParserPtr parser = OpenParser(reading);
  xmlParseChunk(parser.get(), utf8.data(), static_cast<int>(utf8.size()), 1);
  ThrowFault(parser.get(), reading);
  std::optional<XmlElement> root = reading.tree.TakeRoot();
  if (!root) throw XmlNotWellFormed(xmlSAX2GetLineNumber(parser.get()),
                                    xmlSAX2GetColumnNumber(parser.get()));
  return std::move(*root);
}

}  // namespace mobu
