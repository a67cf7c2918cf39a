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

}  // namespace mobu
