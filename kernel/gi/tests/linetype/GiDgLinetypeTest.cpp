// Complex line style records: the dash-list conversion, the packed modifier
// modes and the decoded modifier state of the complex linetyper.
#include "gi/linetype/GiDgLinetype.h"

#include <gtest/gtest.h>

namespace F = ZaGiDgLinetypeModifierFlags;

// Catches a mode decoder that reads a partial bit pattern as a mode.
TEST(GiDgLinetypeModifiers, ModesDecodeOnlyTheirPatterns) {
  struct Row { std::uint32_t flags; std::int32_t width, shift, corners; };
  const Row rows[] = {
      {0x0, 0, 0, 0},   {0x4, 1, 0, 0},   {0xC, 2, 0, 0},   {0x8, 0, 0, 0},
      {0x10, 0, 1, 0},  {0x30, 0, 2, 0},  {0x50, 0, 3, 0},  {0x20, 0, 0, 0},
      {0x70, 0, 0, 0},  {0x100, 0, 0, 1}, {0x200, 0, 0, 2}, {0x300, 0, 0, 0},
      {0x80 | 0xC | 0x50 | 0x200, 2, 3, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flags);
    EXPECT_EQ(F::widthMode(r.flags), r.width);
    EXPECT_EQ(F::shiftMode(r.flags), r.shift);
    EXPECT_EQ(F::cornersMode(r.flags), r.corners);
  }
}

// Catches an encoder that leaves stale bits of the previous mode or touches other fields.
TEST(GiDgLinetypeModifiers, ModeSettersRewriteTheirField) {
  ZaGiDgLinetypeModifiers m;
  m.flags = 0x83;
  F::setWidthMode(m, 2);
  EXPECT_EQ(m.flags, 0x8Fu);
  F::setWidthMode(m, 1);
  EXPECT_EQ(m.flags, 0x87u);
  F::setShiftMode(m, 2);
  F::setShiftMode(m, 3);
  EXPECT_EQ(m.flags & 0x70u, 0x50u);
  F::setCornersMode(m, 2);
  F::setCornersMode(m, 1);
  EXPECT_EQ(m.flags & 0x300u, 0x100u);
  F::setWidthMode(m, 0);
  F::setShiftMode(m, 0);
  F::setCornersMode(m, 0);
  EXPECT_EQ(m.flags, 0x83u);
}

// Catches a state that keeps old modifiers after they are removed, or that
// ignores modifiers carrying only the true-width bit.
TEST(GiDgLinetypeModifierState, SetAndClear) {
  ZaGiDgLinetypeModifierState s;
  s.curveLength = 10.0;
  s.setScale(2.0);
  ZaGiDgLinetypeModifiers m;
  m.flags = 0x80 | 0xC | 0x30 | 0x200 | 0x1;
  m.dashScale = 3.0;
  m.startWidth = 1.5;
  m.endWidth = 4.0;
  s.set(&m);
  EXPECT_EQ(s.state, 0x3);
  EXPECT_EQ(s.modifiers, m);
  EXPECT_EQ(s.widthMode, 2);
  EXPECT_EQ(s.shiftMode, 2);
  EXPECT_EQ(s.cornersMode, 2);
  EXPECT_DOUBLE_EQ(s.width1(), 3.0);
  EXPECT_DOUBLE_EQ(s.width2(), 8.0);

  s.set(nullptr);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.modifiers, ZaGiDgLinetypeModifiers());
  EXPECT_EQ(s.widthMode + s.shiftMode + s.cornersMode, 0);
  EXPECT_DOUBLE_EQ(s.curveLength, 10.0);
  EXPECT_DOUBLE_EQ(s.scale, 2.0);
  const ZaGiDgLinetypeModifiers none;
  s.set(&none);
  EXPECT_EQ(s.state, 0);

  ZaGiDgLinetypeModifiers trueOnly;
  trueOnly.flags = 0x80;
  trueOnly.startWidth = 1.0;
  s.set(&trueOnly);
  EXPECT_EQ(s.state, 0x3);
  EXPECT_EQ(s.widthMode, 0);
}

// Catches widths scaled twice, or true widths scaled by the linetype scale.
TEST(GiDgLinetypeModifierState, WidthAlongTheCurve) {
  ZaGiDgLinetypeModifierState s;
  s.curveLength = 8.0;
  s.setScale(2.0);
  ZaGiDgLinetypeModifiers m;
  m.startWidth = 1.0;
  m.endWidth = 3.0;
  struct Row { std::uint32_t flags; double d, ltScale, expected; };
  const Row rows[] = {
      {0x4, 6.0, 5.0, 5.0},          // constant: w1 × linetype scale
      {0x4 | 0x80, 6.0, 5.0, 2.0},   // constant, true width: w1 × state scale
      {0xC, 2.0, 2.0, 3.0},          // tapered: (1 + 0.25 × 2) × 2
      {0xC | 0x80, 4.0, 9.0, 4.0},   // tapered, true: 2 + 0.5 × (6 − 2)
      {0x1, 4.0, 9.0, 0.0},          // no width data
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flags);
    m.flags = r.flags;
    s.set(&m);
    EXPECT_DOUBLE_EQ(s.widthAt(r.d, r.ltScale), r.expected);
  }
  m.flags = 0x4;
  s.set(&m);
  EXPECT_DOUBLE_EQ(s.width1(), 1.0);  // not a true width: the state scale does not apply
}

// Catches a converted standard line code with wrong stroke kinds or flags.
TEST(GiDgLinetypeItem, FromDashList) {
  ZaGeDoubleArray lengths;
  lengths.append(0.5);
  lengths.append(-0.25);
  lengths.append(0.0);
  const ZaGiDgLinetypeItem item = ZaGiDgLinetypeItem::fromDashList(lengths, 0x2 | 0x4 | 0x8 | 0x20);
  EXPECT_EQ(item.flags, 0x31u);
  EXPECT_DOUBLE_EQ(item.length, 0.75);
  EXPECT_EQ(item.phase, 0.0);
  EXPECT_EQ(item.maxIterations, 0);
  ASSERT_EQ(item.dashes.length(), 3u);
  EXPECT_EQ(item.dashes[0].flags, 0x1u);
  EXPECT_EQ(item.dashes[1].flags, 0x0u);
  EXPECT_DOUBLE_EQ(item.dashes[1].length, 0.25);
  EXPECT_EQ(item.dashes[2].flags, 0x1u);

  const ZaGiDgLinetypeItem continuous = ZaGiDgLinetypeItem::fromDashList(ZaGeDoubleArray());
  ASSERT_EQ(continuous.dashes.length(), 1u);
  EXPECT_EQ(continuous.dashes[0].flags, 0x1u);
  EXPECT_EQ(continuous.length, 0.0);

  const ZaGiDgLinetypeItem point = ZaGiDgLinetypeItem::pointComponent();
  EXPECT_EQ(point.flags, 0x9u);
  ASSERT_EQ(point.dashes.length(), 4u);
  EXPECT_TRUE(point.dashes[0].isDash());
  EXPECT_EQ(point.dashes[0].flags, 0x80u);
  EXPECT_EQ(point.dashes[3].flags, 0u);
}
