// Selection of an entity that draws a curve: judged by the entity's own
// intersections with the selection outline and by a point of its curve,
// not by its box. The circle and the outline lie in the plan view's plane;
// the expected sets follow from the circle (centre (5,5), radius 2) by
// hand, each row noting where the box alone would answer otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCurveSelectionTest {

/// A circle in the XY plane, drawn as the circle primitive.
class TestCircle : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestCircle);
  ZaGePoint3d center{5, 5, 0};
  double radius = 2.0;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(center - ZaGeVector3d(radius, radius, 0));
    extents.addPoint(center + ZaGeVector3d(radius, radius, 0));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    wd->geometry().circle(center, radius, ZaGeVector3d::kZAxis);
    return true;
  }
};

ZaRxObjectPtr makeTestCircle() { return ZaRxObjectPtr(new TestCircle, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestCircle, ZaDbEntity, L"TestCircle", makeTestCircle)

/// Draws what `draw` draws, in the box (46, -44)-(54, -36) around the
/// centre (50, -40).
class TestCurve : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestCurve);
  std::function<void(ZaGiWorldGeometry&)> draw;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(ZaGePoint3d(46, -44, 0));
    extents.addPoint(ZaGePoint3d(54, -36, 0));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (draw) draw(wd->geometry());
    return true;
  }
};
ZaRxObjectPtr makeTestCurve() { return ZaRxObjectPtr(new TestCurve, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestCurve, ZaDbEntity, L"TestCurve", makeTestCurve)

/// Where the circle meets a test line, both in the XY plane (the view
/// plane of the plan view, so the projection changes nothing).
class CircleIntersectionPE : public ZaStaticRxObject<ZaDbEntityIntersectionPE> {
 public:
  ZaResult intersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect, ZaGePoint3dArray&, ZaGsMarker,
                         ZaGsMarker) const override {
    return eNotImplementedYet;
  }
  ZaResult intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect, const ZaGePlane&,
                         ZaGePoint3dArray& points, ZaGsMarker, ZaGsMarker) const override {
    const auto* circle = dynamic_cast<const TestCircle*>(entity);
    const auto* line = dynamic_cast<const EntTestLine*>(other);
    if (!circle || !line) return eNotImplementedYet;
    const ZaGeVector3d d = line->end - line->start, f = line->start - circle->center;
    const double a = d.dotProduct(d), b = 2 * f.dotProduct(d), c = f.dotProduct(f) - circle->radius * circle->radius;
    const double disc = b * b - 4 * a * c;
    if (a == 0.0 || disc < 0.0) return eOk;
    for (double t : {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)})
      if (t >= 0.0 && t <= 1.0) points.append(line->start + d * t);
    return eOk;
  }
  ZaResult boundingBoxIntersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect, ZaGePoint3dArray&,
                                    ZaGsMarker, ZaGsMarker) const override {
    return eNotImplementedYet;
  }
  ZaResult boundingBoxIntersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect, const ZaGePlane&,
                                    ZaGePoint3dArray&, ZaGsMarker, ZaGsMarker) const override {
    return eNotImplementedYet;
  }
};

/// The entities module as far as selection needs it: the lines of the
/// selection outline.
class LineServiceModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaRxObjectPtr createDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end) override {
    auto* line = new EntTestLine;
    line->start = start;
    line->end = end;
    return ZaRxObjectPtr(line, kZaRxObjAttach);
  }
};

struct Fixture {
  EntityFixture f;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionClass;
  ScopedRxClass<TestCircle> circleClass;
  CircleIntersectionPE pe;
  ZaDbObjectId model = f.db->modelSpaceId();
  ZaDbObjectId circle = f.db->append(model, new TestCircle);
  /// World (x, y) to device (640 + 10x, 512 - 10y).
  MemoryGsView view{model, ZaGeMatrix3d(), 128.0, 102.4};

