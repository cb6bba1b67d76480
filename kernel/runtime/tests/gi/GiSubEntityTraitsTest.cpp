/*
 * Checks that a traits object implementing only the abstract part of the interface treats the
 * optional settings as no-ops. The single test first passes non-neutral values through the
 * defaulted setters, then reads the getters, so a value that was stored would appear as a
 * mismatch.
 */
#include "runtime/gi/GiSubEntityTraits.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/GiNeutralTraits.h"

#include "GiTestGeometry.h"

namespace zatest_GiSubEntityTraitsTest {

// Implements only what the base leaves abstract.
using MinimalTraits = GiNeutralTraits;

// Catches a defaulted setter that is not ignored by the getters or a
// default getter that answers other than the neutral value.
TEST(GiSubEntityTraits, DefaultsIgnoreSettersAndAnswerNeutralValues) {
  MinimalTraits t;
  // A made-up non-null address with no object behind it, so it may only be passed on and compared.
  // Had it been stored, visualStyle() would return it instead of null.
  ZaDbStub* someId = reinterpret_cast<ZaDbStub*>(0x40);
  const ZaGeVector3d up{0, 0, 1};
  t.setFillPlane(&up);
  t.setVisualStyle(someId);
  t.setTransparency(ZaCmTransparency(std::uint8_t(7)));
  t.setDrawFlags(5);
  t.setLockFlags(6);
  t.setSelectionGeom(true);
  t.setShadowFlags(ZaGiSubEntityTraits::kShadowsIgnore);
  t.setSectionable(true);
  t.setSelectionFlags(ZaGiSubEntityTraits::kSelectionIgnore);
  t.setSecondaryTrueColor(ZaCmEntityColor(1, 2, 3));
  t.setLineStyleModifiers(reinterpret_cast<const ZaGiDgLinetypeModifiers*>(0x50));
  t.setFill(reinterpret_cast<const ZaGiFill*>(0x60));
  t.addLight(someId);
  t.popLineweightOverride();
  t.popPaletteOverride();

  // Distinctive start values show that fillPlane leaves its output argument alone when it returns
  // false.
  ZaGeVector3d normal{4, 5, 6};
  EXPECT_FALSE(t.fillPlane(normal));
  EXPECT_EQ(normal.x, 4);
  EXPECT_EQ(t.visualStyle(), nullptr);
  EXPECT_EQ(t.transparency().serializeOut(), 0u);
  EXPECT_EQ(t.drawFlags(), 0u);
  EXPECT_EQ(t.lockFlags(), 0u);
  EXPECT_FALSE(t.selectionGeom());
  EXPECT_EQ(t.shadowFlags(), 0u);
  EXPECT_FALSE(t.sectionable());
  EXPECT_EQ(t.selectionFlags(), 0u);
  // The low three bytes are red, green and blue, so a stored (1, 2, 3) would read 0xC2010203.
  EXPECT_EQ(t.secondaryTrueColor().color(), 0xC2000000u);
  EXPECT_EQ(t.lineStyleModifiers(), nullptr);
  EXPECT_EQ(t.fill(), nullptr);
  EXPECT_TRUE(t.auxData().isNull());
  EXPECT_FALSE(t.pushLineweightOverride(nullptr));
  EXPECT_FALSE(t.pushPaletteOverride(nullptr));
  EXPECT_EQ(t.setupForEntity(), 3u);
}

}  // namespace zatest_GiSubEntityTraitsTest
