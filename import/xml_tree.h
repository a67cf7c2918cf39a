#pragma once
// A well-formed XML document as a tree of elements, read by a well-kept XML
// library (libxml2 on Linux, the system's MSXML SAX reader on Windows) from
// text that is already decoded. No DTD is loaded or checked and no external
// entity is fetched: the import reads only the elements it names, and real
// files often break their DTD elsewhere.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mobu {

struct XmlElement {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;
  // The character content of the element itself (text and CDATA, entities
  // and character references resolved), not that of its children.
  std::wstring text;
  std::vector<XmlElement> children;
  long line = 0;  // where the element starts, from 1

  // The first child of that name; nothing when there is none.
  const XmlElement* Child(std::wstring_view child_name) const;
  // The text of the first child of that name; empty when there is none.
  std::wstring ChildText(std::wstring_view child_name) const;
  // The value of an attribute; empty when there is none.
  std::wstring Attribute(std::wstring_view attribute_name) const;
};

// A document that is not well-formed, where the parser found it out.
class XmlNotWellFormed : public std::runtime_error {
 public:
  XmlNotWellFormed(long line, long column)
      : std::runtime_error("XML not well-formed"), line_(line), column_(column) {}
  long line() const { return line_; }
  long column() const { return column_; }

 private:
  long line_;
  long column_;
};

// How many characters a document's entities may add to it when they are
// expanded: far beyond any real boring file (the largest hold some 130,000
// characters, and none declares an entity), and still a small tree in
// memory.
inline constexpr std::size_t kXmlExpansionLimit = 1'000'000;

// A document whose entities expand past kXmlExpansionLimit characters (an
// "entity bomb"): it is not read on.
class XmlExpansionTooLarge : public std::runtime_error {
 public:
  XmlExpansionTooLarge() : std::runtime_error("XML entities expand too far") {}
};

// The root element of the document. Throws XmlNotWellFormed or
// XmlExpansionTooLarge.
XmlElement ReadXmlTree(std::wstring_view text);

// The name of the document's root element, read only as far as its start
// tag (what follows it is not looked at); nothing when the text cannot be
// read that far: it ends before it, or is not well-formed before it.
std::optional<std::wstring> ReadXmlRootName(std::wstring_view text);

// The tree as a reader walks the document: elements as they open and close,
// the text inside them. What each XML library's reader shares, and where the
// expansion of entities is counted, whatever the library: a document without
// them gives no more names, values and text than its own characters
// ("<a/>" for a name of one, ` b=""` around an attribute), so what comes
// beyond that came from its entities.
class XmlTreeBuilder {
 public:
  // For a document of that many characters. Open and AddText throw
  // XmlExpansionTooLarge once the tree would hold more than the document
  // and kXmlExpansionLimit.
  explicit XmlTreeBuilder(std::size_t document_length);
  void Open(XmlElement element, bool empty);
  void Close();
  void AddText(std::wstring_view text);
  // The root element once it has closed; nothing before.
  std::optional<XmlElement> TakeRoot() { return std::move(root_); }

 private:
  void Spend(std::size_t characters);
  // Moves an element that ended into its parent, or keeps it as the root.
  void Finish(XmlElement element);

  std::size_t left_;  // characters the tree may still take
  std::vector<XmlElement> open_;  // outermost first
  std::optional<XmlElement> root_;
};

}  // namespace mobu
