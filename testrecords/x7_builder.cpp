#include "testrecords/x7_builder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/folder_setting.h"
#include "common/shared_state.h"
#include "common/strings.h"
#include "common/two_decimals.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

constexpr std::size_t kClassColumns = 10;

struct ClassEntry {
  long long code;
  std::wstring name;
};

// An interval record as the table uses it: the fields it copies, and its
// class code read once.
struct IntervalRecord {
  std::wstring field2;
  long long code = 0;   // field 3
  std::wstring top;     // field 4
  std::wstring bottom;  // field 5
  std::wstring field6;
  std::wstring field7;
};

// A field read into a 16-bit code.
long long Code(const std::wstring& text) { return RoundHalfEven(NumericValue(text)); }

std::vector<ClassEntry> ReadKnownClasses(const std::wstring& path) {
  TextInput input = TextInput::Open(path);
  std::vector<ClassEntry> classes;
  while (!input.AtEnd()) {
    input.BeginRecord();
    long long code = RoundHalfEven(input.ReadNumber());
    std::wstring name = input.ReadField().text;
    input.ReadField();
    classes.push_back({code, std::move(name)});
  }
  return classes;
}

std::vector<IntervalRecord> ReadIntervals(const std::wstring& path) {
  TextInput input = TextInput::Open(path);
  std::vector<IntervalRecord> records;
  while (!input.AtEnd()) {
    input.BeginRecord();
    IntervalRecord record;
    input.ReadField();
    input.ReadFieldInto(record.field2);
    record.code = Code(input.ReadField().text);
    input.ReadFieldInto(record.top);
    input.ReadFieldInto(record.bottom);
    input.ReadFieldInto(record.field6);
    input.ReadFieldInto(record.field7);
    records.push_back(std::move(record));
  }
  return records;
}

const ClassEntry* FindClass(const std::vector<ClassEntry>& classes, long long code) {
  for (const auto& entry : classes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// The known classes that occur, first found first, at most 10, then by code.
std::vector<ClassEntry> ColumnClasses(const std::vector<ClassEntry>& known,
                                      const std::vector<IntervalRecord>& records) {
  std::vector<ClassEntry> columns;
  for (const auto& record : records) {
    const ClassEntry* entry = FindClass(known, record.code);
    if (entry && columns.size() < kClassColumns && !FindClass(columns, entry->code)) {
      columns.push_back(*entry);
    }
  }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const ClassEntry& a, const ClassEntry& b) { return a.code < b.code; });
  return columns;
}

float Single(const std::wstring& text) { return static_cast<float>(NumericValue(text)); }

std::wstring TwoDecimals(float value) {
  std::wstring text;
  FormatTwoDecimals(7, value, text);
  return text;
}

// The 68 fields of a table line, joined by commas into line (which is reused
// from line to line): fields 1 to 8, then for each of the 10 columns a pair
// of fields for its code (9 to 28), its name (29 to 48) and the record's
// fields 6 and 7 (49 to 68), all empty but those of the record's class.
void TableLine(const std::vector<ClassEntry>& columns, const IntervalRecord& record, long number,
               std::wstring& line) {
  std::size_t match = kClassColumns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].code == record.code) {
      match = c;
      break;
    }
  }
  const std::wstring none;
  float bottom = Single(record.bottom);
  line.clear();
  line += LineNumberField(number);
  AddField(line, record.field2);
  AddField(line, L"  ");
  AddField(line, none);
  AddField(line, TwoDecimals(Single(record.top)));
  AddField(line, TwoDecimals(bottom));
  AddField(line, L"   ");
  AddField(line, bottom == 0 ? L"   " : ThicknessText(record.top, record.bottom));
  std::wstring code = match < kClassColumns ? AlignRight(WholeText(record.code), 2) : none;
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? code : none);
    AddField(line, c == match ? code : none);
  }
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? columns[c].name : none);
    AddField(line, c == match ? columns[c].name : none);
  }
  for (std::size_t c = 0; c < kClassColumns; ++c) {
    AddField(line, c == match ? record.field6 : none);
    AddField(line, c == match ? record.field7 : none);
  }
}

