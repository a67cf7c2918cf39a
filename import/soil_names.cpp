#include "import/soil_names.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/messages.h"
#include "import/cp932_text.h"

namespace mobu {
namespace {

// Half-width katakana U+FF61 to U+FF9F as NFKC writes them one by one; the
// last two are the combining voiced and semi-voiced sound marks.
constexpr std::array<wchar_t, 63> kFullWidthKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A};
constexpr wchar_t kVoicedMark = 0x3099;
constexpr wchar_t kSemiVoicedMark = 0x309A;

bool IsHalfWidthKana(wchar_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

struct ComposedKana {
  wchar_t kana, mark, composed;
};
// Every kana of the half-width range that Unicode composes with a mark.
constexpr ComposedKana kComposedKana[] = {
    {0x30A6, 0x3099, 0x30F4}, {0x30AB, 0x3099, 0x30AC}, {0x30AD, 0x3099, 0x30AE},
    {0x30AF, 0x3099, 0x30B0}, {0x30B1, 0x3099, 0x30B2}, {0x30B3, 0x3099, 0x30B4},
    {0x30B5, 0x3099, 0x30B6}, {0x30B7, 0x3099, 0x30B8}, {0x30B9, 0x3099, 0x30BA},
    {0x30BB, 0x3099, 0x30BC}, {0x30BD, 0x3099, 0x30BE}, {0x30BF, 0x3099, 0x30C0},
    {0x30C1, 0x3099, 0x30C2}, {0x30C4, 0x3099, 0x30C5}, {0x30C6, 0x3099, 0x30C7},
    {0x30C8, 0x3099, 0x30C9}, {0x30CF, 0x3099, 0x30D0}, {0x30CF, 0x309A, 0x30D1},
    {0x30D2, 0x3099, 0x30D3}, {0x30D2, 0x309A, 0x30D4}, {0x30D5, 0x3099, 0x30D6},
    {0x30D5, 0x309A, 0x30D7}, {0x30D8, 0x3099, 0x30D9}, {0x30D8, 0x309A, 0x30DA},
    {0x30DB, 0x3099, 0x30DC}, {0x30DB, 0x309A, 0x30DD}, {0x30EF, 0x3099, 0x30F7},
    {0x30F2, 0x3099, 0x30FA},
};

std::optional<wchar_t> Composed(wchar_t kana, wchar_t mark) {
  for (const auto& entry : kComposedKana) {
    if (entry.kana == kana && entry.mark == mark) return entry.composed;
  }
  return std::nullopt;
}

// A run of half-width katakana as NFKC writes it: a sound mark joins the kana
// before it in the run where Unicode has the pair as one character; a mark
// left alone is a combining character that Shift-JIS cannot hold.
void AppendKanaRun(std::wstring& out, std::wstring_view run) {
  std::size_t start = out.size();
  for (wchar_t c : run) {
    wchar_t full = kFullWidthKana[c - 0xFF61];
    if (full != kVoicedMark && full != kSemiVoicedMark) {
      out += full;
      continue;
    }
    std::optional<wchar_t> composed;
    if (out.size() > start) composed = Composed(out.back(), full);
    if (composed) {
      out.back() = *composed;
    } else {
      out += L'？';
    }
  }
}

bool IsBlank(wchar_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x3000;
}

// The characters that Shift-JIS lacks but has a look-alike for.
wchar_t Cp932LookAlike(wchar_t c) {
  switch (c) {
    case 0x301C:
      return 0xFF5E;
    case 0x2212:
      return 0xFF0D;
    case 0x2016:
      return 0x2225;
    case 0x00A2:
      return 0xFFE0;
    case 0x00A3:
      return 0xFFE1;
    case 0x00AC:
      return 0xFFE2;
    case 0x2014:
      return 0x2015;
    default:
      return c;
  }
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
  for (std::size_t at = text.find(from); at != std::wstring::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::wstring CodeText(const CodeEntry* entry) {
  return entry ? std::to_wstring(entry->code) : std::wstring();
}

// The entry of the table whose name the text begins with.
const CodeEntry* Prefix(const std::vector<CodeEntry>& table, std::wstring_view text) {
  for (const auto& entry : table) {
    if (!entry.name.empty() && text.starts_with(entry.name)) return &entry;
  }
  return nullptr;
}

const CodeEntry* Named(const std::vector<CodeEntry>& table, std::wstring_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

constexpr std::wstring_view kAlternationEnd = L"の互層";
constexpr wchar_t kAnd = L'と';

}  // namespace

std::wstring NormaliseSoilName(std::wstring_view name) {
  std::wstring out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    wchar_t c = name[i];
    if (IsHalfWidthKana(c)) {
      std::size_t end = i;
      while (end < name.size() && IsHalfWidthKana(name[end])) ++end;
      AppendKanaRun(out, name.substr(i, end - i));
      i = end - 1;
    } else if (IsBlank(c)) {
      continue;
    } else if (c >= 0x21 && c <= 0x7E) {
      out += static_cast<wchar_t>(c - 0x21 + 0xFF01);
    } else if (wchar_t look_alike = Cp932LookAlike(c); look_alike != c) {
      out += look_alike;
    } else {
      AppendHeldByCp932(out, name, i);
    }
  }
  ReplaceAll(out, L"混じり", L"混り");
  ReplaceAll(out, L"まじり", L"混り");
  ReplaceAll(out, L"交じり", L"混り");
  return out;
}

SoilNameReader::SoilNameReader(const SoilCodeTables& built_in)
    : mains_(built_in.soil_names),
      qualities_(built_in.quality_modifiers),
      admixtures_(built_in.admixture_modifiers) {}

// A part as admixture + quality + main with each in its table or empty, not
// all empty (and the main not empty when it must be there); of several ways,
// the one with the longest main.
std::optional<SoilCodes> SoilNameReader::Decompose(std::wstring_view part,
                                                   const std::vector<CodeEntry>& mains,
                                                   bool needs_main) const {
  std::optional<SoilCodes> best;
  std::size_t best_main = 0;
  auto try_with = [&](const CodeEntry* admixture, const CodeEntry* quality,
                      std::wstring_view main) {
    const CodeEntry* entry = main.empty() ? nullptr : Named(mains, main);
    bool fits = entry || (main.empty() && !needs_main && (admixture || quality));
    if (!fits || (best && main.size() <= best_main)) return;
    best = SoilCodes{CodeText(admixture), CodeText(quality), CodeText(entry)};
    best_main = main.size();
  };
  auto with_admixture = [&](const CodeEntry* admixture, std::wstring_view rest) {
    try_with(admixture, nullptr, rest);
    for (const auto& quality : qualities_) {
      if (rest.starts_with(quality.name)) {
        try_with(admixture, &quality, rest.substr(quality.name.size()));
      }
    }
  };
  with_admixture(nullptr, part);
  for (const auto& admixture : admixtures_) {
    if (part.starts_with(admixture.name)) {
      with_admixture(&admixture, part.substr(admixture.name.size()));
    }
  }
  return best;
}

// The built-in tables alone, then with the main names given codes so far.
std::optional<SoilCodes> SoilNameReader::ReadKnown(std::wstring_view part,
                                                   bool new_names_too) const {
  if (auto codes = Decompose(part, mains_, false)) return codes;
  if (new_names_too) return Decompose(part, new_names_, true);
  return std::nullopt;
}

// A part that the tables do not read gets a new main name: what follows the
// admixture and quality it begins with, or the whole part when a second
// modifier follows them (a record holds one of each).
SoilCodes SoilNameReader::ReadPart(std::wstring_view part, std::vector<CodeEntry>& added) {
  if (auto codes = ReadKnown(part, true)) return *codes;
  const CodeEntry* admixture = Prefix(admixtures_, part);
  std::wstring_view rest = part.substr(admixture ? admixture->name.size() : 0);
  const CodeEntry* quality = Prefix(qualities_, rest);
  rest.remove_prefix(quality ? quality->name.size() : 0);
  if (Prefix(admixtures_, rest) || Prefix(qualities_, rest)) {
    admixture = quality = nullptr;
    rest = part;
  }
  return {CodeText(admixture), CodeText(quality),
          std::to_wstring(NewMainCode(std::wstring(rest), added))};
}

// Codes from 1001 up: above every built-in code and clear of the gaps below
// 1000, where hand-made codes of the boring-log system belong.
long long SoilNameReader::NewMainCode(const std::wstring& name, std::vector<CodeEntry>& added) {
  if (const CodeEntry* entry = Named(new_names_, name)) return entry->code;
  long long highest = 1000;
  for (const auto& entry : new_names_) highest = std::max(highest, entry.code);
  new_names_.push_back({highest + 1, name});
  added.push_back(new_names_.back());
  return highest + 1;
}

SoilNameReading SoilNameReader::Read(std::wstring_view name) {
  SoilNameReading reading;
  reading.normalised = NormaliseSoilName(name);
  std::wstring_view normalised = reading.normalised;
  if (normalised.empty()) return reading;
  if (normalised.ends_with(kAlternationEnd)) {
    std::wstring_view stem = normalised.substr(0, normalised.size() - kAlternationEnd.size());
    std::vector<std::size_t> ands;  // each と with text on both sides
    for (std::size_t at = 1; at + 1 < stem.size(); ++at) {
      if (stem[at] == kAnd) ands.push_back(at);
    }
    // The first と whose sides the tables read, then with the new names too;
    // failing both, the first と, with new names for what does not read.
    for (bool new_names_too : {false, true}) {
      for (std::size_t at : ands) {
        auto left = ReadKnown(stem.substr(0, at), new_names_too);
        auto right = left ? ReadKnown(stem.substr(at + 1), new_names_too) : std::nullopt;
        if (left && right) {
          reading.first = *left;
          reading.second = *right;
          return reading;
        }
      }
    }
    if (!ands.empty()) {
      reading.first = ReadPart(stem.substr(0, ands.front()), reading.new_names);
      reading.second = ReadPart(stem.substr(ands.front() + 1), reading.new_names);
      return reading;
    }
  }
  reading.first = ReadPart(normalised, reading.new_names);
  return reading;
}

std::vector<Finding> SoilNameFindings(const std::wstring& file, long line, std::wstring_view name,
                                      const SoilNameReading& reading) {
  std::vector<Finding> findings;
  if (reading.normalised != name) {
    findings.push_back({Severity::kInfo, file, line, std::nullopt,
                        SoilNameNormalisedFinding(std::wstring(name), reading.normalised)});
  }
  for (const auto& added : reading.new_names) {
    findings.push_back(
        {Severity::kInfo, file, line, std::nullopt, NewSoilNameFinding(added.name, added.code)});
  }
  return findings;
}

}  // namespace mobu
