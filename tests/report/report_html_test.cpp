#include "report/report_html.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace mobu {
namespace {

bool Holds(const std::string& page, const std::wstring& text) {
  return page.find(ToUtf8(text)) != std::string::npos;
}

// The page says above its runs why a batch converted nothing, or that it was
// stopped and which borings it left; a page of plain runs says neither.
TEST(ReportHtmlTest, TellsWhatStoppedOrRefusedTheWorkAsAWhole) {
  RunReport done;
  done.source = L"D:\\A\\B-1\\";
  done.destination = L"D:\\OUT\\B-1\\";
  done.outcome = RunOutcome::kCompleted;

  const std::string stopped =
      ReportHtml({done}, ReportHeading{.interrupted = true, .not_started = {L"D:\\A\\B<2>\\"}});
  EXPECT_TRUE(Holds(stopped, L"中断しました"));
  EXPECT_TRUE(Holds(stopped, L"始める前に中断したボーリング（1 本）"));
  EXPECT_TRUE(Holds(stopped, L"<li>D:\\A\\B&lt;2&gt;\\</li>"));

  const std::string refused = ReportHtml({}, ReportHeading{.refusal = L"変換先のフォルダが変換元のフォルダの中にあります。"});
  EXPECT_TRUE(Holds(refused, L"変換しませんでした"));
  EXPECT_TRUE(Holds(refused, L"変換先のフォルダが変換元のフォルダの中にあります。"));
  EXPECT_FALSE(Holds(refused, L"中断しました"));

  const std::string plain = ReportHtml({done}, ReportHeading{});
  EXPECT_FALSE(Holds(plain, L"中断しました"));
  EXPECT_FALSE(Holds(plain, L"変換しませんでした"));
  EXPECT_FALSE(Holds(plain, L"始める前に"));
}

}  // namespace
}  // namespace mobu
