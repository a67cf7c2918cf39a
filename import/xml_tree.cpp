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

void XmlTreeBuilder::Open(XmlElement element, bool empty) {
  if (empty) {
    Finish(std::move(element));
  } else {
    open_.push_back(std::move(element));
  }
}

void XmlTreeBuilder::Close() {
  if (open_.empty()) return;
  XmlElement element = std::move(open_.back());
  open_.pop_back();
  Finish(std::move(element));
}

void XmlTreeBuilder::AddText(std::wstring_view text) {
  if (!open_.empty()) open_.back().text += text;
}

void XmlTreeBuilder::Finish(XmlElement element) {
  if (open_.empty()) {
    root_ = std::move(element);
  } else {
    open_.back().children.push_back(std::move(element));
  }
}

}  // namespace mobu
