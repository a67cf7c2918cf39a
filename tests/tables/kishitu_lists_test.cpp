/*
 * Tests FindKishituCode and KishituLists, which look up a soil name in KISHITU.TXT (the main list)
 * and XKISHITU.TXT (the added list) in the PATDAT folder. A name in the main list gives kFound and
 * its code. A name found only in the added list gives kFromAdded, and its record is appended to
 * the main list. Any other name gets a new code, written into both lists, with kNewEntry, and in
 * the cases shown the marker C:\MOBU\PATADD.txt is made whenever the status is not kFound.
 * FindKishituCode reads the files for each lookup, while KishituLists holds them over many lookups
 * and writes them with Save. One test requires both ways to leave the same results and bytes.
 */
#include "tables/kishitu_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "support/soil_code_finder.h"

namespace mobu {
namespace {

constexpr wchar_t kPatdat[] = L"D:\\PATDAT\\";
constexpr wchar_t kMain[] = L"D:\\PATDAT\\KISHITU.TXT";
constexpr wchar_t kAdded[] = L"D:\\PATDAT\\XKISHITU.TXT";
// The marker lies on drive C, so the fixture's file system has drives C and D.
constexpr wchar_t kMarker[] = L"C:\\MOBU\\PATADD.txt";

// The list has blank fields, a name given twice under codes 0300 and 0301, and codes below 1000.
const std::wstring kMainList =
    L"0100,砂,    ,    ,    ,0000\r\n"
    L"0200,シルト,    ,    ,    ,0000\r\n"
    L"0300,砂礫,,,,0000\r\n"
    L"0301,砂礫,,,,0000\r\n";

class KishituListsTest : public ::testing::Test {
 protected:
  KishituListsTest() : fs_(L"CD") {
    fs_.PutFolder(L"C:\\MOBU");
    fs_.PutFolder(L"D:\\PATDAT");
  }
  void PutLists(const std::wstring& main, const std::wstring& added) {
    fs_.PutFile(kMain, EncodeCp932(main));
    fs_.PutFile(kAdded, EncodeCp932(added));
  }
  std::wstring ContentOf(const wchar_t* path) { return DecodeCp932(fs_.Content(path).value()); }

