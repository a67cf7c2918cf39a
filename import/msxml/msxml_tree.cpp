// The XML tree read by the system's MSXML SAX reader (MSXML 6, else 3: both
// are part of Windows), created through COM, so that the program imports
// only Windows' own DLLs. The text goes over whole as one string, already
// UTF-16, so the reader decodes no bytes. (Wine's XmlLite, the other reader
// Windows has, reads a UTF-16 stream wrongly past its first 16 KB.)
#include <windows.h>
#include <ole2.h>
#include <msxml2.h>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>

#include "import/xml_bytes.h"
#include "import/xml_tree.h"

namespace mobu {
namespace {

// The interfaces' identifiers, which MinGW's libraries do not carry.
constexpr IID kSaxXmlReader = {
    0xa4f96ed0, 0xf829, 0x476e, {0x81, 0xc0, 0xcd, 0xc7, 0xbd, 0x2a, 0x08, 0x02}};
constexpr IID kSaxContentHandler = {
    0x1545cdfa, 0x9e4e, 0x4497, {0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44}};
constexpr IID kSaxErrorHandler = {
    0xa60511c4, 0xccf5, 0x479e, {0x98, 0xa3, 0xdc, 0x8d, 0xc5, 0x45, 0xb7, 0xd0}};

// Releases a COM interface when it goes.
template <typename T>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_) pointer_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* get() const { return pointer_; }
  T** out() { return &pointer_; }
  T* operator->() const { return pointer_; }

 private:
  T* pointer_ = nullptr;
};

// COM for this thread while the document is read; a thread that has it
// already, in whichever model, keeps it as it is.
class ComForThisThread {
 public:
  ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {
    if (result_ == E_OUTOFMEMORY) throw std::bad_alloc();
  }
  ~ComForThisThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComForThisThread(const ComForThisThread&) = delete;
  ComForThisThread& operator=(const ComForThisThread&) = delete;

 private:
  HRESULT result_;
};

void Check(HRESULT result, const char* what) {
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(result)) throw std::runtime_error(what);
}

void CreateReader(Held<ISAXXMLReader>& reader) {
  for (const wchar_t* program : {L"Msxml2.SAXXMLReader.6.0", L"Msxml2.SAXXMLReader.3.0"}) {
    CLSID reader_class;
    if (FAILED(CLSIDFromProgID(program, &reader_class))) continue;
    if (SUCCEEDED(CoCreateInstance(reader_class, nullptr, CLSCTX_INPROC_SERVER, kSaxXmlReader,
                                   reinterpret_cast<void**>(reader.out())))) {
      return;
    }
  }
  throw std::runtime_error("no MSXML SAX reader");
}

struct Position {
  long line = 0;
  long column = 0;
};

Position Where(ISAXLocator* locator) {
  int line = 0, column = 0;
  if (locator) {
    locator->getLineNumber(&line);
    locator->getColumnNumber(&column);
  }
  return {line, column};
}

