/*
 * Builds the element tree as a reader feeds it starts, ends and text, charging every name, value
 * and text against a budget of the document's length plus kXmlExpansionLimit. Elements wait on a
 * stack of open ones and move into their parent as they close. The lookups on XmlElement return
 * the first match by name.
 */
#include "import/xml_tree.h"

namespace mobu {

const XmlElement* XmlElement::Child(std::wstring_view child_name) const {
  for (const auto& child : children) {
    if (child.name == child_name) return &child;
  }
  return nullptr;
}

std::wstring XmlElement::ChildText(std::wstring_view child_name) const {
  const XmlElement* child = Child(child_name);
  return child ? child->text : std::wstring();
}

std::wstring XmlElement::Attribute(std::wstring_view attribute_name) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute_name) return value;
  }
  return {};
}

XmlTreeBuilder::XmlTreeBuilder(std::size_t document_length)
    : left_(document_length + kXmlExpansionLimit) {}

void XmlTreeBuilder::Spend(std::size_t characters) {
  // Throws before subtracting, so left_ never wraps below zero.
  if (characters > left_) throw XmlExpansionTooLarge();
  left_ -= characters;
}

void XmlTreeBuilder::Open(XmlElement element, bool empty) {
  // An element "ab" with attribute x="12" costs 2 + 3 + 1 + 2 + 4 = 12 characters.
  std::size_t size = element.name.size() + 3;
  for (const auto& [name, value] : element.attributes) size += name.size() + value.size() + 4;
  Spend(size);
  if (empty) {
    Finish(std::move(element));
  } else {
    open_.push_back(std::move(element));
  }
}

void XmlTreeBuilder::Close() {
  // An end with no open element is ignored.
  if (open_.empty()) return;
  XmlElement element = std::move(open_.back());
  open_.pop_back();
  Finish(std::move(element));
}

void XmlTreeBuilder::AddText(std::wstring_view text) {
  Spend(text.size());
  // Text outside any element is still charged, but it is dropped.
  if (!open_.empty()) open_.back().text += text;
}

void XmlTreeBuilder::Finish(XmlElement element) {
  if (open_.empty()) {
    // A later top-level element that finishes replaces the one kept here.
    root_ = std::move(element);
  } else {
    open_.back().children.push_back(std::move(element));
  }
}

}  // namespace mobu
