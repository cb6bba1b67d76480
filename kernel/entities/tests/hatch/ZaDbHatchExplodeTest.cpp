// Exploding a hatch: lines for strokes, 2D solids covering filled areas.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "database/object/ZaCmColor.h"
#include "entities/hatch/ZaDbHatch.h"
#include "runtime/gi/GiFill.h"

namespace zatest_ZaDbHatchExplodeTest {
// Explodes hatches whose filled area is known by hand and checks the pieces by kind, number, total
// area, total length and colour. squareWithHole gives the boundary for the solid, the pattern and
// the too dense case, and tallyOf reduces the exploded pieces to the sums that the test compares.
// The test goes through the cases in turn and reuses one array of pieces.
struct HatchExplodeFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};

// Corners run counter-clockwise from (a, a). The outer loop and the hole of squareWithHole both
// use this order, so the hole does not come from opposite directions.
ZaArray<ZaGePoint2d> squareAt(double a, double b) {
  return arrayOf<ZaGePoint2d>({ZaGePoint2d(a, a), ZaGePoint2d(b, a), ZaGePoint2d(b, b), ZaGePoint2d(a, b)});
}

/// A 10 by 10 square with a 2 by 2 hole: 96 filled.
ZaSmartPtr<ZaDbHatch> squareWithHole() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->appendLoop(ZaDbHatch::kPolyline | ZaDbHatch::kExternal, squareAt(0, 10), ZaArray<double>());
  h->appendLoop(ZaDbHatch::kPolyline, squareAt(2, 4), ZaArray<double>());
  return h;
}

/// Area of a 2D solid by its outline 0, 1, 3, 2.
double solidArea(const ZaDbSolid* s) {
  // A 2D solid keeps its corners in zigzag order. Taken as 0, 1, 2, 3, the square (0,0) (1,0)
  // (0,1) (1,1) would cross itself and its signed area would come out as 0.
  const ZaGePoint3d p[4] = {s->getPointAt(0), s->getPointAt(1), s->getPointAt(3), s->getPointAt(2)};
  double a = 0.0;
  // Shoelace sum. Where the last two corners coincide their term is zero, so a triangle needs no
  // case of its own.
  for (int i = 0; i < 4; ++i) a += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
  return std::fabs(a) / 2.0;
}

struct Tally {
  int lines = 0, solids = 0;
  double solidArea = 0.0, lineLength = 0.0;
  std::vector<std::uint32_t> colors;
};

Tally tallyOf(const ZaArray<ZaRxObjectPtr>& pieces) {
  Tally t;
  for (const ZaRxObjectPtr& p : pieces) {
    if (const ZaDbSolid* s = dynamic_cast<const ZaDbSolid*>(p.get())) {
      ++t.solids;
      t.solidArea += solidArea(s);
      t.colors.push_back(s->color().color());
    } else if (const ZaDbLine* l = dynamic_cast<const ZaDbLine*>(p.get())) {
      ++t.lines;
      t.lineLength += l->startPoint().distanceTo(l->endPoint());
    }
  }
  return t;
}
}  // namespace zatest_ZaDbHatchExplodeTest
namespace zatest_ZaDbHatchExplodeTest {

TEST(ZaDbHatchExplode, SolidsCoverFilledAreasAndLinesFollowStrokes) {
  HatchExplodeFixture f;
  ZaSmartPtr<ZaDbHatch> solid = squareWithHole();
  solid->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  ZaArray<ZaRxObjectPtr> pieces, again;
  ASSERT_EQ(solid->explode(pieces), eOk);
  Tally t = tallyOf(pieces);
  EXPECT_EQ(t.lines, 0);
  // A single solid has at most four corners and cannot leave a hole open.
  EXPECT_GT(t.solids, 1);
  EXPECT_NEAR(t.solidArea, 96.0, 1e-9);  // the hole stays a hole
  ASSERT_EQ(solid->explodeGeometry(again), eOk);
  EXPECT_EQ(again.length(), pieces.length());

  // A triangle gives one solid whose last two corners coincide.
  ZaSmartPtr<ZaDbHatch> tri = makeEnt<ZaDbHatch>();
  tri->appendLoop(ZaDbHatch::kPolyline,
                  arrayOf<ZaGePoint2d>({ZaGePoint2d(0, 0), ZaGePoint2d(4, 0), ZaGePoint2d(0, 3)}), ZaArray<double>());
  tri->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  pieces.clear();
  tri->explode(pieces);
  ASSERT_EQ(pieces.length(), 1u);
  const ZaDbSolid* s = dynamic_cast<const ZaDbSolid*>(pieces[0].get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getPointAt(2), s->getPointAt(3));
  EXPECT_NEAR(solidArea(s), 6.0, 1e-12);

  // Pattern strokes: shapely gives 12 pieces, 96 units long; a background
  // colour adds solids in that colour.
  ZaSmartPtr<ZaDbHatch> pattern = squareWithHole();
  ZaHatchPatternLine line;
  // The strokes lie at y = 0.5, 1.5, ..., 9.5, clear of the loop edges at whole numbers. Eight of
  // them cross the square in one piece, those at 2.5 and 3.5 are split by the hole: 8 + 2 * 2 = 12
  // pieces, 8 * 10 + 2 * 8 = 96 long.
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 1.0};
  pattern->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  pieces.clear();
  pattern->explode(pieces);
  t = tallyOf(pieces);
  EXPECT_EQ(t.solids, 0);
  EXPECT_EQ(t.lines, 12);
  EXPECT_NEAR(t.lineLength, 96.0, 1e-9);
  ZaCmColor background;
  background.setRGB(10, 20, 30);
  pattern->setBackgroundColor(background);
  pieces.clear();
  pattern->explode(pieces);
  t = tallyOf(pieces);
  EXPECT_EQ(t.lines, 12);
  EXPECT_NEAR(t.solidArea, 96.0, 1e-9);
  for (std::uint32_t c : t.colors) EXPECT_EQ(c, background.color());

  // Too dense to stroke: solids as for a solid fill.
  ZaSmartPtr<ZaDbHatch> dense = squareWithHole();
  // At this spacing the square's height of 10 would take ten million strokes.
  line.m_patternOffset = {0.0, 1e-6};
  dense->setRawPattern(ZaDbHatch::kCustomDefined, L"X", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  pieces.clear();
  dense->explode(pieces);
  t = tallyOf(pieces);
  EXPECT_EQ(t.lines, 0);
  EXPECT_NEAR(t.solidArea, 96.0, 1e-9);
}

}  // namespace zatest_ZaDbHatchExplodeTest
