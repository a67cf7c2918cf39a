/*
 * Reads a code and name table into two maps keyed by the numeric reading of each record's first
 * field, one keeping the first name seen for a key and one the last. Load reads it once, through
 * the cache when there is one, and every lookup then works on the kept Entries. Read stops at the
 * first FileError and stores it rather than throwing. FirstNameOf throws that error only when no
 * record read before it matched, while LastNameOf and ReadWhole throw it whenever it is there.
 */
#include "tables/name_table.h"

#include <vector>

#include "platform/number_text.h"
#include "platform/text_input.h"

namespace mobu {
namespace {

// -0 and 0 are one key, as the comparison of the numbers has them.
double KeyOf(double value) { return value == 0 ? 0.0 : value; }

}  // namespace

NameTable::NameTable(FileSystem& fs, std::wstring path, int fields, int name_field,
                     TableCache* cache)
    : fs_(&fs), path_(std::move(path)), fields_(fields), name_field_(name_field), cache_(cache) {}

NameTable::Entries NameTable::Read() const {
  Entries entries;
  TextInput input = TextInput::Open(*fs_, path_);
  std::vector<std::wstring> record(static_cast<std::size_t>(fields_));
  try {
    while (!input.AtEnd()) {
      input.BeginRecord();
      for (auto& field : record) input.ReadFieldInto(field);
      // KeyOf folds -0 into 0 so both land on one map key.
      double key = KeyOf(NumericValue(record[0]));
      std::wstring& name = record[static_cast<std::size_t>(name_field_ - 1)];
      // try_emplace leaves an existing key alone while the next line overwrites it: records
      // (5,"a") then (5,"b") give first "a" and last "b".
      entries.first.try_emplace(key, name);
      entries.last[key] = name;
    }
  } catch (const FileError& error) {
    // Kept for the lookups that would read as far as this record.
    entries.cut_short = error;
  }
  return entries;
}

const NameTable::Entries& NameTable::Load() {
  if (!entries_) {
    // Putting the field count and name field in the reading gives two NameTables that read one
    // file differently separate cache slots.
    const std::wstring reading = L"names " + std::to_wstring(fields_) + L" " + std::to_wstring(name_field_);
    const TableKey<Entries> key{path_, reading};
    entries_ = SharedTable(cache_, *fs_, key, [&] { return Read(); });
  }
  return *entries_;
}

std::wstring NameTable::FileName() const { return FileNamePart(path_); }

const std::wstring* NameTable::FirstNameOf(double key) {
  const Entries& entries = Load();
  auto found = entries.first.find(KeyOf(key));
  if (found != entries.first.end()) return &found->second;
  // Reached only when no record before the cut matched, so a match found earlier never throws.
  if (entries.cut_short) throw *entries.cut_short;
  return nullptr;
}

const std::wstring* NameTable::LastNameOf(double key) {
  ReadWhole();
  // ReadWhole has called Load, so entries_ is set here.
  auto found = entries_->last.find(KeyOf(key));
  return found == entries_->last.end() ? nullptr : &found->second;
}

void NameTable::ReadWhole() {
  const Entries& entries = Load();
  if (entries.cut_short) throw *entries.cut_short;
}

}  // namespace mobu
