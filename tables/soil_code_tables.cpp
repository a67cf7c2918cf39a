#include "tables/soil_code_tables.h"

#include "common/presence.h"
#include "platform/number_text.h"
#include "platform/text_input.h"

namespace mobu {
namespace {

std::vector<CodeEntry> soil_names;
std::vector<CodeEntry> quality_modifiers;
std::vector<CodeEntry> admixture_modifiers;
std::vector<CodeEntry> d12a_names;
std::vector<KonnyuEntry> konnyu_entries;

const std::vector<CodeEntry> kBuiltInSoilNames = {
    {0, L"表土"},     {1, L"埋土"},       {2, L"廃棄土"},   {10, L"浮石"},
    {20, L"シラス"},  {30, L"スコリア"},  {40, L"火山灰"},  {50, L"ローム"},
    {60, L"黒ボク"},  {70, L"マサ"},      {91, L"硬岩"},    {92, L"中硬岩"},
    {93, L"軟岩"},    {94, L"玉石"},      {100, L"礫"},     {200, L"礫質土"},
    {300, L"砂"},     {400, L"砂質土"},   {500, L"シルト"}, {600, L"粘性土"},
    {700, L"有機質土"}, {800, L"火山灰質粘性土"}, {900, L"高有機質土"},
};

const std::vector<CodeEntry> kBuiltInQualityModifiers = {
    {10, L"砂質"}, {20, L"シルト質"}, {30, L"粘土質"}, {40, L"有機質"}, {50, L"火山灰質"},
};

const std::vector<CodeEntry> kBuiltInAdmixtureModifiers = {
    {1, L"玉石混り"},   {2, L"礫混り"},       {3, L"砂混り"},     {4, L"シルト混り"},
    {5, L"粘土混り"},   {6, L"有機質土混り"}, {7, L"火山灰混り"}, {8, L"貝殻混り"},
};

// A field read into a whole number, as the platform's integer conversion does.
long long ReadWholeNumber(TextInput& input) { return RoundHalfEven(input.ReadNumber()); }

// Appends one entry per record of a base folder file; a missing or empty
// file adds nothing. name_field is the field (2 or 3) that holds the name.
void AppendCodeEntries(const std::wstring& path, int fields, int name_field,
                       std::vector<CodeEntry>& table) {
  if (!HoldsDataReadOnly(path)) return;
  TextInput input = TextInput::Open(path);
  while (!input.AtEnd()) {
    input.BeginRecord();
    CodeEntry entry;
    entry.code = ReadWholeNumber(input);
    for (int field = 2; field <= fields; ++field) {
      Field text = input.ReadField();
      if (field == name_field) entry.name = std::move(text.text);
    }
    table.push_back(std::move(entry));
  }
}

}  // namespace

const std::vector<CodeEntry>& SoilNameTable() { return soil_names; }
const std::vector<CodeEntry>& QualityModifierTable() { return quality_modifiers; }
const std::vector<CodeEntry>& AdmixtureModifierTable() { return admixture_modifiers; }
const std::vector<CodeEntry>& D12ANameTable() { return d12a_names; }
const std::vector<KonnyuEntry>& KonnyuTable() { return konnyu_entries; }

const std::vector<CodeEntry>& CodeTable(CodeTableKind kind) {
  switch (kind) {
    case CodeTableKind::kQualityModifier: return quality_modifiers;
    case CodeTableKind::kSoilName: return soil_names;
    case CodeTableKind::kAdmixtureModifier: return admixture_modifiers;
    case CodeTableKind::kD12AName: break;
  }
  return d12a_names;
}

void LoadSoilCodeTables(const std::wstring& base_folder) {
  // A failed read leaves the tables as far as they got; the run stops anyway.
  soil_names = kBuiltInSoilNames;
  quality_modifiers = kBuiltInQualityModifiers;
  admixture_modifiers = kBuiltInAdmixtureModifiers;
  d12a_names.clear();
  AppendCodeEntries(base_folder + L"G10A.TXT", 4, 3, soil_names);
  AppendCodeEntries(base_folder + L"D12A.TXT", 3, 2, d12a_names);
}

void LoadKonnyuTable(const std::wstring& patdat_folder) {
  konnyu_entries.clear();
  TextInput input = TextInput::Open(patdat_folder + L"KONNYU.TXT");
  while (!input.AtEnd()) {
    input.BeginRecord();
    KonnyuEntry entry;
    entry.number = ReadWholeNumber(input);
    entry.name = input.ReadField().text;
    entry.note = input.ReadField().text;
    input.ReadField();
    entry.value5 = ReadWholeNumber(input);
    entry.value6 = ReadWholeNumber(input);
    konnyu_entries.push_back(std::move(entry));
  }
}

}  // namespace mobu
