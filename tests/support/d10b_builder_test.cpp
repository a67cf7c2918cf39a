#include "support/d10b_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "test_run.h"

namespace mobu {
namespace {

// Every file these tests touch lies in this folder, which the fixture's TestRun takes as its
// second folder.
constexpr wchar_t kOut[] = L"D:\\OUT\\";
using Fields = std::vector<std::string>;

// Sources are written as CP932 bytes, so the non-ASCII texts in the cases are encoded the way the
// builder reads them.
std::string Sjis(const std::wstring& text) { return EncodeCp932(text); }

// A D10A.TXT record of 20 fields with the given field 1 and depth; the other
// fields name their place ("9b" is field 9 of record b).
Fields LayerFields(const std::string& record, const std::string& depth) {
  // Field 2 is the depth that is compared with the G10 limit.
  Fields fields{record, depth};
  for (int k = 3; k <= 20; ++k) fields.push_back(std::to_string(k) + record);
  return fields;
}

std::string Joined(const Fields& fields, const std::string& separator) {
  std::string text;
  for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? separator : "") + fields[k];
  return text;
}

std::string RecordLine(const Fields& fields) { return Joined(fields, ",") + "\r\n"; }

// A record as D10B.TXT holds it: one line per field, 20 lines.
std::string D10BRecord(Fields fields) {
  // Padding to 20 lets a shorter list stand for a record whose remaining fields are empty: 11
  // fields give 9 empty lines after them.
  fields.resize(20);
  return Joined(fields, "\r\n") + "\r\n";
}

// A G10.TXT record spread out: its fields in lines 1, 2, 11 and 14.
std::string SpreadG10(const Fields& g10) {
  Fields fields(20);
  fields[0] = g10[0];
  fields[1] = g10[1];
  fields[10] = g10[2];
  fields[13] = g10[3];
  return D10BRecord(fields);
}

class D10BBuilderTest : public ::testing::Test {
 protected:
  // PutFolder makes the output folder so that the builder has somewhere to write D10B.TXT.
  D10BBuilderTest() : fs_(L"D"), run_(fs_, L"D:\\PATDAT\\", kOut) { fs_.PutFolder(kOut); }
  void Put(const wchar_t* name, const std::optional<std::string>& bytes) {
    std::wstring path = std::wstring(kOut) + name;
    // Deleting first means that a case whose bytes are nullopt starts with no file, whatever the
    // previous case left.
    if (fs_.Content(path)) fs_.DeleteFile(path);
    if (bytes) fs_.PutFile(path, *bytes);
  }
  std::optional<std::string> Content(const wchar_t* name) {
    return fs_.Content(std::wstring(kOut) + name);
  }

  test::MemoryFileSystem fs_;
  test::TestRun run_;
};

TEST_F(D10BBuilderTest, LayerRecordsUpToTheFirstG10DepthThenEveryG10Record) {
  const Fields a = LayerFields("a", "1.20"), b = LayerFields("b", "3.45"),
               c = LayerFields("c", "10.00"), d = LayerFields("d", "2.00"),
               e = LayerFields("e", "5.00");
  // Only g1's depth, 10.00, sets the limit. Records a (1.20) and b (3.45) are kept. Record c
  // (10.00) reaches the limit and is cut, and so is d (2.00), although it is shallower, because
  // copying ends at the first record that reaches the limit. An empty or non-numeric limit reads
  // as 0, so even a at 1.20 is cut.
  const Fields g1{"1", "10.00", "900", "500"}, g2{"2", "4.00", "300", ""};
  const struct {
    const char* what;
    std::optional<std::string> d10a;
    std::optional<std::string> g10;
    std::string d10b;
  } cases[] = {
      {"no G10.TXT: every layer record", RecordLine(a) + RecordLine(c), std::nullopt,
       D10BRecord(a) + D10BRecord(c)},
      {"no D10A.TXT: the G10.TXT records", std::nullopt, RecordLine(g1),
       SpreadG10(g1)},
      {"neither: an empty file", std::nullopt, std::nullopt, ""},
      {"both empty", "", "", ""},
      {"the record reaching the limit and every later one are cut",
       RecordLine(a) + RecordLine(b) + RecordLine(c) + RecordLine(d), RecordLine(g1),
       D10BRecord(a) + D10BRecord(b) + SpreadG10(g1)},
      {"the limit comes from the first G10 record only; all are appended",
       RecordLine(a) + RecordLine(e), RecordLine(g1) + RecordLine(g2),
       D10BRecord(a) + D10BRecord(e) + SpreadG10(g1) + SpreadG10(g2)},
      {"an empty limit reads as 0", RecordLine(a), "1,,900,500\r\n", SpreadG10({"1", "", "900", "500"})},
      {"a limit that is no number reads as 0", RecordLine(a), Sjis(L"1,深い,900,500\r\n"),
       SpreadG10({"1", Sjis(L"深い"), "900", "500"})},
      {"a G10.TXT of line ends only is absent", RecordLine(a), "\r\n  \r\n", D10BRecord(a)},
      {"records over several lines, quotes and leading blanks dropped",
       "1, \"1.20\",\r\n,,,,,  2,10,600" + std::string(9, ',') + "\r\n",
       Sjis(L"1,\"2.00\" x,\"砂\",\r\n"),
       D10BRecord({"1", "1.20", "", "", "", "", "", "", "2", "10", "600"}) +
           SpreadG10({"1", "2.00", Sjis(L"砂"), ""})},
  };
  // The cases share one fixture, and each build is expected to write D10B.TXT afresh: the
  // "neither" case expects an empty file after an earlier case wrote records.
  for (const auto& c : cases) {
    Put(L"D10A.TXT", c.d10a);
    Put(L"G10.TXT", c.g10);
    BuildD10B(*run_);
    EXPECT_EQ(Content(L"D10B.TXT"), c.d10b) << c.what;
    // The presence tests leave an empty file for a missing source.
    EXPECT_EQ(Content(L"D10A.TXT"), c.d10a.value_or("")) << c.what;
    EXPECT_EQ(Content(L"G10.TXT"), c.g10.value_or("")) << c.what;
  }
}

TEST_F(D10BBuilderTest, ARecordCutShortStopsTheBuild) {
  // Record numbers count from 1. "2,2.00" followed by 17 more commas makes 19 fields, so the
  // second record of D10A.TXT is the short one. A G10 record of 3 fields fails at its own place in
  // G10.TXT.
  const struct {
    const char* what;
    std::string d10a;
    std::string g10;
    const wchar_t* file;
    long record;
  } cases[] = {
      {"a layer record of 19 fields", RecordLine(LayerFields("a", "1.00")) + "2,2.00" + std::string(17, ',') + "\r\n",
       "", L"D10A.TXT", 2},
      {"a first G10 record of 3 fields", "", "1,10.00,900\r\n", L"G10.TXT", 1},
      {"a later G10 record of 3 fields", "", "1,10.00,900,500\r\n2,11.00,300\r\n", L"G10.TXT", 2},
  };
  for (const auto& c : cases) {
    Put(L"D10A.TXT", c.d10a);
    Put(L"G10.TXT", c.g10);
    try {
      BuildD10B(*run_);
      // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases.
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), std::wstring(kOut) + c.file) << c.what;
      EXPECT_EQ(error.reason(), FailureReason::kShortRecord) << c.what;
      EXPECT_EQ(error.record(), c.record) << c.what;
    }
  }
}

}  // namespace
}  // namespace mobu