  test::MemoryFileSystem fs_;
};

struct FinderCase {
  const char* what;
  std::wstring main;
  std::wstring added;
  std::wstring name;
  int number;
  KishituStatus status;
  std::wstring code;
  // An empty text means the case expects the list to keep the bytes it was given.
  std::wstring main_after;   // empty: unchanged
  std::wstring added_after;  // empty: unchanged
};

TEST_F(KishituListsTest, FindsOrAddsTheName) {
  // The added list's codes below 4000 run up to 1001, so a new name gets 1002 and is inserted
  // before 4001. With no such code, the new name takes 1000 and goes first, and codes below 1000
  // count as 999. A new record has four blanks in fields 3 to 5 and the number in four digits in
  // field 6. A record copied from the added list reaches the main list with its blank fields
  // empty.
  const FinderCase cases[] = {
      {"exact match in the main list", kMainList, L"", L"シルト", 0, KishituStatus::kFound,
       L"0200", L"", L""},
      {"blanks around the name are not part of it", kMainList, L"", L"  砂 ", 0,
       KishituStatus::kFound, L"0100", L"", L""},
      {"of two equal names the first wins", kMainList, L"", L"砂礫", 0, KishituStatus::kFound,
       L"0300", L"", L""},
      {"a part of the name is no match: a new entry", kMainList, L"", L"砂質シルト", 0,
       KishituStatus::kNewEntry, L"1000", kMainList + L"1000,砂質シルト,    ,    ,    ,0000\r\n",
       L"1000,砂質シルト,    ,    ,    ,0000\r\n"},
      {"exact match in the added list: its fields appended to the main list", kMainList,
       L"1000,礫混り砂,    ,    ,    ,0000\r\n1001,砂質シルト,    ,    ,    ,0000\r\n",
       L"砂質シルト", 0, KishituStatus::kFromAdded, L"1001",
       kMainList + L"1001,砂質シルト,,,,0000\r\n", L""},
      {"inserted before the first code of 4000 or more, numbered after the last below",
       kMainList,
       L"1000,礫混り砂,,,,0000\r\n1001,有機質シルト,,,,0000\r\n4001,手入力の名前,,,,0000\r\n",
       L"火山灰質粘性土と砂の互層", 7, KishituStatus::kNewEntry, L"1002",
       kMainList + L"1002,火山灰質粘性土と砂の互層,    ,    ,    ,0007\r\n",
       L"1000,礫混り砂,,,,0000\r\n1001,有機質シルト,,,,0000\r\n"
       L"1002,火山灰質粘性土と砂の互層,    ,    ,    ,0007\r\n4001,手入力の名前,,,,0000\r\n"},
      {"every code 4000 or more: the new entry comes first with 1000", kMainList,
       L"4001,手入力の名前,,,,0000\r\n4000,別の名前,,,,0000\r\n", L"礫混り砂", 0,
       KishituStatus::kNewEntry, L"1000", kMainList + L"1000,礫混り砂,    ,    ,    ,0000\r\n",
       L"1000,礫混り砂,    ,    ,    ,0000\r\n4001,手入力の名前,,,,0000\r\n"
       L"4000,別の名前,,,,0000\r\n"},
      {"codes below 1000 count as 999; a last line without its line end", kMainList,
       L"0005,古い名前,,,,0000", L"礫混り砂", 0, KishituStatus::kNewEntry, L"1000",
       kMainList + L"1000,礫混り砂,    ,    ,    ,0000\r\n",
       L"0005,古い名前,,,,0000\r\n1000,礫混り砂,    ,    ,    ,0000\r\n"},
      {"a main list without its last line end is not joined to", L"0100,砂,,,,0000",
       L"", L"礫", 0, KishituStatus::kNewEntry, L"1000",
       L"0100,砂,,,,0000\r\n1000,礫,    ,    ,    ,0000\r\n", L"1000,礫,    ,    ,    ,0000\r\n"},
      {"blanks after the main list's last line end are no record to end", L"0100,砂,,,,0000\r\n  ",
       L"", L"礫", 0, KishituStatus::kNewEntry, L"1000",
       L"0100,砂,,,,0000\r\n  1000,礫,    ,    ,    ,0000\r\n",
       L"1000,礫,    ,    ,    ,0000\r\n"},
  };
  for (const auto& c : cases) {
    PutLists(c.main, c.added);
    // The marker is removed so that each case shows whether its own lookup made one.
    if (fs_.Content(kMarker)) fs_.DeleteFile(kMarker);
    KishituCode found = FindKishituCode(fs_, kPatdat, c.name, c.number);
    EXPECT_EQ(found.status, c.status) << c.what;
    EXPECT_EQ(found.code, c.code) << c.what;
    EXPECT_EQ(ContentOf(kMain), c.main_after.empty() ? c.main : c.main_after) << c.what;
    EXPECT_EQ(ContentOf(kAdded), c.added_after.empty() ? c.added : c.added_after) << c.what;
    EXPECT_EQ(fs_.Content(kMarker).has_value(), c.status != KishituStatus::kFound) << c.what;
    // No XKISHITU.TMP may be left behind by a lookup.
    EXPECT_FALSE(fs_.Content(L"D:\\PATDAT\\XKISHITU.TMP")) << c.what;
  }
}

TEST_F(KishituListsTest, ANameTakenFromTheAddedListIsFoundInTheMainListNextTime) {
  PutLists(kMainList, L"1000,礫混り砂,    ,    ,    ,0000\r\n");
  // The first lookup copies the record into the main list, so the second finds it there.
  EXPECT_EQ(FindKishituCode(fs_, kPatdat, L"礫混り砂", 0).status, KishituStatus::kFromAdded);
  KishituCode again = FindKishituCode(fs_, kPatdat, L"礫混り砂", 0);
  EXPECT_EQ(again.status, KishituStatus::kFound);
  EXPECT_EQ(again.code, L"1000");
  EXPECT_EQ(ContentOf(kMain), kMainList + L"1000,礫混り砂,,,,0000\r\n");
}

TEST_F(KishituListsTest, NewNamesInARowGetNextCodes) {
  PutLists(kMainList, L"");
  // The first new name takes 1000, which the added list then holds, so the next new name takes
  // 1001.
  KishituCode first = FindKishituCode(fs_, kPatdat, L"礫混り砂", 0);
  KishituCode second = FindKishituCode(fs_, kPatdat, L"砂質シルト", 0);
  KishituCode again = FindKishituCode(fs_, kPatdat, L"礫混り砂", 0);
  EXPECT_EQ(again.status, KishituStatus::kFound);
  EXPECT_EQ(first.code, L"1000");
  EXPECT_EQ(second.code, L"1001");
  EXPECT_EQ(again.code, L"1000");
}

TEST_F(KishituListsTest, ABlankNameReadsNothingAndHasNoCode) {
  // A blank name reads neither list: neither list exists here, and still nothing fails.
  KishituCode found = FindKishituCode(fs_, kPatdat, L"   ", 0);
  EXPECT_EQ(found.status, KishituStatus::kFound);
  EXPECT_EQ(found.code, L"");
  EXPECT_FALSE(fs_.Content(kMain));
  EXPECT_FALSE(fs_.Content(kMarker));
}

TEST_F(KishituListsTest, AMarkerThatCannotBeMadeIsNoFailure) {
  // This file system has only drive D, so the marker on C cannot be made. The lookup still
  // succeeds, and with both lists empty it gives 1000.
  test::MemoryFileSystem no_program_drive(L"D");
  no_program_drive.PutFile(kMain, "");
  no_program_drive.PutFile(kAdded, "");
  KishituCode found = FindKishituCode(no_program_drive, kPatdat, L"砂", 0);
  EXPECT_EQ(found.status, KishituStatus::kNewEntry);
  EXPECT_EQ(found.code, L"1000");
  EXPECT_EQ(no_program_drive.Content(kMain), EncodeCp932(L"1000,砂,    ,    ,    ,0000\r\n"));
}

TEST_F(KishituListsTest, MissingListsRecordsCutShortAndEndMarksStopTheRun) {
  // The main list is read to its end even after a match: the name matches record 1, but the short
  // second record still fails. A main list that ends with an end mark fails with kAfterEndMark and
  // record 0 once a record has to be appended to it.
  const struct {
    const char* what;
    const wchar_t* name;
    std::optional<std::wstring> main;
    std::optional<std::wstring> added;
    const wchar_t* path;
    FailureReason reason;
    long record;
  } cases[] = {
      {"no main list", L"砂", std::nullopt, L"", kMain, FailureReason::kMissing, 0},
      {"no added list", L"礫", kMainList, std::nullopt, kAdded, FailureReason::kMissing, 0},
      {"main list cut short after an exact match", L"砂", L"0100,砂,,,,0000\r\n0200,シルト,,", L"",
       kMain, FailureReason::kShortRecord, 2},
      {"added list cut short", L"礫", kMainList, L"1000,礫,,,,0000\r\n1001", kAdded,
       FailureReason::kShortRecord, 2},
      // Reading stops at an end-of-file mark: a record added after it would
      // never be found, and the name would be added again by every run.
      {"new name, main list ends with a mark", L"礫", kMainList + L"\x1A", L"", kMain,
       FailureReason::kAfterEndMark, 0},
      {"name of the added list, main list ends with a mark", L"礫", kMainList + L"\x1A",
       L"1000,礫,,,,0000\r\n", kMain, FailureReason::kAfterEndMark, 0},
  };
  for (const auto& c : cases) {
    // Both lists are removed first, so a nullopt list stays absent. After a failure, each list
    // given must keep its bytes.
    for (const wchar_t* path : {kMain, kAdded}) {
      if (fs_.Content(path)) fs_.DeleteFile(path);
    }
    if (c.main) fs_.PutFile(kMain, EncodeCp932(*c.main));
    if (c.added) fs_.PutFile(kAdded, EncodeCp932(*c.added));
    try {
      FindKishituCode(fs_, kPatdat, c.name, 0);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.path) << c.what;
      EXPECT_EQ(error.reason(), c.reason) << c.what;
      EXPECT_EQ(error.record(), c.record) << c.what;
    }
    if (c.main) {
      EXPECT_EQ(fs_.Content(kMain), EncodeCp932(*c.main)) << c.what;
    }
    if (c.added) {
      EXPECT_EQ(fs_.Content(kAdded), EncodeCp932(*c.added)) << c.what;
    }
  }
}

TEST_F(KishituListsTest, ANameBeforeAnEndMarkIsFound) {
  // Records after the end mark are not read, but a name before the mark is still found.
  PutLists(kMainList + L"\x1A" L"1000,礫,,,,0000\r\n", L"");
  KishituCode found = FindKishituCode(fs_, kPatdat, L"シルト", 0);
  EXPECT_EQ(found.status, KishituStatus::kFound);
  EXPECT_EQ(found.code, L"0200");
}

// What a series of lookups gave, up to the first failure, and the files left.
struct LookupTrace {
  // Outcomes in lookup order, the last being the failure if one came, and each file's bytes, with
  // nullopt for a missing file.
  std::vector<std::wstring> results;
  std::optional<std::string> main, added, marker;
};

// Successes and a failure both become text, so they sit in one vector and compare as a whole.
std::wstring Outcome(const KishituCode& found) {
  return std::to_wstring(static_cast<int>(found.status)) + L":" + found.code;
}

std::wstring Outcome(const FileError& error) {
  return error.path() + L" " + error.ReasonText() + L" " + std::to_wstring(error.record());
}

// The lists held in memory over many lookups must give what a reading of
// the files for each lookup gives: the same codes, the same failure at the
// same lookup, and the same bytes in both lists afterwards, also for lists
// that other tools left in odd shapes.
TEST_F(KishituListsTest, ListsHeldInMemoryGiveWhatEachLookupReadingTheFilesGives) {
  const struct {
    const char* what;
    std::string main;
    std::string added;
  } cases[] = {
      {"plain lists", EncodeCp932(kMainList),
       EncodeCp932(L"1000,礫混り砂,    ,    ,    ,0000\r\n4001,盛土,    ,    ,    ,0000\r\n")},
      {"empty lists", "", ""},
      {"main list without its last line end", EncodeCp932(L"0100,砂,,,,0000"),
       EncodeCp932(L"1000,礫混り砂,,,,0000")},
      {"main list ending with an empty line", EncodeCp932(L"0100,砂,,,,0000\r\n\r\n"), ""},
      {"main list ending with blanks", EncodeCp932(L"0100,砂,,,,0000\r\n   "), ""},
      {"main list with a comma after its last field", EncodeCp932(L"0100,砂,,,,0000,\r\n"), ""},
      {"main list ending in CR alone", EncodeCp932(L"0100,砂,,,,0000\r0200,礫,,,,0000\r"), ""},
      {"main list with an end-of-file mark", EncodeCp932(L"0100,砂,,,,0000\r\n") + "\x1A", ""},
      {"main list ending inside a quoted field", EncodeCp932(L"0100,砂,,,,\"0000"), ""},
      {"added list of LF line ends and a code up to 3999",
       EncodeCp932(kMainList),
       EncodeCp932(L"3998,礫混り砂,,,,0000\n3999,シルト混り砂,,,,0000\n4001,盛土,,,,0000\n")},
      {"added list with a record over two lines", EncodeCp932(kMainList),
       EncodeCp932(L"1000,礫混り砂,,\r\n,,0000\r\n1001,粘土,,,,0000\r\n")},
      {"added list with a quoted name", EncodeCp932(kMainList),
       EncodeCp932(L"1000,\"礫混り砂\",,,,0000\r\n4001,盛土,,,,0000\r\n")},
      {"added list whose records do not follow its lines", EncodeCp932(kMainList),
       EncodeCp932(L"1000,礫混り砂,,\r\n4001,盛土\r\n")},
      {"main list hiding what is appended, added list not of one record a line",
       EncodeCp932(L"0100,砂,,,,0000\r\n") + "\x1A", EncodeCp932(L"1000,礫混り砂,,\r\n4001,盛土\r\n")},
      {"added list with an empty line inside", EncodeCp932(kMainList),
       EncodeCp932(L"1000,礫混り砂,,,,0000\r\n\r\n1001,粘土,,,,0000\r\n")},
      {"added list with an end-of-file mark inside", EncodeCp932(kMainList),
       EncodeCp932(L"1000,礫混り砂,,,,0000\r\n") + "\x1A" + EncodeCp932(L"1001,粘土,,,,0000\r\n")},
  };
  // Names come back later in the series, so a name added by an earlier lookup must then be found.
  // Others hold a comma, quotes or only blanks.
  const std::wstring names[] = {L"礫混り砂", L"砂",       L"新しい土", L"礫混り砂",
                                L"新しい土", L"砂,礫",    L"\"粘土\"", L"  ",
                                L"砂,礫",    L"粘土",     L"シルト混り砂", L"第三の土"};

  // finish runs before the files are read, so for held lists the bytes compared are the ones Save
  // wrote. A failure ends the series at that lookup.
  auto trace = [&](const auto& case_, auto&& lookup, auto&& finish) {
    fs_.PutFile(kMain, case_.main);
    fs_.PutFile(kAdded, case_.added);
    if (fs_.Content(kMarker)) fs_.DeleteFile(kMarker);
    LookupTrace result;
    try {
      for (const auto& name : names) {
        result.results.push_back(Outcome(lookup(name)));
      }
    } catch (const FileError& error) {
      result.results.push_back(Outcome(error));
    }
    finish();
    result.main = fs_.Content(kMain);
    result.added = fs_.Content(kAdded);
    result.marker = fs_.Content(kMarker);
    return result;
  };

  for (const auto& c : cases) {
    // Every new name gets the number 7.
    LookupTrace each = trace(
        c, [&](const std::wstring& name) { return FindKishituCode(fs_, kPatdat, name, 7); },
        [] {});
    // The lists are made before trace puts the case's files in place.
    KishituLists lists(fs_, kPatdat);
    LookupTrace held = trace(
        c, [&](const std::wstring& name) { return lists.FindCode(name, 7); }, [&] { lists.Save(); });
    EXPECT_EQ(held.results, each.results) << c.what;
    EXPECT_EQ(held.main, each.main) << c.what;
    EXPECT_EQ(held.added, each.added) << c.what;
    // Only whether the marker exists is compared.
    EXPECT_EQ(held.marker.has_value(), each.marker.has_value()) << c.what;
  }
}

// Until Save, the lists on disk are untouched; Save writes the names added
// in one go.
TEST_F(KishituListsTest, ListsHeldInMemoryAreWrittenBySave) {
  PutLists(kMainList, L"4001,盛土,    ,    ,    ,0000\r\n");
  KishituLists lists(fs_, kPatdat);
  KishituCode first = lists.FindCode(L"礫", 0);
  KishituCode second = lists.FindCode(L"粘土", 3);
  EXPECT_EQ(first.status, KishituStatus::kNewEntry);
  EXPECT_EQ(second.status, KishituStatus::kNewEntry);
  // Until Save, neither list nor the marker changes, although the codes are already handed out.
  EXPECT_EQ(ContentOf(kMain), kMainList);
  EXPECT_FALSE(fs_.Content(kMarker));
  lists.Save();
  // New records go to the end of the main list in lookup order, and into the added list before
  // 4001.
  EXPECT_EQ(first.code + L" " + second.code, L"1000 1001");
  EXPECT_EQ(ContentOf(kMain), kMainList + L"1000,礫,    ,    ,    ,0000\r\n"
                                          L"1001,粘土,    ,    ,    ,0003\r\n");
  EXPECT_EQ(ContentOf(kAdded), L"1000,礫,    ,    ,    ,0000\r\n"
                               L"1001,粘土,    ,    ,    ,0003\r\n"
                               L"4001,盛土,    ,    ,    ,0000\r\n");
  EXPECT_TRUE(fs_.Content(kMarker));
}

}  // namespace
}  // namespace mobu
