// The drawing and tree services of the element classes: deviation in model
// coordinates, trait setters under the traits' locks, the nearest cached
// owner, palette matching and the default line-style modifiers.
#include <gtest/gtest.h>

#include <array>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementDrawing.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "runtime/testsupport/GiNeutralTraits.h"

namespace zatest_DgElementDrawingTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

/// An extents draw that reports a fixed deviation.
class DeviationDraw : public ZaStaticRxObject<ZaGiFastExtCalc> {
 public:
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 4.0; }
};

/// A plain common draw (not a world draw) with a fixed deviation.
class PlainDraw : public ZaStaticRxObject<ZaGiCommonDraw> {
 public:
  ZaGiGeometry& rawGeometry() const override { return m_calc.rawGeometry(); }
  ZaGiSubEntityTraits& subEntityTraits() const override { return m_calc.subEntityTraits(); }
  ZaGiRegenType regenType() const override { return m_calc.regenType(); }
  bool regenAbort() const override { return false; }
  bool isDragging() const override { return false; }
  ZaGiContext* context() const override { return nullptr; }
  std::uint32_t numberOfIsolines() const override { return 4; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 4.0; }

 private:
  mutable ZaStaticRxObject<ZaGiFastExtCalc> m_calc;
};

TEST(DgElementDrawing, DeviationIsTakenIntoModelCoordinates) {
  EXPECT_DOUBLE_EQ(Dgn8::getDeviation(nullptr, kZaGiMaxDevForCurve, ZaGePoint3d()), 1.0);
  PlainDraw plain;
  EXPECT_DOUBLE_EQ(Dgn8::getDeviation(&plain, kZaGiMaxDevForCurve, ZaGePoint3d()), 4.0);
  DeviationDraw world;
  EXPECT_DOUBLE_EQ(Dgn8::getDeviation(&world, kZaGiMaxDevForCurve, ZaGePoint3d()), 4.0);
  // A world-to-model transform that scales X by 2, Y by 0.5 and Z by 1
  // halves the deviation.
  world.pushModelTransform(ZaGeMatrix3d::scaling(ZaGeScale3d(0.5, 2.0, 1.0)));
  EXPECT_DOUBLE_EQ(Dgn8::getDeviation(&world, kZaGiMaxDevForCurve, ZaGePoint3d()), 2.0);
}

/// Counts the traits the setters reach.
class CountingTraits : public GiNeutralTraits {
 public:
  void setTrueColor(const ZaCmEntityColor&) override { ++color; }
  void setSecondaryTrueColor(const ZaCmEntityColor&) override { ++secondary; }
  void setLayer(ZaDbStub*) override { ++layer; }
  void setLineType(ZaDbStub*) override { ++lineType; }
  void setLineWeight(ZaDb::LineWeight) override { ++weight; }
  std::uint32_t lockFlags() const override { return locks; }
  std::uint32_t locks = 0;
  int color = 0, secondary = 0, layer = 0, lineType = 0, weight = 0;
};

TEST(DgElementDrawing, TraitSettersLeaveLockedTraitsAlone) {
  struct Case {
    std::uint32_t locks;
    std::array<int, 5> reached;  // colour, secondary, layer, line type, weight
  };
  const Case cases[] = {
      {0x00, {1, 1, 1, 1, 1}}, {0x01, {0, 0, 1, 1, 1}}, {0x02, {1, 1, 1, 1, 0}},
      {0x04, {1, 1, 1, 0, 1}}, {0x08, {1, 1, 1, 1, 1}}, {0x10, {1, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    CountingTraits t;
    t.locks = c.locks;
    Dgn8::setTrueColor(ZaCmEntityColor(), &t);
    Dgn8::setSecondaryTrueColor(ZaCmEntityColor(), &t);
    Dgn8::setLayer(ZaDgElementId(), &t);
    Dgn8::setLineType(ZaDgElementId(), &t);
    Dgn8::setLineWeight(ZaDb::LineWeight(0), &t);
    EXPECT_EQ((std::array<int, 5>{t.color, t.secondary, t.layer, t.lineType, t.weight}), c.reached)
        << "locks " << c.locks;
  }
  Dgn8::setTrueColor(ZaCmEntityColor(), nullptr);
  Dgn8::setLayer(ZaDgElementId(), nullptr);
}

using DgElementTree = DgModuleTest;

TEST_F(DgElementTree, TheNearestOwnerWithACacheNodeIsFound) {
  ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgCellHeader3d> outer = ZaDgCellHeader3d::createObject();
  db->addZaDgElement(outer.get());
  ZaSmartPtr<ZaDgCellHeader3d> inner = ZaDgCellHeader3d::createObject();
  DgRecordBuilder b(3, true);
  ZaDgElementPtr line = elementOf(b.ds({0, 0, 0, 1, 1, 1}).bytes());
  outer->add(inner.get());
  inner->add(line.get());
  ASSERT_EQ(line->ownerId(), inner->elementId());
  EXPECT_TRUE(Dgn8::getOwnerWithCeche(line.get()).isNull());
  EXPECT_TRUE(Dgn8::getOwnerWithCeche(outer.get()).isNull());
  EXPECT_TRUE(Dgn8::getOwnerWithCeche(nullptr).isNull());
  // The node is only tested for presence, never used.
  int marker = 0;
  auto* node = reinterpret_cast<ZaGsCache*>(&marker);
  outer->setGsNode(node);
  EXPECT_EQ(Dgn8::getOwnerWithCeche(line.get()), outer->elementId());
  inner->setGsNode(node);
  EXPECT_EQ(Dgn8::getOwnerWithCeche(line.get()), inner->elementId());
  inner->setGsNode(nullptr);
  outer->setGsNode(nullptr);
}

TEST(DgElementDrawing, NearestPaletteEntrySkipsEntryZeroAndPrefersTheLowerIndex) {
  std::uint32_t palette[256];
  for (std::uint32_t& entry : palette) entry = 0xFFFFFF;
  palette[0] = palette[7] = 0x102030;
  EXPECT_EQ(Dgn8::getNearestPaletteIndex(palette, 0x102030), 7u);
  // The high byte is not compared.
  EXPECT_EQ(Dgn8::getNearestPaletteIndex(palette, 0xAB102030), 7u);
  palette[7] = 0xFFFFFF;
  palette[3] = 0x000000;
  palette[5] = 0x000020;
  EXPECT_EQ(Dgn8::getNearestPaletteIndex(palette, 0x000010), 3u);
  // Weights 30, 59 and 11 of bytes 0, 1 and 2: a step of 10 in byte 2
  // (1100) is nearer than a step of 5 in byte 1 (1475).
  palette[3] = 0x0A0000;
  palette[5] = 0x000500;
  EXPECT_EQ(Dgn8::getNearestPaletteIndex(palette, 0x000000), 3u);
}

TEST(DgElementDrawing, ModifiersAreByDefaultWithoutScalesWidthShiftOrCorners) {
  for (std::uint32_t bit = 1; bit <= 0x200; bit <<= 1) {
    ZaGiDgLinetypeModifiers m;
    m.flags = bit;
    const bool neutral = bit == 0x8 || bit == 0x20 || bit == 0x80;
    EXPECT_EQ(Dgn8::isLineStyleModifiersByDefault(m), neutral) << "bit " << bit;
  }
  EXPECT_TRUE(Dgn8::isLineStyleModifiersByDefault(ZaGiDgLinetypeModifiers()));
}
}  // namespace zatest_DgElementDrawingTest
