#include "import/boring_xml.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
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

// The names of the title values and of a groundwater level's fields where
// they changed: 1.10 gives a date as year, month and day apart and names the
// kind of level 水位種別; 4.00 renamed 総掘進長 and 掘削状況.
struct TitleNames {
  std::wstring_view total_length;
  bool dates_in_parts;
  std::wstring_view level_state;  // none in 1.10
  std::wstring_view level_note;
};

struct Version {
  std::wstring_view number;
  LayerNames layer;
  bool penetration_in_mm;
  TitleNames title;
};

constexpr LayerNames k110Layers{L"地質区分", L"地質区分_深度", L"地質区分_地質名称1"};
constexpr LayerNames k2Layers{L"土質岩種区分", L"土質岩種区分_下端深度",
                              L"土質岩種区分_土質岩種区分1"};
constexpr LayerNames k300Layers{L"岩石土区分", L"岩石土区分_下端深度", L"岩石土区分_岩石土名"};
constexpr LayerNames k400Layers{L"工学的地質区分名現場土質名",
                                L"工学的地質区分名現場土質名_下端深度",
                                L"工学的地質区分名現場土質名_工学的地質区分名現場土質名"};

constexpr TitleNames k110Title{L"総掘進長", true, L"", L"孔内水位_水位種別"};
constexpr TitleNames k2Title{L"総掘進長", false, L"孔内水位_掘削状況", L"孔内水位_水位種別備考"};
constexpr TitleNames k400Title{L"総削孔長", false, L"孔内水位_削孔状況", L"孔内水位_水位種別備考"};

constexpr std::array<Version, 6> kVersions = {{
    {L"1.10", k110Layers, false, k110Title},
    {L"2.00", k2Layers, false, k2Title},
    {L"2.01", k2Layers, false, k2Title},
    {L"2.10", k2Layers, false, k2Title},
    {L"3.00", k300Layers, false, k2Title},
    {L"4.00", k400Layers, true, k400Title},
}};

constexpr std::wstring_view kCore = L"コア情報";
constexpr std::wstring_view kTitle = L"標題情報";
constexpr std::wstring_view kPlace = L"経度緯度情報";
constexpr std::wstring_view kBasics = L"ボーリング基本情報";
constexpr std::wstring_view kElevation = L"孔口標高";
constexpr std::wstring_view kLevel = L"孔内水位";
constexpr std::wstring_view kLevelDepth = L"孔内水位_孔内水位";

const Version& FindVersion(const std::wstring& number) {
  for (const auto& version : kVersions) {
    if (version.number == number) return version;
  }
  throw ImportRefused(XmlVersionMessage(number));
}

constexpr std::wstring_view kXmlBlanks = L" \t\r\n";
// What a reader sees as blank in a value: U+3000 too.
constexpr std::wstring_view kBlanks = L" \t\r\n\u3000";

