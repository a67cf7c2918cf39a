// The command line of mobu-convert: what it reads, the exit status of what
// it refuses, and the answers a user can type to the folder question.
#include <gtest/gtest.h>

#include "cli/answer.h"
#include "cli/options.h"

namespace mobu {
namespace {

// Takes the arguments by value so each test can pass a braced list of literals; the result holds
// Options when a conversion is to run, or otherwise the exit status to end with.
std::variant<Options, int> Parse(std::vector<std::string> arguments) {
  return ParseOptions(arguments);
}

TEST(OptionsTest, ReadsBothFormsOfTheCommand) {
  // --report may be given more than once; the names are kept in the order given, with the case of
  // their extensions as typed, and the two folders, which follow the options, become source and
  // then destination.
  const auto single = Parse({"--yes", "--dry-run", "--report", "a.json", "--report", "b.HTM",
                             "D:\\GANBAN", "D:\\DATA\\B-1"});
  ASSERT_TRUE(std::holds_alternative<Options>(single));
  const Options& options = std::get<Options>(single);
  EXPECT_TRUE(options.yes);
  EXPECT_TRUE(options.dry_run);
  EXPECT_FALSE(options.batch);
  EXPECT_EQ(options.reports, (std::vector<std::string>{"a.json", "b.HTM"}));
  EXPECT_EQ(options.source, L"D:\\GANBAN");
  EXPECT_EQ(options.destination, L"D:\\DATA\\B-1");

  // The value of --jobs is the next argument; --jobs is accepted only together with --batch, as
  // the usage cases show.
  const auto batch = Parse({"--batch", "--jobs", "3", "D:\\ARCH", "D:\\OUT"});
  ASSERT_TRUE(std::holds_alternative<Options>(batch));
  EXPECT_TRUE(std::get<Options>(batch).batch);
  EXPECT_EQ(std::get<Options>(batch).jobs, 3u);
}

TEST(OptionsTest, HelpAndVersionConvertNothingAndSucceed) {
  EXPECT_EQ(std::get<int>(Parse({"-h"})), kExitCompleted);
  EXPECT_EQ(std::get<int>(Parse({"--version"})), kExitCompleted);
}

TEST(OptionsTest, WrongCommandLinesAreUsageErrors) {
  // Each case has a folder count other than two, an unknown option, a --jobs of zero, not a number
  // or too large to hold, --jobs without --batch, a report name without a known format, or
  // --report with no file after it.
  const std::vector<std::vector<std::string>> cases = {
      {},                                                   // no folder
      {"D:\\GANBAN"},                                       // one folder
      {"D:\\A", "D:\\B", "D:\\C"},                          // three
      {"--frobnicate", "D:\\A", "D:\\B"},                   // unknown option
      {"--frobnicate"},                                     // unknown, folders missing too
      {"--batch", "--jobs", "0", "D:\\A", "D:\\B"},
      {"--batch", "--jobs", "two", "D:\\A", "D:\\B"},
      {"--batch", "--jobs", "99999999999999999999999", "D:\\A", "D:\\B"},
      {"--jobs", "2", "D:\\A", "D:\\B"},                    // --jobs without --batch
      {"--report", "out.txt", "D:\\A", "D:\\B"},            // no report format
      {"--report", "json", "D:\\A", "D:\\B"},
      {"D:\\A", "D:\\B", "--report"},                       // report without its file
  };
  for (const auto& arguments : cases) {
    const auto parsed = Parse(arguments);
    // ASSERT ends the test at the first case that yields Options, so std::get<int> below never
    // meets the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << testing::PrintToString(arguments);
    EXPECT_EQ(std::get<int>(parsed), kExitUsage) << testing::PrintToString(arguments);
  }
}

TEST(AnswerTest, ReadsTheAnswersAUserTypes) {
  // Japanese, ASCII in any case and full-width letters are read, with blanks around them, the
  // ideographic space included, dropped; empty text, a prefix, a repeat or another word gives no
  // answer.
  const std::vector<std::pair<std::wstring, std::optional<Answer>>> cases = {
      {L"はい", Answer::kYes},  {L" y ", Answer::kYes},   {L"YES", Answer::kYes},
      {L"ｙ", Answer::kYes},    {L"いいえ", Answer::kNo}, {L"n", Answer::kNo},
      {L"No\t", Answer::kNo},   {L"\u3000Ｎ", Answer::kNo}, {L"", std::nullopt},
      {L"ye", std::nullopt},    {L"はいはい", std::nullopt}, {L"nope", std::nullopt},
  };
  for (const auto& [typed, answer] : cases) {
    EXPECT_EQ(AnswerOf(typed), answer) << testing::PrintToString(typed);
  }
}

}  // namespace
}  // namespace mobu
