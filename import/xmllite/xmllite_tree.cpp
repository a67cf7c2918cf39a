// The XML tree read by the system's XmlLite (xmllite.dll, part of Windows
// since XP SP3), loaded at run time so that the program imports only the
// DLLs every Windows has at start-up. The text is handed over as UTF-16 with
// that encoding forced, so the declaration's encoding is not looked at.
#include <objidl.h>
#include <shlwapi.h>
#include <windows.h>
#include <xmllite.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "import/xml_tree.h"

namespace mobu {
namespace {

using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
using CreateInput = HRESULT(WINAPI*)(IUnknown*, IMalloc*, LPCWSTR, WINBOOL, LPCWSTR,
                                     IXmlReaderInput**);

struct XmlLite {
  CreateReader create_reader = nullptr;
  CreateInput create_input = nullptr;
};

template <typename Function>
Function Exported(HMODULE module, const char* name) {
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Loaded once and kept for the life of the program.
const XmlLite& LoadXmlLite() {
  static XmlLite xmllite;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) module = LoadLibraryW(L"xmllite.dll");
    if (!module) return;
    xmllite.create_reader = Exported<CreateReader>(module, "CreateXmlReader");
    xmllite.create_input = Exported<CreateInput>(module, "CreateXmlReaderInputWithEncodingName");
  });
  if (!xmllite.create_reader || !xmllite.create_input) {
    throw std::runtime_error("xmllite.dll cannot be loaded");
  }
  return xmllite;
}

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

void Check(HRESULT result) {
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(result)) throw std::runtime_error("XmlLite refused to start reading");
}

std::wstring Name(IXmlReader* reader) {
  LPCWSTR name = nullptr;
  UINT length = 0;
  Check(reader->GetQualifiedName(&name, &length));
  return std::wstring(name, length);
}

std::wstring Value(IXmlReader* reader) {
  LPCWSTR value = nullptr;
  UINT length = 0;
  Check(reader->GetValue(&value, &length));
  return std::wstring(value, length);
}

long Line(IXmlReader* reader) {
  UINT line = 0;
  reader->GetLineNumber(&line);
  return static_cast<long>(line);
}

XmlElement StartElement(IXmlReader* reader) {
  XmlElement element;
  element.name = Name(reader);
  element.line = Line(reader);
  for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK;
       more = reader->MoveToNextAttribute()) {
    element.attributes.emplace_back(Name(reader), Value(reader));
  }
  reader->MoveToElement();
  return element;
}

// The text with the declaration's encoding blanked out (the same number of
// characters, so that positions stay): the text is UTF-16 now, and a reader
// told another encoding there may try to switch to it.
std::wstring WithoutDeclaredEncoding(std::wstring_view text) {
  std::wstring copy(text);
  if (!copy.starts_with(L"<?xml")) return copy;
  std::size_t end = copy.find(L"?>");
  std::size_t name = copy.find(L"encoding");
  if (end == std::wstring::npos || name == std::wstring::npos || name > end) return copy;
  std::size_t quote = copy.find_first_of(L"\"'", name);
  std::size_t close = quote < end ? copy.find(copy[quote], quote + 1) : std::wstring::npos;
  if (close == std::wstring::npos || close > end) return copy;
  std::fill(copy.begin() + name, copy.begin() + close + 1, L' ');
  return copy;
}

}  // namespace

XmlElement ReadXmlTree(std::wstring_view original) {
  std::wstring text = WithoutDeclaredEncoding(original);
  const XmlLite& xmllite = LoadXmlLite();
  static_assert(sizeof(wchar_t) == 2, "the text is handed over as UTF-16");
  Held<IStream> stream;
  *stream.out() = SHCreateMemStream(reinterpret_cast<const BYTE*>(text.data()),
                                    static_cast<UINT>(text.size() * sizeof(wchar_t)));
  if (!stream.get()) throw std::bad_alloc();
  Held<IXmlReaderInput> input;
  Check(xmllite.create_input(stream.get(), nullptr, L"UTF-16", FALSE, nullptr, input.out()));
  Held<IXmlReader> reader;
  Check(
      xmllite.create_reader(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.out()), nullptr));
  // The document type is read (real files have one) but no DTD or other
  // external entity is fetched.
  Check(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse));
  Check(reader->SetProperty(XmlReaderProperty_XmlResolver, 0));
  Check(reader->SetInput(input.get()));

  XmlTreeBuilder tree;
  XmlNodeType type;
  HRESULT result;
  while ((result = reader->Read(&type)) == S_OK) {
    switch (type) {
      case XmlNodeType_Element: {
        // Asked before the attributes are read, which moves the reader.
        const bool empty = reader->IsEmptyElement();
        tree.Open(StartElement(reader.get()), empty);
        break;
      }
      case XmlNodeType_EndElement:
        tree.Close();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace:
        tree.AddText(Value(reader.get()));
        break;
      default:
        break;
    }
  }
  std::optional<XmlElement> root = tree.TakeRoot();
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(result) || !root) {
    UINT column = 0;
    reader->GetLinePosition(&column);
    throw XmlNotWellFormed(Line(reader.get()), static_cast<long>(column));
  }
  return std::move(*root);
}

}  // namespace mobu
