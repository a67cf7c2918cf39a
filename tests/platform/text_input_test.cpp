/*
 * Checks TextInput, which reads bytes held in memory as comma-separated fields, whole lines,
 * numbers and typed values, and FileError, whose reason texts are Japanese sentences. Every input
 * is built by In under the one path kPath, so failures can be matched by path, record number and
 * reason. Most tests run a table of byte strings under SCOPED_TRACE and compare what comes out.
 * Ctrl-Z ends the data for every reader, AtEnd overlooks blanks and line ends that are left, and
 * Position counts bytes from 1.
 */
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/file_error.h"

namespace mobu {
namespace {

// Every FileError raised by an input from In carries this path, which the error tests compare
// against.
const wchar_t kPath[] = L"D:\\DATA\\G10.TXT";

// The bytes are moved into the input, so no file system is involved and each test owns its own
// input.
TextInput In(std::string bytes) { return TextInput(kPath, std::move(bytes)); }

// Every field up to the end of the data, quoted ones marked with a leading
// "Q:" so that one list of texts shows both.
std::vector<std::wstring> AllFields(TextInput& input) {
  std::vector<std::wstring> fields;
  // TryReadField returns nothing once the data has ended, so the loop stops there without
  // throwing, where ReadField would fail.
  while (auto field = input.TryReadField()) {
    fields.push_back((field->quoted ? L"Q:" : L"") + field->text);
  }
  return fields;
}

// The table fixes the splitting rules: leading blanks are skipped and trailing ones kept, text
// after a closing quote up to the next separator is dropped, an unclosed quote runs to the end
// across line ends, and Ctrl-Z ends the data even inside quotes.
TEST(FieldReaderTest, SplitsFieldsAsTheSharedReaderDoes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> fields;
  } cases[] = {
      {"plain record", "1,2.5,300\r\n", {L"1", L"2.5", L"300"}},
      {"leading blanks skipped, trailing kept", "  a b  ,  c\r\n", {L"a b  ", L"c"}},
      {"empty fields", ",,\r\n", {L"", L"", L""}},
      {"field at a line end is empty", "a,\r\nb", {L"a", L"", L"b"}},
      {"record across lines", "1,2\r\n3,4\r\n", {L"1", L"2", L"3", L"4"}},
      {"CR, LF and CR LF each end a line", "a\rb\nc\r\nd", {L"a", L"b", L"c", L"d"}},
      {"LF CR is two line ends", "a\n\rb", {L"a", L"", L"b"}},
      {"last line without line end", "a,b", {L"a", L"b"}},
      {"quoted field keeps commas and blanks", "\" x, y \",z\r\n", {L"Q: x, y ", L"z"}},
      {"blanks before a quote skipped", "  \"q\"  ,x", {L"Q:q", L"x"}},
      {"text after the closing quote dropped", "\"ab\"cd,e\n\"f\" g\r\nh",
       {L"Q:ab", L"e", L"Q:f", L"h"}},
      {"quoted field without closing quote runs to the end", "\"abc,def\r\nxyz",
       {L"Q:abc,def\r\nxyz"}},
      {"empty quoted field", "\"\",x", {L"Q:", L"x"}},
      {"quote inside an unquoted field", "a\"b,c", {L"a\"b", L"c"}},
      {"quoted field spanning a line end", "\"a\r\nb\",c", {L"Q:a\r\nb", L"c"}},
      {"blanks before the end make an empty field", "a,   ", {L"a", L""}},
      {"data ends at Ctrl-Z", "a,b\x1A,c\r\n", {L"a", L"b"}},
      {"Ctrl-Z inside a quoted field ends it", "\"ab\x1A" "cd\",e", {L"Q:ab"}},
      {"nothing before Ctrl-Z", "\x1A" "1,2", {}},
      {"empty file", "", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextInput input = In(c.bytes);
    // A comma just before a line end leaves an empty field ("a,\r\nb"), while a line end after a
    // field only ends it ("1,2\r\n3,4\r\n" gives four fields, not five).
    EXPECT_EQ(AllFields(input), c.fields);
  }
}

TEST(FieldReaderTest, DecodesShiftJisFields) {
  // あ, いう, and 表 and ソ, whose second bytes are 0x5C (a backslash in ASCII).
  TextInput input = In("\x82\xA0,\"\x82\xA2\x82\xA4\", \x95\x5C\x83\x5C \r\n");
  // The trailing blank after the last character is kept as in any unquoted field, and the 0x5C
  // second bytes stay inside their characters instead of splitting the field.
  EXPECT_EQ(AllFields(input),
            (std::vector<std::wstring>{L"あ", L"Q:いう", L"表ソ "}));
}

TEST(FieldReaderTest, EmptyLinesAtTheEndMakeNoRecordButAnEmptyLastField) {
  TextInput input = In("1,2.5,300\r\n\r\n");
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ(input.ReadField().text, L"1");
  EXPECT_EQ(input.ReadField().text, L"2.5");
  EXPECT_EQ(input.ReadField().text, L"300");
  // Only a line end is left: the data has ended for the end test, yet a
  // field read inside the record still reads that line end as an empty field.
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(input.ReadField().text, L"");
  // The empty field leaves the data still ended, and TryReadField, unlike ReadField, now returns
  // nothing instead of reading.
  EXPECT_TRUE(input.AtEnd());
  EXPECT_FALSE(input.TryReadField());
}

TEST(FieldReaderTest, ReadingPastTheEndNamesFileAndRecord) {
  TextInput input = In("1,2\r\n3");
  // BeginRecord numbers records from 1; the second call below makes the failing read belong to
  // record 2.
  input.BeginRecord();
  input.ReadField();
  input.ReadField();
  input.BeginRecord();
  input.ReadField();
  try {
    // Only "3" was left and it was read, so this fourth field runs off the data.
    input.ReadField();
    FAIL() << "no failure at the end of the data";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), kPath);
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 2);
    EXPECT_EQ(error.ReasonText(), L"2 件目のデータが足りません。");
    // what() is the path, ": " and the reason text, converted to UTF-8.
    EXPECT_EQ(std::string(error.what()),
              ToUtf8(std::wstring(kPath) + L": 2 件目のデータが足りません。"));
  }
}

