#pragma once
// SVG markup built element by element: every attribute value and text is
// escaped here, once, and the elements left open are closed in order.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mobu {

// The width of every picture of the report page (the boring logs, the site
// plan), so that they line up one under the other.
inline constexpr double kPictureWidth = 620;

// The text with &, <, > and " written as entities, for HTML and SVG alike.
std::wstring EscapedMarkup(std::wstring_view text);

// A number as a coordinate or length of a picture, with that many decimals.
std::wstring SvgNumber(double value, int decimals = 1);

struct SvgAttribute {
  std::wstring_view name;
  std::wstring value;
};
using SvgAttributes = std::initializer_list<SvgAttribute>;

class SvgWriter {
 public:
  // An element with children: those written next, up to its Close().
  void Open(std::wstring_view name, SvgAttributes attributes);
  void Close();
  // An element without children.
  void Empty(std::wstring_view name, SvgAttributes attributes);
  // A <text> element holding the text.
  void Text(SvgAttributes attributes, std::wstring_view text);
  // An element holding only a text (a <title>, the tooltip of its parent).
  void TextElement(std::wstring_view name, SvgAttributes attributes, std::wstring_view text);
  // The markup, every element still open closed.
  std::wstring Finish() &&;

 private:
  void StartTag(std::wstring_view name, SvgAttributes attributes);

  std::wstring markup_;
  std::vector<std::wstring> open_;
};

}  // namespace mobu
