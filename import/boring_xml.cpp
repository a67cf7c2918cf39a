#include "import/boring_xml.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "common/messages.h"
#include "import/import_refusal.h"

namespace mobu {
namespace {

constexpr std::wstring_view kBoringRoot = L"ボーリング情報";

// The names of the layer element and of its two fields read, which changed
// from version to version; the tests, notes and position kept their names.
struct LayerNames {
  std::wstring_view layer, depth, name;
};

struct Version {
  std::wstring_view number;
  LayerNames layer;
  bool penetration_in_mm;
};

constexpr LayerNames k110Layers{L"地質区分", L"地質区分_深度", L"地質区分_地質名称1"};
constexpr LayerNames k2Layers{L"土質岩種区分", L"土質岩種区分_下端深度",
                              L"土質岩種区分_土質岩種区分1"};
constexpr LayerNames k300Layers{L"岩石土区分", L"岩石土区分_下端深度", L"岩石土区分_岩石土名"};
constexpr LayerNames k400Layers{L"工学的地質区分名現場土質名",
                                L"工学的地質区分名現場土質名_下端深度",
                                L"工学的地質区分名現場土質名_工学的地質区分名現場土質名"};

constexpr std::array<Version, 6> kVersions = {{
    {L"1.10", k110Layers, false},
    {L"2.00", k2Layers, false},
    {L"2.01", k2Layers, false},
    {L"2.10", k2Layers, false},
    {L"3.00", k300Layers, false},
    {L"4.00", k400Layers, true},
}};

const Version& FindVersion(const std::wstring& number) {
  for (const auto& version : kVersions) {
    if (version.number == number) return version;
  }
  throw ImportRefused(XmlVersionMessage(number));
}

std::wstring Trimmed(const std::wstring& text) {
  constexpr std::wstring_view kXmlBlanks = L" \t\r\n";
  std::size_t first = text.find_first_not_of(kXmlBlanks);
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(kXmlBlanks) - first + 1);
}

// The children of that name, in document order.
template <typename Make>
auto Records(const XmlElement* parent, std::wstring_view name, Make make) {
  std::vector<decltype(make(*parent))> records;
  if (!parent) return records;
  for (const auto& child : parent->children) {
    if (child.name == name) records.push_back(make(child));
  }
  return records;
}

BoringPosition ReadPosition(const XmlElement* title) {
  const XmlElement* place = title ? title->Child(L"経度緯度情報") : nullptr;
  if (!place) return {};
  return {place->ChildText(L"緯度_度"), place->ChildText(L"緯度_分"), place->ChildText(L"緯度_秒"),
          place->ChildText(L"経度_度"), place->ChildText(L"経度_分"), place->ChildText(L"経度_秒"),
          place->ChildText(L"測地系")};
}

bool HoldsText(const XmlElement& element) {
  if (element.text.find_first_not_of(L" \t\r\n\u3000") != std::wstring::npos) return true;
  return std::any_of(element.children.begin(), element.children.end(), HoldsText);
}

// The elements below a parent that the import does not read, by name; an
// element that holds nothing is no data left out.
class LeftOut {
 public:
  void Children(const XmlElement* parent, std::initializer_list<std::wstring_view> read) {
    if (!parent) return;
    for (const auto& child : parent->children) {
      if (std::find(read.begin(), read.end(), child.name) == read.end()) Count(child);
    }
  }
  // The children of each record of that name.
  void RecordChildren(const XmlElement* parent, std::wstring_view record,
                      std::initializer_list<std::wstring_view> read) {
    if (!parent) return;
    for (const auto& child : parent->children) {
      if (child.name == record) Children(&child, read);
    }
  }
  // In the order of their first lines, as a reader of the file meets them.
  std::vector<NotCarried> kinds() && {
    std::stable_sort(kinds_.begin(), kinds_.end(), [](const NotCarried& a, const NotCarried& b) {
      return a.first_line < b.first_line;
    });
    return std::move(kinds_);
  }