// A decimal number as the numeric reading finds it at the start of a text,
// kept as its digits: no binary rounding.
struct Decimal {
  bool negative = false;
  std::string whole;     // digits before the point
  std::string fraction;  // digits after it
};

Decimal LeadingDecimal(const std::wstring& text) {
  Decimal number;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == L' ') ++pos;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
    number.negative = text[pos] == L'-';
    ++pos;
  }
  bool point = false;
  for (; pos < text.size(); ++pos) {
    wchar_t ch = text[pos];
    if (ch == L'.' && !point) {
      point = true;
    } else if (ch >= L'0' && ch <= L'9') {
      (point ? number.fraction : number.whole) += static_cast<char>(ch);
    } else {
      break;
    }
  }
  return number;
}

// The digits of the number scaled by 10^decimals, padded to width digits.
std::string ScaledDigits(const Decimal& number, std::size_t width, std::size_t decimals) {
  std::string digits = number.whole + number.fraction + std::string(decimals - number.fraction.size(), '0');
  return std::string(width - digits.size(), '0') + digits;
}

// a + b and a - b (a >= b) on digit strings of one length.
std::string AddDigits(const std::string& a, const std::string& b) {
  std::string sum(a.size() + 1, '0');
  int carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int digit = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  return sum;
}

std::string SubtractDigits(const std::string& a, const std::string& b) {
  std::string difference(a.size(), '0');
  int borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int digit = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    difference[i] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return difference;
}

}  // namespace

std::wstring ThicknessText(const std::wstring& top, const std::wstring& bottom) {
  Decimal t = LeadingDecimal(top);
  Decimal b = LeadingDecimal(bottom);
  std::size_t decimals = std::max<std::size_t>({t.fraction.size(), b.fraction.size(), 2});
  std::size_t width = std::max(t.whole.size(), b.whole.size()) + decimals;
  std::string bd = ScaledDigits(b, width, decimals);
  std::string td = ScaledDigits(t, width, decimals);
  // bottom + (-top)
  bool minus_top_negative = !t.negative;
  std::string magnitude;
  bool negative;
  if (b.negative == minus_top_negative) {
    magnitude = AddDigits(bd, td);
    negative = b.negative;
  } else if (bd >= td) {
    magnitude = SubtractDigits(bd, td);
    negative = b.negative;
  } else {
    magnitude = SubtractDigits(td, bd);
    negative = minus_top_negative;
  }
  // Times 100: drop the decimals beyond the second, toward zero.
  magnitude.resize(magnitude.size() - (decimals - 2));
  std::size_t first = magnitude.find_first_not_of('0');
  if (first == std::string::npos) return L"0";
  std::wstring text(magnitude.begin() + static_cast<std::ptrdiff_t>(first), magnitude.end());
  return negative ? L"-" + text : text;
}

void BuildX7() {
  auto& shared = Shared();
  const std::wstring path = DestinationFile(L"N7.txt");
  if (Fs().OpenCreatingLength(path) < 1) {
    Fs().DeleteFile(path);
    return;
  }
  shared.patdat_ini_folder = ReadFolderSetting(L"Patdat.ini");
  if (shared.patdat_ini_folder.empty()) return;

  std::vector<ClassEntry> known = ReadKnownClasses(shared.patdat_ini_folder + L"L8.txt");
  std::vector<IntervalRecord> records = ReadIntervals(path);
  std::vector<ClassEntry> columns = ColumnClasses(known, records);

  TextOutput output = TextOutput::Create(DestinationFile(L"X7.txt"));
  std::wstring line;
  long number = 0;
  for (const auto& record : records) {
    TableLine(columns, record, ++number, line);
    output.WriteLine(line);
  }
  output.Close();
}

}  // namespace mobu
