#pragma once
// Reading a file record by record into the shared record buffer.
#include <string>

namespace mobu {

// Opens a file for the record reader. missing becomes 1 when the file does
// not exist or holds no bytes (an empty file is deleted; a missing one is not
// created), 0 when it is open. A file that exists but cannot be read throws
// FileError: only a missing or empty file counts as missing.
void OpenSourceRecords(const std::wstring& path, int& missing);

// Reads the next record of n fields into RecordFields(1..n) and notes in
// RecordMarks(slot) the byte position (from 1) where it began, or -999 when no
// record is left (only blanks and line ends before the end of the data) or no
// file is open. Fields the data no longer holds become empty text.
void ReadRecordFields(int n, int slot);

// Done with the file the record reader read.
void CloseSourceRecords();

}  // namespace mobu
