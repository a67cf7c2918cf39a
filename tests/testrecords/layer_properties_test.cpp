/*
 * Checks the layer property lookups and the step that turns each G30 to G35 file present into the
 * matching R30 to R35 file. Each order number takes its names from its own PATDAT table among L19,
 * L13, L16, L17, L14 and L15, and a step whose table is missing fails once it has a record to
 * name.
 */
#include "testrecords/layer_properties.h"

#include <gtest/gtest.h>

#include "testrecords/destination_fixture.h"

namespace mobu {
namespace {

using test::Lines;

class LayerPropertiesTest : public test::DestinationFixture {
 protected:
  LayerPropertiesTest() {
    PutTable(L"L19.txt", {L"1,盛土", L"0,なし"});
    PutTable(L"L13.txt", {L"1,暗灰", L"2,褐"});
    PutTable(L"L14.txt", {L"1,乾燥"});
    PutTable(L"L15.txt", {L"1,均一"});
    // L16 has key 1 twice and the later 非常に硬い wins; L17 records hold their name in the third
    // field.
    PutTable(L"L16.txt", {L"1,硬い", L"12,軟らかい", L"1,非常に硬い"});
    PutTable(L"L17.txt", {L"1,99,緩い", L"2,,密な"});
  }
};

TEST_F(LayerPropertiesTest, EachOrderNumberHasItsTable) {
  const wchar_t* names[] = {L"盛土", L"暗灰", L"非常に硬い", L"緩い", L"乾燥", L"均一"};
  for (int order = 1; order <= 6; ++order) {
    NamedCodeFields found = LookupLayerNames(*run_, L"1", L"0", order);
    EXPECT_EQ(found.names3, names[order - 1]) << order;
    EXPECT_EQ(found.names4, L"") << order;  // a code of 0 matches no key, not even 0
    EXPECT_EQ(found.field3, L"1     ");
  }
}

TEST_F(LayerPropertiesTest, OnlyThePresentFilesAreConverted) {
  PutDest(L"G34.TXT", {L"1,1.00,1,12", L"2,2.50,  5,", L"3,3.00,123,1.5"});
  WriteLayerPropertyRecords(*run_);
  // Codes are right-aligned in two characters, keeping the last two, so 123 shows as 23 and 1.5 as
  // .5, and neither names anything.
  EXPECT_EQ(Dest(L"R34.txt"), Lines({L"  1,   1.00, 1,非常に硬い,12,軟らかい",
                                     L"  2,   2.50, 5,,  ,", L"  3,   3.00,23,,.5,"}));
  for (const wchar_t* name : {L"R30.txt", L"R31.txt", L"R32.txt", L"R33.txt", L"R35.txt"}) {
    EXPECT_FALSE(Dest(name)) << name;
  }
}

TEST_F(LayerPropertiesTest, EveryFileNumbersItsLinesFromOne) {
  PutDest(L"G35.TXT", {L"1,1.00,2,1"});
  // Each file numbers its lines from one, and an empty code gives a two-blank field and an empty
  // name.
  PutDest(L"G30.TXT", {L"1,0.50,1,", L"2,0.80,,1"});
  WriteLayerPropertyRecords(*run_);
  EXPECT_EQ(Dest(L"R30.txt"), Lines({L"  1,   0.50, 1,盛土,  ,", L"  2,   0.80,  ,, 1,盛土"}));
  EXPECT_EQ(Dest(L"R35.txt"), Lines({L"  1,   1.00, 2,密な, 1,緩い"}));
}

TEST_F(LayerPropertiesTest, AMissingTableStopsTheStepThatNeedsIt) {
  PutDest(L"G33.TXT", {L"1,1.00,1,1"});
  // With L15.txt gone, the G33 record cannot be named and the step throws kMissing.
  fs_.DeleteFile(test::kPatdat + std::wstring(L"L15.txt"));
  try {
    WriteLayerPropertyRecords(*run_);
    FAIL() << "no failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
  }
}

}  // namespace
}  // namespace mobu
