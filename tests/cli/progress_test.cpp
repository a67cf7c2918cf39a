// The progress of a batch on the console: after the borings, each boring
// that did not complete is told again with what stopped it, on one line and
// in the borings' order, just above the summary.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace mobu {
namespace {

RunReport Ended(RunOutcome outcome, std::vector<std::wstring> messages) {
  RunReport report;
  report.outcome = outcome;
  report.messages = std::move(messages);
  return report;
}

// What the progress wrote, cut into lines (a line redrawn in place is one).
std::vector<std::wstring> Lines(const std::wstring& written) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = written.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
    lines.push_back(written.substr(start, end - start));
  }
  return lines;
}

TEST(ConsoleProgressTest, TellsWhatStoppedEachBoringNotCompletedAboveTheSummary) {
  const std::vector<Boring> borings = {{L"D:\\A\\B-1", L"D:\\O\\B-1", L""},
                                       {L"D:\\A\\B-2", L"D:\\O\\B-2", L""},
                                       {L"D:\\A\\B-3", L"D:\\O\\B-3", L""},
                                       {L"D:\\A\\B-4", L"D:\\O\\B-4", L""}};
  const std::vector<RunReport> reports = {
      Ended(RunOutcome::kCompleted, {L"ﾌｫﾙﾀﾞがありません。新規作成しますか？"}),
      Ended(RunOutcome::kFailed, {L"ﾌｫﾙﾀﾞがありません。新規作成しますか？",
                                  L"変換中にエラーが発生しました。\nD:\\O\\B-2\\G10.TXT\n3 件目のデータが足りません。"}),
      Ended(RunOutcome::kRefused, {L"ほかの変換がこのフォルダに書き込んでいます。"}),
      Ended(RunOutcome::kFailed, {L"変換中にエラーが発生しました。\nD:\\O\\B-4\\\nメモリが足りません。"}),
  };
  const std::vector<std::wstring> reasons = {
      L"失敗  D:\\A\\B-2：変換中にエラーが発生しました。 D:\\O\\B-2\\G10.TXT 3 件目のデータが足りません。",
      L"中止  D:\\A\\B-3：ほかの変換がこのフォルダに書き込んでいます。",
      L"失敗  D:\\A\\B-4：変換中にエラーが発生しました。 D:\\O\\B-4\\ メモリが足りません。",
  };
  struct Case {
    const char* what;
    bool terminal, dry_run;
    std::wstring prefix;  // of each reason
  };
  for (const Case& c : {Case{"lines", false, false, L""}, Case{"terminal", true, false, L""},
                        Case{"dry", false, true, L"試行："}}) {
    std::wstring written;
    ConsoleProgress progress(borings.size(), c.terminal, c.dry_run,
                             [&](std::wstring_view text) { written += text; });
    // The borings end in another order than they began, as on threads.
    for (std::size_t i : {3u, 1u, 0u, 2u}) {
      progress.Started(i, borings[i]);
      progress.Finished(i, borings[i], reports[i]);
    }
    progress.Summarise({});
    const std::vector<std::wstring> lines = Lines(written);
    ASSERT_GE(lines.size(), reasons.size() + 1) << c.what;
    const std::size_t first = lines.size() - reasons.size() - 1;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      EXPECT_EQ(lines[first + i], c.prefix + reasons[i]) << c.what << " " << ToUtf8(lines[first + i]);
    }
    EXPECT_NE(lines.back().find(L"完了 1、失敗 2、中止 1"), std::wstring::npos) << c.what;
  }
}

TEST(ConsoleProgressTest, ABatchThatCompletedEveryBoringTellsOnlyItsSummary) {
  const Boring boring{L"D:\\A\\B-1", L"D:\\O\\B-1", L""};
  std::wstring written;
  ConsoleProgress progress(1, false, false, [&](std::wstring_view text) { written += text; });
  progress.Started(0, boring);
  progress.Finished(0, boring, Ended(RunOutcome::kCompleted, {}));
  progress.Summarise({});
  const std::vector<std::wstring> lines = Lines(written);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"[1/1] 完了  D:\\A\\B-1 → D:\\O\\B-1");
  EXPECT_EQ(lines[1].rfind(L"完了 1、失敗 0、中止 0", 0), 0u);
}

// The files passed by as no borings are counted in the summary, apart from
// the borings; a batch that passed none by does not speak of them.
TEST(ConsoleProgressTest, TheSummaryCountsTheFilesPassedBy) {
  const Boring boring{L"D:\\DISC\\BORING\\DATA\\BED0001.XML", L"D:\\O\\BORING\\DATA\\BED0001", L"", true};
  for (std::size_t passed_by : {0u, 3u}) {
    std::wstring written;
    ConsoleProgress progress(1, false, false, [&](std::wstring_view text) { written += text; });
    progress.Started(0, boring);
    progress.Finished(0, boring, Ended(RunOutcome::kCompleted, {}));
    progress.Summarise({}, passed_by);
    const std::wstring summary = Lines(written).back();
    const std::size_t counted = summary.find(L"（全 1 本、");
    const std::size_t told = summary.find(L"）。ボーリングでない XML の見送り 3、共有の表に追加した名前 0、指摘 0。");
    EXPECT_EQ(summary.rfind(L"完了 1、失敗 0、中止 0（全 1 本、", 0), 0u) << ToUtf8(summary);
    EXPECT_NE(counted, std::wstring::npos);
    if (passed_by > 0) {
      EXPECT_NE(told, std::wstring::npos) << ToUtf8(summary);
    } else {
      EXPECT_EQ(summary.find(L"見送り"), std::wstring::npos) << ToUtf8(summary);
    }
  }
}

}  // namespace
}  // namespace mobu
