/*
 * Builds a run's soil code tables by starting from built-in name, quality and admixture lists and
 * appending records from the base folder's G10A.TXT and D12A.TXT. AppendCodeEntries turns each
 * record into a CodeEntry holding the rounded first field as its code and one chosen field as its
 * name. LoadKonnyuTable reads the PATDAT folder's KONNYU.TXT into KonnyuEntry records field by
 * field.
 */
#include "tables/soil_code_tables.h"

#include "common/presence.h"
#include "platform/number_text.h"
#include "platform/text_input.h"

namespace mobu {
namespace {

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
void AppendCodeEntries(FileSystem& fs, const std::wstring& path, int fields, int name_field,
                       std::vector<CodeEntry>& table) {
  // Returns before opening when HoldsDataReadOnly reports no data, so a missing base folder file
  // adds nothing and is never created.
  if (!HoldsDataReadOnly(fs, path)) return;
  TextInput input = TextInput::Open(fs, path);
  while (!input.AtEnd()) {
    input.BeginRecord();
    CodeEntry entry;
    entry.code = ReadWholeNumber(input);
    // Every field up to `fields` is read in order, and all but name_field are dropped.
    for (int field = 2; field <= fields; ++field) {
      Field text = input.ReadField();
      if (field == name_field) entry.name = std::move(text.text);
    }
    // Entries are appended without checking codes, so a code that is already in the table is kept
    // twice.
    table.push_back(std::move(entry));
  }
}

}  // namespace

SoilCodeTables BuiltInSoilCodeTables() {
  return {kBuiltInSoilNames, kBuiltInQualityModifiers, kBuiltInAdmixtureModifiers, {}};
}

SoilCodeTables LoadSoilCodeTables(FileSystem& fs, const std::wstring& base_folder) {
  // Built-ins come first, and the file entries follow them in file order.
  SoilCodeTables tables = BuiltInSoilCodeTables();
  AppendCodeEntries(fs, base_folder + L"G10A.TXT", 4, 3, tables.soil_names);
  // d12a_names starts empty in BuiltInSoilCodeTables, so it holds only D12A.TXT records.
  AppendCodeEntries(fs, base_folder + L"D12A.TXT", 3, 2, tables.d12a_names);
  return tables;
}

std::vector<KonnyuEntry> LoadKonnyuTable(FileSystem& fs, const std::wstring& patdat_folder) {
  std::vector<KonnyuEntry> entries;
  // There is no presence check here, unlike AppendCodeEntries, so a missing KONNYU.TXT reaches the
  // caller as a failure.
  TextInput input = TextInput::Open(fs, patdat_folder + L"KONNYU.TXT");
  while (!input.AtEnd()) {
    input.BeginRecord();
    KonnyuEntry entry;
    entry.number = ReadWholeNumber(input);
    entry.name = input.ReadField().text;
    entry.note = input.ReadField().text;
    // The fourth field is read only to step past it.
    input.ReadField();
    entry.value5 = ReadWholeNumber(input);
    entry.value6 = ReadWholeNumber(input);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace mobu