// What the reader calls as it goes: the tree, and the first fault. Lives on
// the stack of ReadXmlTree, longer than the reader that holds it, so it
// counts no references. No exception leaves a call from the reader: one is
// kept, the reading stopped, and it is thrown again afterwards.
class TreeHandler : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  explicit TreeHandler(std::size_t document_length) : tree(document_length) {}

  XmlTreeBuilder tree;
  std::optional<Position> fault;
  std::exception_ptr failure;

  HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, kSaxContentHandler)) {
      *object = static_cast<ISAXContentHandler*>(this);
    } else if (IsEqualIID(id, kSaxErrorHandler)) {
      *object = static_cast<ISAXErrorHandler*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  HRESULT WINAPI putDocumentLocator(ISAXLocator* locator) override {
    locator_ = locator;
    return S_OK;
  }
  HRESULT WINAPI startDocument() override { return S_OK; }
  HRESULT WINAPI endDocument() override { return S_OK; }
  HRESULT WINAPI startPrefixMapping(const wchar_t*, int, const wchar_t*, int) override {
    return S_OK;
  }
  HRESULT WINAPI endPrefixMapping(const wchar_t*, int) override { return S_OK; }

  HRESULT WINAPI startElement(const wchar_t*, int, const wchar_t*, int, const wchar_t* name,
                              int name_length, ISAXAttributes* attributes) override {
    return Guarded([&] {
      XmlElement element;
      element.name.assign(name, name_length);
      element.line = Where(locator_).line;
      int count = 0;
      if (attributes) Check(attributes->getLength(&count), "MSXML gave no attributes");
      for (int i = 0; i < count; ++i) {
        const wchar_t *attribute_name = nullptr, *value = nullptr;
        int attribute_name_length = 0, value_length = 0;
        Check(attributes->getQName(i, &attribute_name, &attribute_name_length),
              "MSXML gave no attribute name");
        Check(attributes->getValue(i, &value, &value_length), "MSXML gave no attribute value");
        element.attributes.emplace_back(std::wstring(attribute_name, attribute_name_length),
                                        std::wstring(value, value_length));
      }
      tree.Open(std::move(element), false);
    });
  }
  HRESULT WINAPI endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                            int) override {
    return Guarded([&] { tree.Close(); });
  }
  HRESULT WINAPI characters(const wchar_t* text, int length) override {
    return Guarded([&] { tree.AddText(std::wstring_view(text, length)); });
  }
  HRESULT WINAPI ignorableWhitespace(const wchar_t* text, int length) override {
    return characters(text, length);
  }
  HRESULT WINAPI processingInstruction(const wchar_t*, int, const wchar_t*, int) override {
    return S_OK;
  }
  HRESULT WINAPI skippedEntity(const wchar_t*, int) override { return S_OK; }

  // A recoverable error stops the reading as a fatal one does.
  HRESULT WINAPI error(ISAXLocator* locator, const wchar_t*, HRESULT) override {
    return Fault(locator);
  }
  HRESULT WINAPI fatalError(ISAXLocator* locator, const wchar_t*, HRESULT) override {
    return Fault(locator);
  }
  HRESULT WINAPI ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) override { return S_OK; }

 private:
  template <typename Step>
  HRESULT Guarded(Step step) {
    try {
      step();
      return S_OK;
    } catch (...) {
      failure = std::current_exception();
      return E_FAIL;
    }
  }

  HRESULT Fault(ISAXLocator* locator) {
    if (!fault) fault = Where(locator ? locator : locator_);
    return E_FAIL;
  }

  ISAXLocator* locator_ = nullptr;
};

// Stops the reading at the root's start tag, keeping the root's name when
// no fault came before it.
class RootNameHandler : public TreeHandler {
 public:
  explicit RootNameHandler(std::size_t document_length) : TreeHandler(document_length) {}
  std::optional<std::wstring> root;

