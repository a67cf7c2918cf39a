#pragma once
// A line the run writes, where a text cut to fit its column, a line number
// past 999 and a code without a name are told to the run: the output file,
// the line's number, and its field (numbered from 1; none for a file of one
// value per line).
#include <optional>
#include <string>

#include "common/conversion_run.h"
#include "common/finding_texts.h"

namespace mobu {

class OutputLine {
 public:
  using FieldNumber = std::optional<int>;

  OutputLine(ConversionRun& run, const std::wstring& file, long number)
      : run_(run), file_(file), number_(number) {}

  long number() const { return number_; }
  // Whether the run has a report to tell: what only a finding needs is not
  // worked out otherwise.
  bool telling() const { return run_.report != nullptr; }

  // The line number field: the last 3 characters of three blanks and the
  // number text (1000 gives "000", told once for the file).
  std::wstring LineNumber() const;

  // The last width characters of width copies of fill followed by the text;
  // a longer text loses its first characters, and the run is told.
  std::wstring Right(FieldNumber field, const std::wstring& text, std::size_t width,
                     wchar_t fill = L' ') const;
  // The same of the text without its trailing blanks.
  std::wstring TrimmedRight(FieldNumber field, const std::wstring& text, std::size_t width) const;
  // The first width characters of the text followed by blanks; a longer text
  // loses its last characters, and the run is told.
  std::wstring Left(FieldNumber field, const std::wstring& text, std::size_t width) const;
  // The value with two decimals, right-aligned in width characters.
  std::wstring TwoDecimals(FieldNumber field, float value, std::size_t width) const;
  // Columns counted in bytes of Shift-JIS: the text right-aligned (its first
  // bytes cut) or left-aligned (its last bytes cut) in bytes, blank-filled.
  std::wstring RightInBytes(FieldNumber field, const std::wstring& text, long bytes) const;
  std::wstring LeftInBytes(FieldNumber field, const std::wstring& text, long bytes) const;

  // Tells the run that the code has no entry in the table, so that its name
  // (the field) stays empty.
  void NoName(FieldNumber field, const std::wstring& table, const std::wstring& code) const;
  // Tells the run that a text was cut to a width of characters or of bytes.
  void TellCut(FieldNumber field, const std::wstring& text, const std::wstring& kept, long width,
               FieldUnit unit) const;

 private:
  ConversionRun& run_;
  const std::wstring& file_;
  long number_;
};

}  // namespace mobu