TEST(FieldReaderTest, ReadNumberGivesTheNumericReading) {
  TextInput input = In("12, -3.5 ,abc,,\"7x\",1e3,\xFF\r\n");
  std::vector<double> numbers;
  for (int i = 0; i < 7; ++i) numbers.push_back(input.ReadNumber());
  // A field's leading number is read and the rest dropped: "7x" gives 7 and "1e3" gives 1; fields
  // with no leading number, empty ones included, give 0. The eighth read finds no data and throws.
  EXPECT_EQ(numbers, (std::vector<double>{12, -3.5, 0, 0, 7, 1, 0}));
  EXPECT_THROW(input.ReadNumber(), FileError);
}

// A field is a number only when, blanks aside, it is wholly a signed decimal: "1e3" and "1 2" are
// text, a quoted field is always text, and blanks alone are empty. Unused parts stay 0 and empty.
TEST(FieldReaderTest, ReadAnyTellsEmptyNumberAndText) {
  using Kind = AnyValue::Kind;
  struct Case {
    const char* bytes;
    Kind kind;
    double number;
    std::wstring text;
  } cases[] = {
      {" 5 \r\n", Kind::kNumber, 5, L""},
      {"-.5", Kind::kNumber, -0.5, L""},
      {"+12.25,x", Kind::kNumber, 12.25, L""},
      {",x", Kind::kEmpty, 0, L""},
      {"   \r\n", Kind::kEmpty, 0, L""},
      {"\r\n", Kind::kEmpty, 0, L""},
      {"\"12\"", Kind::kText, 0, L"12"},
      {"\"\"", Kind::kText, 0, L""},
      {"abc", Kind::kText, 0, L"abc"},
      {"1 2", Kind::kText, 0, L"1 2"},
      {"1e3", Kind::kText, 0, L"1e3"},
      {"\x82\x4F", Kind::kText, 0, L"０"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TextInput input = In(c.bytes);
    AnyValue value = input.ReadAny();
    EXPECT_EQ(value.kind, c.kind);
    EXPECT_EQ(value.number, c.number);
    EXPECT_EQ(value.text, c.text);
  }
}

TEST(FieldReaderTest, PositionCountsBytesFromOne) {
  TextInput input = In("ab,\x82\xA0\r\nef\x1A" "zz");
  // The twelve bytes are a, b, comma, two for one character, CR, LF, e, f, Ctrl-Z and two z.
  EXPECT_EQ(input.Length(), 12);  // the bytes after the Ctrl-Z count too
  EXPECT_EQ(input.Position(), 1);
  input.ReadField();
  EXPECT_EQ(input.Position(), 4);
  input.ReadField();
  // The field took bytes 4 and 5 and its CR LF, bytes 6 and 7, so the next read starts at byte 8.
  EXPECT_EQ(input.Position(), 8);
  input.ReadField();
  EXPECT_EQ(input.Position(), 10);  // at the Ctrl-Z
}

TEST(LineReaderTest, ReadsLinesWithEachLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"CR LF, CR, LF, none", "abc\r\ndef\rghi\njkl", {L"abc", L"def", L"ghi", L"jkl"}},
      {"characters as they are", "  a,\"b\" , c  \r\n", {L"  a,\"b\" , c  "}},
      {"empty lines", "\r\n\n\r", {L"", L"", L""}},
      {"LF CR is two line ends", "a\n\rb", {L"a", L"", L"b"}},
      {"Ctrl-Z ends the data", "ab\x1A" "cd\r\n", {L"ab"}},
      {"Shift-JIS", "\x82\xA0\x95\x5C\r\n", {L"あ表"}},
      {"empty file", "", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextInput input = In(c.bytes);
    std::vector<std::wstring> lines;
    // Exactly as many lines as expected are read, so the throwing call below is the first one past
    // the data.
    for (std::size_t i = 0; i < c.lines.size(); ++i) lines.push_back(input.ReadLine());
    EXPECT_EQ(lines, c.lines);
    // ...and not one line more.
    EXPECT_THROW(input.ReadLine(), FileError);
  }
}

