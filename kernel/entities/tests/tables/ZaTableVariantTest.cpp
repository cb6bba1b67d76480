// The table variant: its three kinds beside the runtime variant's, kind
// changes that destroy the payload they leave, copies, and getters of the
// wrong kind.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "entities/tables/ZaTableVariant.h"

namespace zatest_ZaTableVariantTest {

// Catches a colour payload left behind by a base kind, and assignment that
// loses a kind.
TEST(ZaTableVariant, KindsAndAssignment) {
  ZaTableVariant v;
  EXPECT_THROW(v.getObjectId(), ZaError);
  ZaCmColor red;
  red.setColorIndex(1);
  v.setCmColor(red);
  EXPECT_EQ(int(v.varType()), ZaTableVariant::kCmColor);
  EXPECT_EQ(v.getCmColor().colorIndex(), 1);
  v = ZaTableVariant(2.5);
  EXPECT_EQ(v.varType(), ZaVariant::kDouble);
  EXPECT_DOUBLE_EQ(v.getDouble(), 2.5);
  EXPECT_THROW(v.getCmColor(), ZaError);
  ZaTableVariant fromBase(ZaVariant(ZaString(L"text")));
  EXPECT_EQ(fromBase.varType(), ZaVariant::kString);
  EXPECT_EQ(fromBase.getString(), ZaString(L"text"));
  ZaTableVariant format(ZaFormatData{2, 1, ZaString(L"%lu2")});
  format.setFormatData(ZaFormatData{4, 0, ZaString(L"%ct8")});
  EXPECT_EQ(int(format.varType()), ZaTableVariant::kFormatData);
  EXPECT_EQ(format.getFormatData().dataType, 4);
  EXPECT_EQ(format.getFormatData().format, ZaString(L"%ct8"));
  // Copies keep their own payload.
  ZaTableVariant copy(format);
  format.setObjectId(ZaDbObjectId());
  EXPECT_EQ(copy.getFormatData().format, ZaString(L"%ct8"));
  ZaTableVariant colors(red);
  ZaTableVariant other = colors;
  colors = ZaTableVariant(std::int16_t(7));
  EXPECT_EQ(other.getCmColor().colorIndex(), 1);
  EXPECT_EQ(colors.as<std::int16_t>(), std::optional<std::int16_t>(7));
  EXPECT_FALSE(colors.as<bool>());
}
}  // namespace zatest_ZaTableVariantTest