 private:
  void Count(const XmlElement& element) {
    if (!HoldsText(element)) return;
    auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                             [&](const NotCarried& k) { return k.name == element.name; });
    if (kind == kinds_.end()) {
      kinds_.push_back({element.name, 1, element.line});
    } else {
      ++kind->count;
    }
  }

  std::vector<NotCarried> kinds_;
};

std::vector<NotCarried> NotCarriedKinds(const XmlElement& root, const LayerNames& layer) {
  LeftOut left_out;
  left_out.Children(root.Child(L"基礎情報"), {});
  const XmlElement* title = root.Child(L"標題情報");
  left_out.Children(title, {L"経度緯度情報"});
  // The datum is told on its own.
  left_out.RecordChildren(title, L"経度緯度情報",
                          {L"緯度_度", L"緯度_分", L"緯度_秒", L"経度_度", L"経度_分", L"経度_秒",
                           L"測地系"});
  const XmlElement* core = root.Child(L"コア情報");
  left_out.Children(core, {layer.layer, L"標準貫入試験", L"観察記事"});
  left_out.RecordChildren(core, layer.layer, {layer.depth, layer.name});
  left_out.RecordChildren(core, L"標準貫入試験",
                          {L"標準貫入試験_開始深度", L"標準貫入試験_合計打撃回数",
                           L"標準貫入試験_合計貫入量"});
  left_out.RecordChildren(core, L"観察記事", {L"観察記事_上端深度", L"観察記事_記事"});
  return std::move(left_out).kinds();
}

}  // namespace

BoringXml ReadBoring(const XmlElement& root) {
  if (root.name != kBoringRoot) throw ImportRefused(kXmlNotBoringMessage);
  BoringXml boring;
  boring.version = Trimmed(root.Attribute(L"DTD_version"));
  const Version& version = FindVersion(boring.version);
  boring.penetration_in_mm = version.penetration_in_mm;

  const XmlElement* core = root.Child(L"コア情報");
  const LayerNames& names = version.layer;
  boring.layers = Records(core, names.layer, [&](const XmlElement& e) {
    return BoringLayer{e.ChildText(names.depth), e.ChildText(names.name), e.line};
  });
  boring.tests = Records(core, L"標準貫入試験", [](const XmlElement& e) {
    return PenetrationTest{e.ChildText(L"標準貫入試験_開始深度"),
                           e.ChildText(L"標準貫入試験_合計打撃回数"),
                           e.ChildText(L"標準貫入試験_合計貫入量"), e.line};
  });
  boring.notes = Records(core, L"観察記事", [](const XmlElement& e) {
    return ObservationNote{e.ChildText(L"観察記事_上端深度"), e.ChildText(L"観察記事_記事"),
                           e.line};
  });
  boring.position = ReadPosition(root.Child(L"標題情報"));
  boring.not_carried = NotCarriedKinds(root, names);
  return boring;
}

BoringFile ReadBoringFile(std::string_view bytes) {
  BoringFile file{DecodeXmlBytes(bytes), {}};
  if (file.decoded.declared_unread) {
    throw ImportRefused(XmlEncodingUnreadMessage(file.decoded.declared));
  }
  std::optional<XmlElement> root;
  try {
    root = ReadXmlTree(file.decoded.text);
  } catch (const XmlNotWellFormed& fault) {
    throw ImportRefused(XmlNotWellFormedMessage(fault.line(), fault.column()));
  } catch (const XmlExpansionTooLarge&) {
    throw ImportRefused(kXmlExpansionMessage);
  }
  file.decoded.text.clear();
  file.boring = ReadBoring(*root);
  return file;
}

std::optional<std::wstring> NotBoringReason(std::string_view bytes) {
  const XmlText decoded = DecodeXmlBytes(bytes);
  if (decoded.declared_unread) return std::nullopt;  // refused as a boring, by its encoding
  const std::optional<std::wstring> root = ReadXmlRootName(decoded.text);
  // A name with characters that did not decode may be a boring's in bytes
  // of another encoding.
  if (!root || *root == kBoringRoot || root->find(L'\xFFFD') != std::wstring::npos) return std::nullopt;
  return XmlNotBoringReason(*root);
}

}  // namespace mobu
