/*
 * Fits the fields of one output line into fixed columns, counted in characters or in Shift-JIS
 * bytes, and tells the run where information was lost. Each aligner first builds the kept text and
 * then decides whether a cut lost anything: blanks on the side that was cut count for nothing.
 * Cuts and missing names can recur on every line, so they go through run_.FoundRepeatable with the
 * file, field and line number. The wrapped line number goes through run_.Found. The finding texts
 * are built inside lambdas handed to the run.
 */
#include "common/output_line.h"

#include "common/byte_cuts.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/codec.h"
#include "platform/number_text.h"

namespace mobu {

std::wstring OutputLine::LineNumber() const {
  if (number_ == 1000) {
    run_.Found([&] {
      return Finding{Severity::kWarning, file_, 1000, 1,
                     kLineNumberWrappedFinding};
    });
  }
  return AlignRight(WholeText(number_), 3);
}

void OutputLine::TellCut(FieldNumber field, const std::wstring& text, const std::wstring& kept,
                         long width, FieldUnit unit) const {
  run_.FoundRepeatable(file_, field, number_, [&] {
    return Finding{Severity::kWarning, file_, number_, field,
                   CutFinding(text, width, unit, kept)};
  });
}

void OutputLine::NoName(FieldNumber field, const std::wstring& table,
                        const std::wstring& code) const {
  // An empty code names nothing: its empty name loses nothing.
  if (!run_.report || TrimBlanks(code).empty()) return;
  // The finding names the code without its end blanks, as the emptiness test saw it.
  run_.FoundRepeatable(file_, field, number_, [&] {
    return Finding{Severity::kWarning, file_, number_, field,
                   NoNameFinding(TrimBlanks(code), table)};
  });
}

std::wstring OutputLine::Right(FieldNumber field, const std::wstring& text, std::size_t width,
                               wchar_t fill) const {
  std::wstring kept = AlignRight(text, width, fill);
  // Leading blanks (the sign place of a number text) lose nothing.
  if (text.size() > width && TrimLeftBlanks(text).size() > width) {
    TellCut(field, text, kept, static_cast<long>(width), FieldUnit::kCharacters);
  }
  return kept;
}

std::wstring OutputLine::TrimmedRight(FieldNumber field, const std::wstring& text,
                                      std::size_t width) const {
  // Trimming first keeps the text rather than its blanks: "AB  " in width 2 gives "AB", where
  // Right alone would keep the last two characters, "  ", and tell a cut.
  return Right(field, TrimRightBlanks(text), width);
}

std::wstring OutputLine::Left(FieldNumber field, const std::wstring& text, std::size_t width) const {
  std::wstring kept = AlignLeft(text, width);
  // Trailing blanks are what a left-aligned cut loses first, so "AB  " in width 2 gives "AB" with
  // no finding.
  if (text.size() > width && TrimRightBlanks(text).size() > width) {
    TellCut(field, text, kept, static_cast<long>(width), FieldUnit::kCharacters);
  }
  return kept;
}

std::wstring OutputLine::TwoDecimals(FieldNumber field, float value, std::size_t width) const {
  return Right(field, TwoDecimalsText(value), width);
}

// The byte length is only worked out when there is a report to tell: the
// cuts themselves need no encoding of ASCII text.
std::wstring OutputLine::RightInBytes(FieldNumber field, const std::wstring& text,
                                      long bytes) const {
  // Prefixing bytes blanks pads a short text before the last bytes are taken. For example, "AB" in
  // 4 bytes becomes "    AB" and keeps "  AB".
  std::wstring kept = RightBytes(std::wstring(static_cast<std::size_t>(bytes), L' ') + text, bytes);
  if (run_.report && Cp932Length(text) > static_cast<std::size_t>(bytes)) {
    TellCut(field, text, kept, bytes, FieldUnit::kBytes);
  }
  return kept;
}

std::wstring OutputLine::LeftInBytes(FieldNumber field, const std::wstring& text,
                                     long bytes) const {
  std::wstring kept = LeftBytes(text + std::wstring(static_cast<std::size_t>(bytes), L' '), bytes);
  // Trailing blanks are left out of the byte count, as in Left, because losing them loses nothing.
  if (run_.report && Cp932Length(TrimRightBlanks(text)) > static_cast<std::size_t>(bytes)) {
    TellCut(field, text, kept, bytes, FieldUnit::kBytes);
  }
  return kept;
}

}  // namespace mobu
