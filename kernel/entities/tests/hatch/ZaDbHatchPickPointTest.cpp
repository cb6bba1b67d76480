// Hatch loops from a pick point, the boundary tools that feed them, and
// loops turned back into entities. Areas are plain geometry: a 20 x 20
// square less discs of radius 6 and 3.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaBoundaryTools.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchPickPoint.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/vectorizer/GiModule.h"

namespace zatest_ZaDbHatchPickPointTest {
struct PickFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbSpline> spline;
  // Block references explode through the explode vectorizer.
  PickFixture() { zagiInitialize(); }
  ~PickFixture() {
    db = ZaSmartPtr<EntityTestDb>();
    zagiUninitialize();
  }

  ZaArray<ZaSmartPtr<ZaDbEntity>> ents;
  ZaArray<ZaDbObjectId> ids;
  void add(ZaSmartPtr<ZaDbEntity> e) {
    ids.append(db->append(db->modelSpaceId(), e.detach()));
    ents.append(read<ZaDbEntity>(ids.last()));
  }
  void line(double ax, double ay, double bx, double by) {
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    l->setStartPoint(ZaGePoint3d(ax, ay, 0));
    l->setEndPoint(ZaGePoint3d(bx, by, 0));
    add(ZaSmartPtr<ZaDbEntity>(l.get()));
  }
  void circle(double cx, double cy, double r) {
    ZaSmartPtr<ZaDbCircle> c = makeEnt<ZaDbCircle>();
    c->setCenter(ZaGePoint3d(cx, cy, 0));
    c->setRadius(r);
    add(ZaSmartPtr<ZaDbEntity>(c.get()));
  }
  /// Square 20 with sides running past the corners, two circles inside.
  void scene() {
    line(-2, 0, 22, 0);
    line(20, -2, 20, 22);
    line(22, 20, -2, 20);
    line(0, 22, 0, -2);
    circle(10, 10, 6);
    circle(10, 10, 3);
  }
  ZaDbObjectId newHatch(bool associative) {
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    h->setAssociative(associative);
    return db->append(db->modelSpaceId(), h.detach());
  }
};

ZaGeCurve2d2DbCurveArray pickLoopOf(std::initializer_list<ZaGeCurve2d*> curves) {
  ZaGeCurve2d2DbCurveArray loop;
  for (ZaGeCurve2d* c : curves) loop.append(ZaGeCurve2d2DbCurve(ZaSharedPtr<ZaGeCurve2d>(c), ZaDbHandle()));
  return loop;
}

