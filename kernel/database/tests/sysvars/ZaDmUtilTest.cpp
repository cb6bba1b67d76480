// Arrowhead blocks and the dimension-setting conversion tables.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/sysvars/ZaDmUtil.h"

namespace zatest_ZaDmUtilTest {

// Lookups: the default arrowhead has no block, "Closed" finds "_Closed";
// names without underscore come back unchanged; built-in and zero-length
// names by case-free comparison, also behind "|" and "$".
TEST(ZaDmUtil, ArrowheadBlocks) {
  EntityFixture f;
  ZaDbObjectId closed = f.db->addBlock(L"_Closed");
  ZaDbObjectId user = f.db->addBlock(L"MyArrow");
  EXPECT_TRUE(ZaDmUtil::findArrowId(L"", f.db.get()).isNull());
  EXPECT_TRUE(ZaDmUtil::findArrowId(L".", f.db.get()).isNull());
  EXPECT_EQ(ZaDmUtil::findArrowId(L"Closed", f.db.get()), closed);
  EXPECT_TRUE(ZaDmUtil::findArrowId(L"_Missing", f.db.get()).isNull());
  EXPECT_ZA_ERROR(ZaDmUtil::findArrowId(L"Closed", nullptr), eNoDatabase);
  EXPECT_EQ(ZaDmUtil::arrowName(closed), ZaString(L"Closed"));
  EXPECT_EQ(ZaDmUtil::arrowName(user), ZaString(L"MyArrow"));
  EXPECT_TRUE(ZaDmUtil::isBuiltInArrow(L"closed"));
  EXPECT_TRUE(ZaDmUtil::isBuiltInArrow(L"_CLOSED"));
  EXPECT_FALSE(ZaDmUtil::isBuiltInArrow(L"MyArrow"));
  EXPECT_TRUE(ZaDmUtil::isZeroLengthArrow(L"xref|_Oblique"));
  EXPECT_TRUE(ZaDmUtil::isZeroLengthArrow(L"xref$0$_Small"));
  EXPECT_TRUE(ZaDmUtil::isZeroLengthArrow(L"integral"));
  EXPECT_FALSE(ZaDmUtil::isZeroLengthArrow(L"_Closed"));
}

// The conversion tables with their out-of-range answers.
TEST(ZaDmUtil, DimensionSettingTables) {
  EXPECT_EQ(ZaDmUtil::dimfit(2, 0), 2);
  EXPECT_EQ(ZaDmUtil::dimfit(0, 2), 5);
  EXPECT_EQ(ZaDmUtil::dimfit(4, 0), 3);
  EXPECT_EQ(ZaDmUtil::dimatfit(5), 3);
  EXPECT_EQ(ZaDmUtil::dimtmove(4), 1);
  EXPECT_EQ(ZaDmUtil::dimtmove(9), 0);
  EXPECT_EQ(ZaDmUtil::dimunit(4, 2), 6);
  EXPECT_EQ(ZaDmUtil::dimunit(0, 0), 2);
  EXPECT_EQ(ZaDmUtil::dimlunit(6), 4);
  EXPECT_EQ(ZaDmUtil::dimfrac(7), 2);
  EXPECT_EQ(ZaDmUtil::dimfrac(9), 2);
}

}  // namespace zatest_ZaDmUtilTest
