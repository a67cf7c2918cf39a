/*
 * Checks the converted N value and the X5 step that writes it. ConvertedNValue gives thirty times
 * the blows over the penetration, cut toward zero, and gives the blows unchanged when the
 * penetration is zero or empty. X5 puts that value after the blows, and copies N5's header files
 * only when they hold data.
 */
#include "testrecords/n_values.h"

#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

TEST(ConvertedNValueTest, ThirtyTimesTheBlowsOverThePenetrationCutToAWholeNumber) {
  struct Case {
    const wchar_t* blows;
    const wchar_t* penetration;
    double value;
  };
  // 5 / 7 gives 21.43, which is cut to 21, and -5 / 7 gives -21; text that is not a number, such
  // as abc, counts as 0.
  const Case cases[] = {
      {L"50", L"10", 150}, {L"50", L"30", 50},
      {L"30", L"0", 30},   {L"5", L"7", 21},
      {L"11", L"11", 30},  {L"500", L"10", 1500},
      {L"3", L"0.1", 900}, {L"7", L"0.7", 300},
      {L"1", L"0.3", 100},  // binary would miss these
      {L"2.5", L"0", 2.5}, {L"2.5", L"", 2.5},
      {L"", L"", 0},       {L"-5", L"7", -21},
      {L"5", L"-7", -21},  {L"50 ", L" 10", 150},
      {L"4", L"31", 3},    {L"0", L"10", 0},
      {L"abc", L"10", 0},  {L"12345678901234567890", L"30", 12345678901234567890.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertedNValue(c.blows, c.penetration), c.value)
        << c.blows << " / " << c.penetration;
  }
}

class X5Test : public test::DestinationFixture {};

TEST_F(X5Test, WritesThreeCharacterColumnsAndTheConvertedValue) {
  // Record 5's value is 1500 but shows as 500 in its three-character column; record 6 keeps 2.5
  // over an empty penetration; 1234 is cut to 234.
  PutDest(L"N5.TXT",
          {L"1,1.50,50,10,1,2,3,4,5,6", L"2,2.50,50,30,,,,,,", L"3,3.50,30,0,3 ,12,1234,a,b,c",
           L"4,4.50,5,7,0,0,0,0,0,0", L"5,5.50,500,10,0,0,0,0,0,0", L"6,6.50,2.5,,0,0,0,0,0,0"});
  WriteX5(*run_);
  EXPECT_EQ(Dest(L"X5.txt"), Lines({L"  1,   1.50, 50,150, 10,  1,  2,  3,  4,  5,  6",
                                    L"  2,   2.50, 50, 50, 30,   ,   ,   ,   ,   ,   ",
                                    L"  3,   3.50, 30, 30,  0,  3, 12,234,  a,  b,  c",
                                    L"  4,   4.50,  5, 21,  7,  0,  0,  0,  0,  0,  0",
                                    L"  5,   5.50,500,500, 10,  0,  0,  0,  0,  0,  0",
                                    L"  6,   6.50,2.5,2.5,   ,  0,  0,  0,  0,  0,  0"}));
}

TEST_F(X5Test, CopiesTheHeaderFilesThatHoldData) {
  PutDest(L"N5.TXT", {L"1,1.00,10,30,0,0,0,0,0,0"});
  PutDestBytes(L"N5.hed", "header\r\n");
  // N5.hd2 is empty, so the older X5.hd2 is left as it was.
  PutDestBytes(L"N5.hd2", "");
  PutDestBytes(L"X5.hd2", "older");
  WriteX5(*run_);
  EXPECT_EQ(Dest(L"X5.hed"), "header\r\n");
  EXPECT_EQ(Dest(L"X5.hd2"), "older");
}

TEST_F(X5Test, WithoutN5NothingIsWrittenOrCopied) {
  // Without N5.TXT the header file is not copied either.
  PutDestBytes(L"N5.hed", "header\r\n");
  WriteX5(*run_);
  EXPECT_FALSE(Dest(L"X5.txt"));
  EXPECT_FALSE(Dest(L"X5.hed"));
}

}  // namespace
}  // namespace mobu
