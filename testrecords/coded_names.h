#pragma once
// Records whose numeric codes the target system wants spelled out: the
// three-level codes of N11.TXT (named from l10.txt) and the packed two-digit
// codes of N3.TXT and N13.TXT (named from L4.txt). Also the reading of a
// companion file in step with its main file, which R41.txt shares.
#include <optional>
#include <string>
#include <vector>

#include "common/conversion_run.h"
#include "common/output_line.h"
#include "common/record_reader.h"
#include "platform/text_input.h"
#include "tables/name_table.h"

namespace mobu {

// A name table of the PATDAT folder with records of the given number of
// fields: the first is the key (its numeric reading), the last the name. It
// is read at its first lookup and kept for the rest of the step.
NameTable PatdatNameTable(const ConversionRun& run, const std::wstring& table, int fields);

// The names of the hundreds level, the tens level and the full code of a
// three-level code, concatenated in this order. A level that is 0 or has no
// entry in l10.txt adds nothing; of two entries with one key the later wins.
// The table is read whole for every code, so a record cut short anywhere in
// it stops the run. A level without an entry is told as the name field 4 of
// the line. The form without a table reads l10.txt for this code alone, for
// line 1 of X11.txt.
std::wstring LookupL10Names(const std::wstring& code_text, NameTable& l10, const OutputLine& place);
std::wstring LookupL10Names(ConversionRun& run, const std::wstring& code_text);

// Two code fields of a record, each padded or cut to exactly 6 characters,
// with the names of their codes.
struct NamedCodeFields {
  std::wstring field3;
  std::wstring names3;  // the names of field 3's codes, in piece order
  std::wstring field4;
  std::wstring names4;
};

// Fields 3 and 4 padded or cut to exactly 6 characters, shown on the line as
// its fields 3 and 5 (where a cut is told); the names are left empty.
NamedCodeFields SixCharacterCodeFields(const std::wstring& field3, const std::wstring& field4,
                                       const OutputLine& place);

// Pads or cuts both fields to exactly 6 characters, splits each into three
// 2-character codes and names them from L4.txt (read whole, as l10.txt
// above). The line shows field 3 and its names as fields 3 and 4, field 4
// and its names as fields 5 and 6; a cut and a code without an entry are
// told there. The form without a table is for line 1 of X3.txt.
NamedCodeFields LookupL4Names(const std::wstring& field3, const std::wstring& field4,
                              NameTable& l4, const OutputLine& place);
NamedCodeFields LookupL4Names(ConversionRun& run, const std::wstring& field3,
                              const std::wstring& field4);

// A file whose record k belongs to record k of a main file. An empty file is
// deleted by the presence test and counts as absent, like a missing one.
class CompanionFile {
 public:
  // The companion `name` of the destination folder, whose values go into the
  // lines of `output`.
  CompanionFile(ConversionRun& run, const std::wstring& name, const std::wstring& output);
  // The next record's fields, for the next line of the output. Every field
  // is empty when the file is absent, when its records have run out, and
  // from a record cut short on (that record's missing fields and every later
  // record); the run is told the line from which the values are empty.
  std::vector<std::wstring> NextRecord(int fields);

 private:
  void RanOut(bool cut_short);

  ConversionRun& run_;
  std::wstring name_;
  std::wstring output_;
  long line_ = 0;
  std::optional<TextInput> input_;
};

// The steps of the test-record run: X11.txt from N11.TXT, X3.txt from N3.TXT
// with N3_1.txt, R13.txt from N13.TXT.
void WriteX11(ConversionRun& run);
void WriteX3(ConversionRun& run);
void WriteR13(ConversionRun& run);

}  // namespace mobu
