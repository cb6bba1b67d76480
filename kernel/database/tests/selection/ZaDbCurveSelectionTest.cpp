// Selection of an entity that draws a curve: judged by the entity's own
// intersections with the selection outline and by a point of its curve,
// not by its box. The circle and the outline lie in the plan view's plane;
// the expected sets follow from the circle (centre (5,5), radius 2) by
// hand, each row noting where the box alone would answer otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/testsupport/DbEntityTestSupport.h"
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
