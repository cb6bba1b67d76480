// The base hatch extension answers for drawing hatches and for nothing.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchBasePE.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbHatchBasePETest {
// Reaches a hatch through the extension object attached to its class and compares the answers with
// the hatch's own. The fixture registers the classes and attaches the extension, peOf fetches it
// from an object's class, and the test calls it with a hatch, with null and with a line.
struct PEFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbBaseHatchPE> base;
  // Members are built before this body runs and destroyed after the destructor's body, so both
  // classes are registered whenever the extension is attached or detached.
  PEFixture() { ZaDbHatchBasePEAttachment::rxInit(); }
  ~PEFixture() { ZaDbHatchBasePEAttachment::rxUninit(); }
};

ZaDbBaseHatchPE* peOf(const ZaRxObject* object) {
  return static_cast<ZaDbBaseHatchPE*>(object->isA()->getX(ZaDbBaseHatchPE::desc()).get());
}
}  // namespace zatest_ZaDbHatchBasePETest
namespace zatest_ZaDbHatchBasePETest {

TEST(ZaDbHatchBasePE, ForwardsToTheHatchAndRefusesOtherClasses) {
  PEFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  const ZaArray<ZaGePoint2d> square =
      arrayOf<ZaGePoint2d>({ZaGePoint2d(0, 0), ZaGePoint2d(4, 0), ZaGePoint2d(4, 4), ZaGePoint2d(0, 4)});
  // The only bulge sits on the second vertex, so a shifted or dropped bulge list shows at
  // bulges[1].
  h->appendLoop(ZaDbHatch::kPolyline | ZaDbHatch::kExternal, square, arrayOf<double>({0.0, 0.5, 0.0, 0.0}));
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  h->setHatchStyle(ZaDbHatch::kOuter);
  ZaDbBaseHatchPE* pe = peOf(h.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_EQ(pe->numLoops(h.get()), 1);
  EXPECT_EQ(pe->loopTypeAt(h.get(), 0), int(h->loopTypeAt(0)));
  EXPECT_EQ(pe->hatchStyle(h.get()), int(ZaDbHatch::kOuter));
  EXPECT_TRUE(pe->isSolidFill(h.get()));
  EXPECT_FALSE(pe->isGradient(h.get()));
  EXPECT_TRUE(pe->isReallyHatch(h.get()));
  ZaArray<ZaGePoint2d> vertices;
  ZaArray<double> bulges;
  pe->getLoopAt(h.get(), 0, vertices, bulges);
  EXPECT_EQ(vertices.length(), 4u);
  ASSERT_EQ(bulges.length(), 4u);
  EXPECT_EQ(bulges[1], 0.5);
  ZaArray<ZaGeCurve2d*> edges;
  // The loop was appended as a polyline, so it is read as vertices and bulges; asking for edges is
  // an error.
  EXPECT_ZA_ERROR(pe->getLoopAt(h.get(), 0, edges), eNotApplicable);
  // The hatch has one loop, so index 1 is the first one out of range.
  EXPECT_ZA_ERROR(pe->numLoops(h.get()) + pe->loopTypeAt(h.get(), 1), eInvalidIndex);

  // No object: nothing, and the outputs stay as they were.
  EXPECT_EQ(pe->numLoops(nullptr), 0);
  EXPECT_FALSE(pe->isReallyHatch(nullptr));
  pe->getLoopAt(nullptr, 0, vertices, bulges);
  EXPECT_EQ(vertices.length(), 4u);

  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  EXPECT_THROW(pe->isReallyHatch(line.get()), ZaError_NotThatKindOfClass);
  EXPECT_THROW(pe->numLoops(line.get()), ZaError_NotThatKindOfClass);
}

}  // namespace zatest_ZaDbHatchBasePETest