std::wstring Trimmed(const std::wstring& text, std::wstring_view blanks = kXmlBlanks) {
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::wstring Path(std::wstring_view parent, std::wstring_view step) {
  return std::wstring(parent) + L"/" + std::wstring(step);
}

// Whether the elements of that name below a parent are told by their place
// among them: where there are several, and always below コア情報, whose
// children are records of which a file may hold any number.
bool Ordinals(const XmlElement& parent, std::wstring_view path, std::wstring_view name) {
  if (path == kCore) return true;
  return std::count_if(parent.children.begin(), parent.children.end(),
                       [&](const XmlElement& e) { return e.name == name; }) > 1;
}

// The children of that name, in document order, each made with its path.
template <typename Make>
auto Records(const XmlElement* parent, std::wstring_view path, std::wstring_view name, Make make) {
  std::vector<decltype(make(*parent, std::wstring()))> records;
  if (!parent) return records;
  const bool ordinals = Ordinals(*parent, path, name);
  long ordinal = 0;
  for (const auto& child : parent->children) {
    if (child.name != name) continue;
    ++ordinal;
    records.push_back(make(child, Path(path, ElementStep(name, ordinals ? ordinal : 0))));
  }
  return records;
}

BoringPosition ReadPosition(const XmlElement* title) {
  const XmlElement* place = title ? title->Child(kPlace) : nullptr;
  const std::wstring path = Path(kTitle, kPlace);
  if (!place) {
    BoringPosition none;
    none.at = none.datum_at = {1, path};
    return none;
  }
  const XmlElement* datum = place->Child(L"測地系");
  return {place->ChildText(L"緯度_度"), place->ChildText(L"緯度_分"), place->ChildText(L"緯度_秒"),
          place->ChildText(L"経度_度"), place->ChildText(L"経度_分"), place->ChildText(L"経度_秒"),
          place->ChildText(L"測地系"),  {place->line, path},
          datum ? PlaceInFile{datum->line, Path(path, L"測地系")} : PlaceInFile{place->line, path}};
}

bool HoldsText(const XmlElement& element) {
  if (element.text.find_first_not_of(kBlanks) != std::wstring::npos) return true;
  return std::any_of(element.children.begin(), element.children.end(), HoldsText);
}

// A title value as the file writes it, without blanks at its ends.
std::wstring TitleText(const XmlElement* parent, std::wstring_view name) {
  return parent ? Trimmed(parent->ChildText(name), kBlanks) : std::wstring();
}

// A date, given whole ("<prefix>年月日") or, in 1.10, as year, month and day
// apart, which are joined with "-" as the others write it.
std::wstring DateText(const XmlElement* parent, const std::wstring& prefix, bool in_parts) {
  if (!in_parts) return TitleText(parent, prefix + L"年月日");
  std::wstring date;
  for (const wchar_t* part : {L"年", L"月", L"日"}) {
    const std::wstring text = TitleText(parent, prefix + part);
    if (!text.empty()) date += (date.empty() ? L"" : L"-") + text;
  }
  return date;
}

void ReadTitle(const XmlElement& root, const TitleNames& names, BoringXml& boring) {
  const XmlElement* title = root.Child(kTitle);
  const XmlElement* survey = title ? title->Child(L"調査基本情報") : nullptr;
  const XmlElement* basics = title ? title->Child(kBasics) : nullptr;
  const XmlElement* period = title ? title->Child(L"調査期間") : nullptr;
  BoringTitle& values = boring.title;
  values.boring_name = TitleText(survey, L"ボーリング名");
  values.survey_name = TitleText(survey, L"調査名");
  values.ground_elevation = TitleText(basics, kElevation);
  values.total_length = TitleText(basics, names.total_length);
  values.total_length_name = names.total_length;
  values.survey_start = DateText(period, L"調査期間_開始", names.dates_in_parts);
  values.survey_end = DateText(period, L"調査期間_終了", names.dates_in_parts);
  if (const XmlElement* elevation = basics ? basics->Child(kElevation) : nullptr) {
    boring.elevation_at = {elevation->line, Path(Path(kTitle, kBasics), kElevation)};
  }
  struct Level {
    std::optional<GroundwaterLevel> level;
    PlaceInFile at;
  };
  const auto levels = Records(root.Child(kCore), kCore, kLevel, [&](const XmlElement& e, std::wstring path) {
    if (!HoldsText(e)) return Level{};
    return Level{GroundwaterLevel{TitleText(&e, kLevelDepth),
                                  DateText(&e, L"孔内水位_測定", names.dates_in_parts),
                                  TitleText(&e, names.level_state),
                                  TitleText(&e, names.level_note)},
                 {e.line, std::move(path)}};
  });
  for (const auto& level : levels) {
    if (!level.level) continue;
    values.groundwater_levels.push_back(*level.level);
    boring.levels_at.push_back(level.at);
  }
}

// The elements below a parent that the import does not read, by name; an
// element that holds nothing is no data left out. Each kind is named by the
// path of its first element.
class LeftOut {
 public:
  // The children of a parent but those read.
  void Children(const XmlElement* parent, const std::wstring& path,
                std::initializer_list<std::wstring_view> read) {
    if (!parent) return;
    std::map<std::wstring_view, long> ordinals;
    for (const auto& child : parent->children) {
      const long ordinal = ++ordinals[child.name];
      if (std::find(read.begin(), read.end(), child.name) == read.end()) {
        Count(*parent, path, child, ordinal);
      }
    }
  }
  // The children of each record of that name.
  void RecordChildren(const XmlElement* parent, std::wstring_view path, std::wstring_view record,
                      std::initializer_list<std::wstring_view> read) {
    Records(parent, path, record, [&](const XmlElement& e, const std::wstring& record_path) {
      Children(&e, record_path, read);
      return 0;
    });
  }
  // Each record of that name as one element of its kind, when it holds
  // something besides its children told apart.
  void RecordsBut(const XmlElement* parent, const std::wstring& path, std::wstring_view record,
                  std::wstring_view told_apart) {
    if (!parent) return;
    long ordinal = 0;
    for (const auto& child : parent->children) {
      if (child.name != record) continue;
      ++ordinal;
      XmlElement rest{child.name, {}, child.text, {}, child.line};
      for (const auto& grandchild : child.children) {
        if (grandchild.name != told_apart) rest.children.push_back(grandchild);
      }
      Count(*parent, path, rest, ordinal);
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
  void Count(const XmlElement& parent, const std::wstring& path, const XmlElement& element,
             long ordinal) {
    if (!HoldsText(element)) return;
    auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                             [&](const NotCarried& k) { return k.name == element.name; });
    if (kind != kinds_.end()) {
      ++kind->count;
      return;
    }
    const bool ordinals = Ordinals(parent, path, element.name);
    kinds_.push_back({element.name, 1, element.line,
                      Path(path, ElementStep(element.name, ordinals ? ordinal : 0))});
  }

  std::vector<NotCarried> kinds_;
};

// Every kind of data left out but the position's datum, the ground elevation
// and the groundwater levels, which are told on their own.
std::vector<NotCarried> NotCarriedKinds(const XmlElement& root, const Version& version) {
  const LayerNames& layer = version.layer;
  const TitleNames& names = version.title;
  LeftOut left_out;
  const std::wstring basis = L"基礎情報", title_path(kTitle), core_path(kCore);
  left_out.Children(root.Child(basis), basis, {});
  const XmlElement* title = root.Child(kTitle);
  left_out.Children(title, title_path, {kPlace, kBasics});
  left_out.RecordChildren(title, title_path, kPlace,
                          {L"緯度_度", L"緯度_分", L"緯度_秒", L"経度_度", L"経度_分", L"経度_秒",
                           L"測地系"});
  left_out.RecordsBut(title, title_path, kBasics, kElevation);
  const XmlElement* core = root.Child(kCore);
  left_out.Children(core, core_path, {layer.layer, L"標準貫入試験", L"観察記事", kLevel});
  left_out.RecordChildren(core, core_path, layer.layer, {layer.depth, layer.name});
  left_out.RecordChildren(core, core_path, L"標準貫入試験",
                          {L"標準貫入試験_開始深度", L"標準貫入試験_合計打撃回数",
                           L"標準貫入試験_合計貫入量"});
  left_out.RecordChildren(core, core_path, L"観察記事", {L"観察記事_上端深度", L"観察記事_記事"});
  // The levels' codes, which their texts say again where the file gives
  // them, and the drilled depth of 1.10.
  if (names.dates_in_parts) {
    left_out.RecordChildren(core, core_path, kLevel,
                            {kLevelDepth, L"孔内水位_測定年", L"孔内水位_測定月", L"孔内水位_測定日",
                             names.level_note});
  } else {
    left_out.RecordChildren(core, core_path, kLevel,
                            {kLevelDepth, L"孔内水位_測定年月日", names.level_state, names.level_note});
  }
  return std::move(left_out).kinds();
}

}  // namespace

BoringXml ReadBoring(const XmlElement& root) {
  if (root.name != kBoringRoot) throw ImportRefused(kXmlNotBoringMessage);
  BoringXml boring;
  boring.version = Trimmed(root.Attribute(L"DTD_version"));
  const Version& version = FindVersion(boring.version);
  boring.penetration_in_mm = version.penetration_in_mm;

  const XmlElement* core = root.Child(kCore);
  const LayerNames& names = version.layer;
  boring.layers = Records(core, kCore, names.layer, [&](const XmlElement& e, std::wstring path) {
    return BoringLayer{e.ChildText(names.depth), e.ChildText(names.name), e.line, std::move(path)};
  });
  boring.tests = Records(core, kCore, L"標準貫入試験", [](const XmlElement& e, std::wstring path) {
    return PenetrationTest{e.ChildText(L"標準貫入試験_開始深度"),
                           e.ChildText(L"標準貫入試験_合計打撃回数"),
                           e.ChildText(L"標準貫入試験_合計貫入量"), e.line, std::move(path)};
  });
  boring.notes = Records(core, kCore, L"観察記事", [](const XmlElement& e, std::wstring path) {
    return ObservationNote{e.ChildText(L"観察記事_上端深度"), e.ChildText(L"観察記事_記事"),
                           e.line, std::move(path)};
  });
  boring.position = ReadPosition(root.Child(kTitle));
  ReadTitle(root, version.title, boring);
  boring.not_carried = NotCarriedKinds(root, version);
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
