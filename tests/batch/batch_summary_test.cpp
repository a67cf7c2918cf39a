#include "batch/batch_summary.h"

#include <gtest/gtest.h>

namespace mobu {
namespace {

RunReport Completed(std::vector<AddedRecord> added) {
  RunReport run;
  run.outcome = RunOutcome::kCompleted;
  run.added = std::move(added);
  return run;
}

// The summary counts names, not the records that added them: a new soil
// name goes to both XKISHITU.TXT and KISHITU.TXT (one list of names), a
// name found only in XKISHITU.TXT to KISHITU.TXT alone, and a name one
// boring added is not counted again for another. The same text in two title
// tables, or in a title table and the soil lists, is two names.
TEST(BatchSummary, CountsEachNameAddedOnce) {
  BatchCounts counts;
  counts.Count(Completed({{L"XKISHITU.TXT", L"1000", L"砂礫"},
                          {L"KISHITU.TXT", L"1000", L"砂礫"},
                          {L"XKISHITU.TXT", L"1001", L"粘土"},
                          {L"KISHITU.TXT", L"1001", L"粘土"}}));
  counts.Count(Completed({{L"KISHITU.TXT", L"1000", L"砂礫"},
                          {L"L1.txt", L"61", L"砂礫"},
                          {L"L2.txt", L"5", L"砂礫"}}));
  // 砂礫 and 粘土 of the soil lists, 砂礫 of L1.txt and of L2.txt.
  const std::wstring summary = SummaryText(counts, 2, std::chrono::seconds(7));
  EXPECT_NE(summary.find(L"（全 2 本、0:07）。共有の表に追加した名前 4、指摘 0。"), std::wstring::npos)
      << summary;
  EXPECT_NE(SummaryText(counts, 2, std::chrono::seconds(7), true).find(L"共有の表に追加される名前 4、"),
            std::wstring::npos);
}

}  // namespace
}  // namespace mobu
