/*
 * Builds SVG markup as one growing string. StartTag writes a name and escaped attributes, and
 * Open, Empty and TextElement each end the tag in their own way. Open records the name on a stack
 * that Close and Finish pop, innermost first.
 */
#include "report/svg_writer.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace mobu {

// Attribute values are always written in double quotes, which is why " is replaced along with &, <
// and >.
std::wstring EscapedMarkup(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::wstring SvgNumber(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  // Each byte of the formatted number becomes one wide character.
  return std::wstring(buffer, buffer + std::strlen(buffer));
}

void SvgWriter::StartTag(std::wstring_view name, SvgAttributes attributes) {
  markup_ += L'<';
  markup_ += name;
  for (const auto& attribute : attributes) {
    markup_ += L' ';
    markup_ += attribute.name;
    markup_ += L"=\"";
    markup_ += EscapedMarkup(attribute.value);
    markup_ += L'"';
  }
}

void SvgWriter::Open(std::wstring_view name, SvgAttributes attributes) {
  StartTag(name, attributes);
  markup_ += L'>';
  open_.emplace_back(name);
}

void SvgWriter::Close() {
  // Ends the element of the latest Open still on the stack.
  markup_ += L"</" + open_.back() + L">";
  open_.pop_back();
}

void SvgWriter::Empty(std::wstring_view name, SvgAttributes attributes) {
  StartTag(name, attributes);
  markup_ += L"/>";
}

void SvgWriter::Text(SvgAttributes attributes, std::wstring_view text) {
  TextElement(L"text", attributes, text);
}

void SvgWriter::TextElement(std::wstring_view name, SvgAttributes attributes, std::wstring_view text) {
  StartTag(name, attributes);
  markup_ += L'>';
  markup_ += EscapedMarkup(text);
  markup_ += L"</";
  markup_ += name;
  markup_ += L'>';
}

std::wstring SvgWriter::Finish() && {
  while (!open_.empty()) Close();
  return std::move(markup_);
}

}  // namespace mobu