  HRESULT WINAPI startElement(const wchar_t*, int, const wchar_t*, int, const wchar_t* name,
                              int name_length, ISAXAttributes*) override {
    if (!fault) {
      try {
        root.emplace(name, name_length);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    return E_ABORT;
  }
};

// A string the reader reads, freed when it goes.
class TextVariant {
 public:
  explicit TextVariant(std::wstring_view text) {
    VariantInit(&variant_);
    BSTR string = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!string) throw std::bad_alloc();
    V_VT(&variant_) = VT_BSTR;
    V_BSTR(&variant_) = string;
  }
  ~TextVariant() { VariantClear(&variant_); }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  const VARIANT& get() const { return variant_; }

 private:
  VARIANT variant_;
};

// Where the character at that offset stands, from 1.
Position PositionOf(std::wstring_view text, std::size_t offset) {
  std::wstring_view before = text.substr(0, offset);
  std::size_t line_start = before.find_last_of(L'\n');
  line_start = line_start == std::wstring_view::npos ? 0 : line_start + 1;
  return {static_cast<long>(std::count(before.begin(), before.end(), L'\n')) + 1,
          static_cast<long>(offset - line_start) + 1};
}

// The text with the declaration's encoding blanked out (the same number of
// characters, so that positions stay): the text is UTF-16 now, and a reader
// told another encoding there may try to switch to it (Wine's does, and
// then refuses every file that says Shift_JIS).
std::wstring WithoutDeclaredEncoding(std::wstring_view text) {
  std::wstring copy(text);
  if (auto declaration = FindEncodingDeclaration(copy)) {
    std::fill(copy.begin() + declaration->start, copy.begin() + declaration->end, L' ');
  }
  return copy;
}

// The deepest nesting read, as libxml2 reads it (MSXML 6's own default; 3
// has none).
constexpr int kMaxElementDepth = 256;

// Sets the reader as every reading of a document here wants it, with the
// handler that takes what it reads. Entities are expanded; their growth is
// counted as the tree takes them (XmlTreeBuilder), since the reader's
// max-xml-size counts each entity once, however often it is used.
void Configure(ISAXXMLReader* reader, TreeHandler& handler) {
  // The document type is read (real files have one) but no DTD or other
  // external entity is fetched. A reader that does not know the DTD
  // setting does not forbid a DTD either.
  reader->putFeature(L"prohibit-dtd", VARIANT_FALSE);
  Check(reader->putFeature(L"http://xml.org/sax/features/external-general-entities",
                           VARIANT_FALSE),
        "MSXML refused a setting");
  Check(reader->putFeature(L"http://xml.org/sax/features/external-parameter-entities",
                           VARIANT_FALSE),
        "MSXML refused a setting");
  // Namespace declarations stay attributes, as libxml2 gives them.
  Check(reader->putFeature(L"http://xml.org/sax/features/namespace-prefixes", VARIANT_TRUE),
        "MSXML refused a setting");
  // A reader that does not take the setting (Wine's does not) reads on
  // without it.
  VARIANT depth;
  VariantInit(&depth);
  V_VT(&depth) = VT_I4;
  V_I4(&depth) = kMaxElementDepth;
  reader->putProperty(L"max-element-depth", depth);
  Check(reader->putContentHandler(&handler), "MSXML refused the content handler");
  Check(reader->putErrorHandler(&handler), "MSXML refused the error handler");
}

// Reads the text up to its first NUL character, which no document may hold,
// into the handler, which outlives the reader that holds it; the reader's
// result, once a failure the handler kept is thrown again.
HRESULT Parse(std::wstring_view read, TreeHandler& handler) {
  Held<ISAXXMLReader> reader;
  CreateReader(reader);
  Configure(reader.get(), handler);
  const HRESULT result = reader->parse(TextVariant(WithoutDeclaredEncoding(read)).get());
  if (handler.failure) std::rethrow_exception(handler.failure);
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  return result;
}

std::wstring_view BeforeFirstNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

}  // namespace

std::optional<std::wstring> ReadXmlRootName(std::wstring_view text) {
  ComForThisThread com;
  RootNameHandler handler(text.size());
  Parse(BeforeFirstNul(text), handler);
  return handler.root;
}

XmlElement ReadXmlTree(std::wstring_view text) {
  ComForThisThread com;
  TreeHandler handler(text.size());
  // What comes before a NUL character is read, and the NUL is the fault
  // when that reads well.
  const std::wstring_view read = BeforeFirstNul(text);
  const HRESULT result = Parse(read, handler);
  std::optional<XmlElement> root = handler.tree.TakeRoot();
  if (handler.fault || FAILED(result) || !root) {
    // A reader that stops without saying where ran out of text (Wine's
    // says nothing of an empty document); one that counts columns from 0
    // at a line's start is told as the line's first column.
    Position at = handler.fault.value_or(PositionOf(read, read.size()));
    if (at.line < 1) at = PositionOf(read, read.size());
    throw XmlNotWellFormed(at.line, std::max(at.column, 1L));
  }
  if (read.size() < text.size()) {
    Position at = PositionOf(text, read.size());
    throw XmlNotWellFormed(at.line, at.column);
  }
  return std::move(*root);
}

}  // namespace mobu