TEST(LineReaderTest, FailsAtTheEndOfTheData) {
  TextInput input = In("only\r\n");
  input.BeginRecord();
  EXPECT_EQ(input.ReadLine(), L"only");
  // Seven is just past the six bytes "only\r\n": ReadLine consumes the line end with the line.
  EXPECT_EQ(input.Position(), 7);
  try {
    input.ReadLine();
    FAIL() << "no failure at the end of the data";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kShortRecord);
    EXPECT_EQ(error.record(), 1);
  }
}

// A tab is not a blank, anything after a Ctrl-Z counts as ended, and a lone quote or a single
// character is still data.
TEST(AtEndTest, OnlyBlanksAndLineEndsLeft) {
  struct Case {
    std::string bytes;
    bool at_end;
  } cases[] = {
      {"", true},          {"   ", true},        {"\r\n \r\n", true},
      {"\n\n\r", true},    {"\x1A" "abc", true}, {"  \r\n\x1A" "x", true},
      {" a", false},       {"\r\n,", false},     {"\t", false},
      {"\"", false},       {"\x82\xA0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(In(c.bytes).AtEnd(), c.at_end);
  }
}

TEST(AtEndTest, FollowsTheReadPosition) {
  TextInput input = In("a,b \r\n  \r\n");
  input.ReadField();
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ(input.ReadField().text, L"b ");
  // "b " keeps its trailing blank, and only line ends and blanks follow, so the data counts as
  // ended once it is read.
  EXPECT_TRUE(input.AtEnd());
}

TEST(FileErrorTest, ReasonTexts) {
  struct Case {
    FailureReason reason;
    long record;
    std::wstring text;
  } cases[] = {
      {FailureReason::kMissing, 0, L"ファイルがありません。"},
      {FailureReason::kCannotRead, 0, L"ファイルを読み込めません。"},
      {FailureReason::kCannotWrite, 0, L"ファイルに書き込めません。"},
      {FailureReason::kShortRecord, 12, L"12 件目のデータが足りません。"},
      {FailureReason::kNotNumeric, 3, L"3 件目のデータが数値ではありません。"},
      {FailureReason::kCannotMakeFolder, 0, L"フォルダを作成できません。"},
      {FailureReason::kTableLocked, 0,
       L"ほかの変換が使用中です。しばらくしてからやり直してください。"},
      {FailureReason::kAfterEndMark, 0, L"終わりの印（Ctrl-Z）の後には書き足せません。"},
      // Without a record number the reason still reads as a sentence.
      {FailureReason::kShortRecord, 0, L"データが足りません。"},
  };
  for (const Case& c : cases) {
    FileError error(L"D:\\X\\あ.TXT", c.reason, c.record);
    EXPECT_EQ(error.ReasonText(), c.text);
    // The path's non-ASCII character reaches what() as its UTF-8 bytes, the same conversion as the
    // reason text.
    EXPECT_EQ(std::string(error.what()), "D:\\X\\\xE3\x81\x82.TXT: " + ToUtf8(c.text));
  }
}

}  // namespace
}  // namespace mobu
