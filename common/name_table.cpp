/*
 * Loads a table file once, on the first lookup, and keeps two maps from the numeric value of field
 * 1 to the text of field name_field (counted from 1): the first name each key got and the last
 * one. A read error ends the load, but the records read before it stay. FirstNameOf answers from
 * those records and throws the kept error only for a key it did not find. LastNameOf needs the
 * whole file, so it throws whenever the load was cut short.
 */
#include "common/name_table.h"

#include <vector>

#include "platform/number_text.h"
#include "platform/text_input.h"

namespace mobu {
namespace {

// -0 and 0 are one key, as the comparison of the numbers has them.
double KeyOf(double value) { return value == 0 ? 0.0 : value; }

}  // namespace

NameTable::NameTable(FileSystem& fs, std::wstring path, int fields, int name_field)
    : fs_(&fs), path_(std::move(path)), fields_(fields), name_field_(name_field) {}

void NameTable::Load() {
  if (loaded_) return;
  TextInput input = TextInput::Open(*fs_, path_);
  std::vector<std::wstring> record(static_cast<std::size_t>(fields_));
  try {
    while (!input.AtEnd()) {
      input.BeginRecord();
      for (auto& field : record) input.ReadFieldInto(field);
      double key = KeyOf(NumericValue(record[0]));
      std::wstring& name = record[static_cast<std::size_t>(name_field_ - 1)];
      // try_emplace leaves an existing key alone, so a duplicate key keeps its first name here,
      // while the assignment below lets the latest record win.
      first_.try_emplace(key, name);
      last_[key] = name;
    }
  } catch (const FileError& error) {
    // Kept for the lookups that would read as far as this record.
    cut_short_ = error;
  }
  loaded_ = true;
}

std::wstring NameTable::FileName() const { return FileNamePart(path_); }

const std::wstring* NameTable::FirstNameOf(double key) {
  Load();
  auto found = first_.find(KeyOf(key));
  if (found != first_.end()) return &found->second;
  // A key not found may lie in the records after the failure, so the lookup fails instead of
  // answering that there is no name.
  if (cut_short_) throw *cut_short_;
  return nullptr;
}

const std::wstring* NameTable::LastNameOf(double key) {
  ReadWhole();
  auto found = last_.find(KeyOf(key));
  return found == last_.end() ? nullptr : &found->second;
}

void NameTable::ReadWhole() {
  Load();
  if (cut_short_) throw *cut_short_;
}

}  // namespace mobu
