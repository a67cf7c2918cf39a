#include "import/boring_xml.h"

#include <array>
#include <optional>

#include "common/messages.h"
#include "import/import_refusal.h"

namespace mobu {
namespace {

// The names of the layer element and its two fields read, which the format
// renamed twice; the tests, notes and position kept their names throughout.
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

}  // namespace

BoringXml ReadBoring(const XmlElement& root) {
  if (root.name != L"ボーリング情報") throw ImportRefused(kXmlNotBoringMessage);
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
  return boring;
}

BoringFile ReadBoringFile(std::string_view bytes) {
  BoringFile file{DecodeXmlBytes(bytes), {}};
  std::optional<XmlElement> root;
  try {
    root = ReadXmlTree(file.decoded.text);
  } catch (const XmlNotWellFormed& fault) {
    throw ImportRefused(XmlNotWellFormedMessage(fault.line(), fault.column()));
  }
  file.decoded.text.clear();
  file.boring = ReadBoring(*root);
  return file;
}

}  // namespace mobu