ZaGeCurve2d2DbCurveArray pickSquareLoop(double x0, double x1) {
  return pickLoopOf({new ZaGeLineSeg2d(ZaGePoint2d(x0, x0), ZaGePoint2d(x1, x0)),
                 new ZaGeLineSeg2d(ZaGePoint2d(x1, x0), ZaGePoint2d(x1, x1)),
                 new ZaGeLineSeg2d(ZaGePoint2d(x1, x1), ZaGePoint2d(x0, x1)),
                 new ZaGeLineSeg2d(ZaGePoint2d(x0, x1), ZaGePoint2d(x0, x0))});
}
}  // namespace zatest_ZaDbHatchPickPointTest
namespace zatest_ZaDbHatchPickPointTest {

// Catches: wrong loop choice or loop types, islands lost, area of the
// appended loops wrong, source ids missing on an associative hatch.
TEST(ZaDbHatchPickPoint, LoopsAroundThePointWithTypesAndSources) {
  const double pi = 3.14159265358979323846;
  const struct Row {
    const char* name;
    ZaGePoint3d pick;
    bool islands;
    std::vector<int> types;
    double area;
  } rows[] = {
      {"outer only", ZaGePoint3d(1, 1, 0), false, {0x5}, 400.0},
      {"islands and the nested circle", ZaGePoint3d(1, 1, 0), true, {0x5, 0x14, 0x4}, 400.0 - 36 * pi + 9 * pi},
      {"ring between the circles", ZaGePoint3d(10, 14.5, 0), true, {0x5, 0x14}, 36 * pi - 9 * pi},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PickFixture f;
    f.scene();
    const ZaDbObjectId hid = f.newHatch(true);
    ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(hid);
    ASSERT_EQ(zadbAppendLoopFromPickPoint(f.db.get(), h.get(), row.pick, ZaGePlane(), f.ents, row.islands, false), eOk);
    ASSERT_EQ(h->numLoops(), int(row.types.size()));
    for (int i = 0; i < h->numLoops(); ++i) EXPECT_EQ(h->loopTypeAt(i), row.types[i]) << "loop " << i;
    double area = 0.0;
    ASSERT_EQ(h->getArea(area), eOk);
    EXPECT_NEAR(area, row.area, 1e-3);
    ZaArray<ZaDbObjectId> src;
    h->getAssocObjIdsAt(0, src);
    EXPECT_FALSE(src.isEmpty());
    for (const ZaDbObjectId& id : src) EXPECT_TRUE(f.ids.contains(id));
  }
}

// Catches: failures reported as success, or a hatch changed by a failed
// search; a hatch outside the database still takes its defaults.
TEST(ZaDbHatchPickPoint, Failures) {
  PickFixture f;
  f.scene();
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  EXPECT_EQ(zadbAppendLoopFromPickPoint(f.db.get(), h.get(), ZaGePoint3d(), ZaGePlane(), {}, true, false),
            eInvalidInput);
  EXPECT_EQ(zadbAppendLoopFromPickPoint(nullptr, h.get(), ZaGePoint3d(), ZaGePlane(), f.ents, true, false),
            eInvalidInput);
  EXPECT_EQ(zadbAppendLoopFromPickPoint(f.db.get(), h.get(), ZaGePoint3d(30, 30, 0), ZaGePlane(), f.ents, true, false),
            eNoOuterContour);
  EXPECT_EQ(h->numLoops(), 0);
  EXPECT_EQ(h->layerId(), f.db->layerIdOf(L"0"));
}

// Catches: a hatch open only for read taking loops, or its refusal freeing
// the loop's curves twice (once by the hatch, once by the caller) or
// leaving the caller with curves the hatch already freed.
TEST(ZaDbHatchPickPoint, HatchOpenForReadRefusesTheLoop) {
  PickFixture f;
  f.scene();
  const ZaDbObjectId hid = f.newHatch(false);
  ZaSmartPtr<ZaDbHatch> h = f.read<ZaDbHatch>(hid);
  EXPECT_ZA_ERROR(zadbAppendLoopFromPickPoint(f.db.get(), h.get(), ZaGePoint3d(1, 1, 0), ZaGePlane(), f.ents, true,
                                              false),
                  eNotOpenForWrite);
  EXPECT_EQ(h->numLoops(), 0);

  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 1, 0, 6, ZaGeVector2d::kXAxis, true));
  EXPECT_ZA_ERROR(h->appendLoop(ZaDbHatch::kExternal, edges), eNotOpenForWrite);
  ASSERT_EQ(edges.length(), 1u);
  EXPECT_EQ(edges[0]->type(), ZaGe::kCircArc2d);
  delete edges[0];
}

// Catches: the distance order broken (nearest entity first, ties in input
// order) or hatches taken as boundaries.
TEST(ZaBoundaryTools, CurvesNearestEntityFirst) {
  PickFixture f;
  f.line(0, 50, 10, 50);  // far
  f.line(0, 1, 10, 1);    // near, tie with the next
  f.line(0, -1, 10, -1);
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  f.ents.append(ZaSmartPtr<ZaDbEntity>(h.get()));
  ZaGeCurve2d2DbCurveLoops texts;
  const ZaGeCurve2d2DbCurveArray curves =
      ZaBoundaryTools::getGeCurved2d2DbCurve(texts, f.ents, ZaGePoint3d(5, 0, 0), nullptr, false, false);
  ASSERT_EQ(curves.length(), 3u);
  EXPECT_EQ(curves[0].handle(), f.ents[1]->getDbHandle());
  EXPECT_EQ(curves[1].handle(), f.ents[2]->getDbHandle());
  EXPECT_EQ(curves[2].handle(), f.ents[0]->getDbHandle());
  EXPECT_TRUE(texts.isEmpty());
}

// Catches: the outer loop chosen by order instead of by box, or an
// earlier loop of equal box kept.
TEST(ZaBoundaryTools, FindOuterLoopTakesTheLastBoxAroundTheWinner) {
  ZaGeExtents2d box;
  EXPECT_EQ(ZaBoundaryTools::findOuterLoop({}, box), -1);
  ZaGeCurve2d2DbCurveLoops loops;
  loops.append(pickSquareLoop(2, 3));
  EXPECT_EQ(ZaBoundaryTools::findOuterLoop(loops, box), 0);
  loops.append(pickSquareLoop(0, 10));
  loops.append(pickSquareLoop(1, 4));
  loops.append(pickSquareLoop(0, 10));
  EXPECT_EQ(ZaBoundaryTools::findOuterLoop(loops, box), 3);
  EXPECT_NEAR(box.maxPoint().x, 10.0, 1e-12);
}