  Fixture() {
    TestCircle::desc()->addX(ZaDbEntityIntersectionPE::desc(), &pe);
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<LineServiceModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~Fixture() {
    zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
    TestCircle::desc()->delX(ZaDbEntityIntersectionPE::desc());
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  bool picked(ZaDbVisualSelection::Mode mode, std::vector<ZaGePoint3d> pts) {
    ZaSmartPtr<ZaDbSelectionSet> set =
        ZaDbSelectionSet::selectInView(view, model, model, int(pts.size()), pts.data(), mode, 0, nullptr);
    return set->objectIdArray().size() == 1;
  }
};
}  // namespace zatest_ZaDbCurveSelectionTest
namespace zatest_ZaDbCurveSelectionTest {

TEST(ZaDbCurveSelection, CurvesAreJudgedByTheirGeometry) {
  Fixture x;
  using V = ZaDbVisualSelection;
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    bool picked;
  } cases[] = {
      {"crossing in a corner of the box, off the circle", V::kCrossing, {{6.6, 6.6, 0}, {7, 7, 0}}, false},
      {"crossing over the circle", V::kCrossing, {{6.5, 4.5, 0}, {7.5, 5.5, 0}}, true},
      {"crossing inside the circle, touching nothing", V::kCrossing, {{4.5, 4.5, 0}, {5.5, 5.5, 0}}, false},
      {"window around the circle", V::kWindow, {{2, 2, 0}, {8, 8, 0}}, true},
      {"window cutting the circle", V::kWindow, {{4, 2, 0}, {8, 8, 0}}, false},
      {"window polygon holding the circle but not its box", V::kWindowPolygon,
       {{5, 2, 0}, {8, 5, 0}, {5, 8, 0}, {2, 5, 0}}, true},
      {"window polygon cutting the circle", V::kWindowPolygon, {{5, 2.5, 0}, {7.5, 5, 0}, {5, 7.5, 0}, {2.5, 5, 0}},
       false},
      {"crossing polygon inside the circle", V::kCrossingPolygon, {{4.5, 4.5, 0}, {5.5, 4.5, 0}, {5, 5.5, 0}}, false},
      {"crossing polygon holding the circle", V::kCrossingPolygon, {{5, 2, 0}, {8, 5, 0}, {5, 8, 0}, {2, 5, 0}}, true},
      {"fence across the circle", V::kFence, {{0, 5.5, 0}, {4, 5.5, 0}}, true},
      {"fence through the box only", V::kFence, {{6.6, 7, 0}, {7, 6.6, 0}}, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x.picked(row.mode, row.points), row.picked);
  }
}

// Catches curve primitives flattened the wrong way round (a clockwise
// sweep drawn counter-clockwise, an ellipse's axes swapped) or judged by
// the box: without the entities module each drawn curve answers by its
// flattened points. Each curve is tried with a small crossing near the
// centre (inside every box, on no curve), one over (52.83, -37.17) on the
// upper right of the circle of radius 4, one over (52.83, -42.83) on its
// lower right, and one over (52.83, -38.59) on the ellipse with radii 4
// and 2.
TEST(ZaDbCurveSelection, CurvePrimitivesAreFlattenedWhereTheyRun) {
  Fixture x;
  zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
  ScopedRxClass<TestCurve> curveClass;
  const double quarter = std::acos(-1.0) / 2;
  const ZaGePoint3d c(50, -40, 0);
  const struct {
    const char* name;
    std::function<void(ZaGiWorldGeometry&)> draw;
    bool upper, lower, onEllipse;
  } cases[] = {
      {"quarter arc counter-clockwise",
       [&](ZaGiWorldGeometry& g) { g.circularArc(c, 4, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, quarter); },
       true, false, false},
      {"quarter arc clockwise",
       [&](ZaGiWorldGeometry& g) { g.circularArc(c, 4, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, -quarter); },
       false, true, false},
      {"arc through three points",
       [&](ZaGiWorldGeometry& g) { g.circularArc({54, -40, 0}, {52.8284, -37.1716, 0}, {50, -36, 0}); }, true,
       false, false},
      {"circle through three points", [&](ZaGiWorldGeometry& g) { g.circle({54, -40, 0}, {50, -36, 0}, {46, -40, 0}); },
       true, true, false},
      {"elliptical quarter",
       [&](ZaGiWorldGeometry& g) {
         g.ellipArc(ZaGeEllipArc3d(c, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 4, 2, 0, quarter));
       },
       false, false, true},
  };
  const auto picked = [&](const ZaDbObjectId& id, double x0, double y0) {
    const std::vector<ZaGePoint3d> pts = {{x0, y0, 0}, {x0 + 0.4, y0 + 0.4, 0}};
    return ZaDbSelectionSet::selectInView(x.view, x.model, x.model, 2, pts.data(), ZaDbVisualSelection::kCrossing, 0,
                                          nullptr)
        ->isMember(id);
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    auto* curve = new TestCurve;
    curve->draw = row.draw;
    const ZaDbObjectId id = x.f.db->append(x.model, curve);
    EXPECT_FALSE(picked(id, 50.2, -39.8));
    EXPECT_EQ(picked(id, 52.63, -37.37), row.upper);
    EXPECT_EQ(picked(id, 52.63, -43.03), row.lower);
    EXPECT_EQ(picked(id, 52.63, -38.79), row.onEllipse);
    ASSERT_EQ(x.f.write<TestCurve>(id)->erase(), eOk);
  }
}

// Without the entities module there are no lines to intersect the circle
// with: the circle as drawn, flattened finer than a device unit, answers
// instead of its box.
TEST(ZaDbCurveSelection, WithoutLinesTheDrawnCurveAnswers) {
  Fixture x;
  zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
  EXPECT_FALSE(x.picked(ZaDbVisualSelection::kCrossing, {{6.6, 6.6, 0}, {7, 7, 0}}));
  EXPECT_TRUE(x.picked(ZaDbVisualSelection::kCrossing, {{6.5, 4.5, 0}, {7.5, 5.5, 0}}));
  EXPECT_FALSE(x.picked(ZaDbVisualSelection::kWindow, {{4, 2, 0}, {8, 8, 0}}));
}

}  // namespace zatest_ZaDbCurveSelectionTest