// Catches: full circles not split into half-circle polyline segments,
// ellipses accepted by polylines, or the wrong entity kind for a curve.
TEST(ZaBoundaryTools, LoopsBackToEntities) {
  PickFixture f;
  ZaGeCurve2d2DbCurveLoops loops;
  loops.append(pickLoopOf({new ZaGeCircArc2d(ZaGePoint2d(1, 1), 2)}));
  loops.append(pickSquareLoop(0, 4));
  ASSERT_TRUE(ZaBoundaryTools::checkCompatibilityToPolyline(loops));
  const ZaArray<ZaSmartPtr<ZaDbEntity>> plines = ZaBoundaryTools::createZaDbPolylines(loops);
  ASSERT_EQ(plines.length(), 2u);
  ZaSmartPtr<ZaDbPolyline> circle = ZaDbPolyline::cast(plines[0].get());
  ASSERT_EQ(circle->numVerts(), 2u);
  EXPECT_TRUE(circle->isClosed());
  EXPECT_NEAR(std::fabs(circle->getBulgeAt(0)), 1.0, 1e-9);
  EXPECT_NEAR(std::fabs(circle->getBulgeAt(1)), 1.0, 1e-9);
  ZaSmartPtr<ZaDbPolyline> square = ZaDbPolyline::cast(plines[1].get());
  ASSERT_EQ(square->numVerts(), 4u);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(square->getBulgeAt(i), 0.0);

  loops.append(pickLoopOf({new ZaGeEllipArc2d(ZaGePoint2d(), ZaGeVector2d(2, 0), ZaGeVector2d(0, 1), 2, 1)}));
  EXPECT_FALSE(ZaBoundaryTools::checkCompatibilityToPolyline(loops));
  try {
    ZaBoundaryTools::createZaDbPolylines(loops);
    ADD_FAILURE() << "an ellipse became a polyline";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eIllegalEntityType);
  }

  EXPECT_TRUE(ZaDbCircle::cast(ZaBoundaryTools::dbEntityFromGeCurve(ZaGeCircArc2d(ZaGePoint2d(), 1)).get()));
  EXPECT_TRUE(ZaDbArc::cast(ZaBoundaryTools::dbEntityFromGeCurve(ZaGeCircArc2d(ZaGePoint2d(), 1, 0, 3)).get()));
  EXPECT_TRUE(ZaDbLine::cast(
      ZaBoundaryTools::dbEntityFromGeCurve(ZaGeLineSeg2d(ZaGePoint2d(), ZaGePoint2d(1, 1))).get()));
  EXPECT_FALSE(ZaBoundaryTools::dbEntityFromGeCurve(ZaGeCompositeCurve2d()).get());
}

/// Lets block references explode without the module's own set-up (the
/// fixture registers the classes).
struct PickExplodeModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

// Catches: block references not exploded into boundary curves, and a
// block that holds a reference to itself exploding without end.
TEST(ZaBoundaryTools, BlockReferencesExplodeAndEnd) {
  PickFixture f;
  zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<PickExplodeModule>::createModule(L"KV_DbEntities.qx"), false);
  const ZaDbObjectId block = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
  circle->setCenter(ZaGePoint3d(1, 1, 0));
  circle->setRadius(1);
  f.db->append(block, circle.detach());
  ZaSmartPtr<ZaDbBlockReference> inner = makeEnt<ZaDbBlockReference>();
  inner->setBlockTableRecord(block);
  inner->setPosition(ZaGePoint3d(5, 0, 0));
  f.db->append(block, inner.detach());  // the block holds a reference to itself
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  f.add(ZaSmartPtr<ZaDbEntity>(ref.get()));
  ZaGeCurve2d2DbCurveLoops texts;
  const ZaGeCurve2d2DbCurveArray curves =
      ZaBoundaryTools::getGeCurved2d2DbCurve(texts, f.ents, ZaGePoint3d(), nullptr, false, true);
  ASSERT_FALSE(curves.isEmpty());
  EXPECT_LE(curves.length(), 10000u);
  EXPECT_EQ(curves[0].handle(), f.ents[0]->getDbHandle());  // inherited from the reference
  EXPECT_EQ(curves[0].geCurve2d()->type(), ZaGe::kCircArc2d);
}

}  // namespace zatest_ZaDbHatchPickPointTest
