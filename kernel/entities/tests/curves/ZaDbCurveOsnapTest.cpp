// Object snaps of the curve classes against points worked out by hand, and
// the osnap overrule taking the entity's snaps over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbEntityOverrule.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_ZaDbCurveOsnapTest {
// The overrule class is added for ExtraSnap, which derives from it.
struct OsnapFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbOsnapOverrule> osnapOverrule;
};

// The height of the tangent points below. From (10, 0) to the circle of radius 2 around (6, 0) the
// distance is 4, so the points lie 2 * 2 / 4 = 1 from the centre along the axis, at x = 7, and
// sqrt(4 - 1) to either side.
const double kR3 = std::sqrt(3.0);
// Sine and cosine of 45 degrees, for the middle of the quarter arc.
const double kH = std::sqrt(0.5);

// One query and its answer. The nearest snap works from pick, the perpendicular and tangent snaps
// from last; marker 0 asks for the whole curve. An empty expected list means the call succeeds but
// finds nothing. The curve is not owned, so the test's smart pointer must outlive the table.
struct OsnapRow {
  const char* name;
  const ZaDbCurve* curve;
  ZaDb::OsnapMode mode;
  ZaGsMarker marker;
  ZaGePoint3d pick, last;
  std::vector<ZaGePoint3d> expected;
};

/// The points in x, then y order.
std::vector<ZaGePoint3d> sortedPoints(std::vector<ZaGePoint3d> pts) {
  std::sort(pts.begin(), pts.end(), [](const ZaGePoint3d& a, const ZaGePoint3d& b) {
    // Nearly equal x values count as the same. The circle's quadrants (6, 2) and (6, -2) may
    // differ in x by rounding, and a plain comparison could then order them differently in the two
    // lists.
    if (std::fabs(a.x - b.x) > 1e-9) return a.x < b.x;
    return a.y < b.y - 1e-9;
  });
  return pts;
}

// Both lists are sorted first, so a row fixes which points come back and how many times, but not
// their order.
void expectSnaps(const OsnapRow& row) {
  SCOPED_TRACE(row.name);
  ZaGePoint3dArray got;
  // The result must be eOk even where no point is expected, such as the centre of a line.
  ASSERT_EQ(row.curve->getOsnapPoints(row.mode, row.marker, row.pick, row.last, ZaGeMatrix3d::kIdentity, got), eOk);
  std::vector<ZaGePoint3d> found(got.begin(), got.end());
  found = sortedPoints(found);
  const std::vector<ZaGePoint3d> wanted = sortedPoints(row.expected);
  // Stops here on a missing or doubled point, which also keeps the loop below from indexing past
  // the shorter list.
  ASSERT_EQ(found.size(), wanted.size());
  for (size_t i = 0; i < found.size(); ++i) EXPECT_PT_NEAR(found[i], wanted[i], 1e-9);
}

/// Adds (9,9,9) to what the entity gives.
class ExtraSnap : public ZaStaticRxObject<ZaDbOsnapOverrule> {
 public:
  // Accepts everything; the class given to addOverrule does the narrowing.
  bool isApplicable(const ZaRxObject*) const override { return true; }
  ZaResult getOsnapPoints(const ZaDbEntity* e, ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pick,
                          const ZaGePoint3d& last, const ZaGeMatrix3d& view, ZaGePoint3dArray& points) override {
    // Added before the base call, so it comes first in the array, where the test looks for it.
    points.append(ZaGePoint3d(9, 9, 9));
    // The base passes the question on to the entity, so its own snaps follow the extra point.
    return ZaDbOsnapOverrule::getOsnapPoints(e, mode, marker, pick, last, view, points);
  }
  // The form with an insertion matrix is a separate virtual function; without this override a call
  // to it would not reach the code above directly.
  ZaResult getOsnapPoints(const ZaDbEntity* e, ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pick,
                          const ZaGePoint3d& last, const ZaGeMatrix3d& view, ZaGePoint3dArray& points,
                          const ZaGeMatrix3d& insertion) override {
    points.append(ZaGePoint3d(9, 9, 9));
    return ZaDbOsnapOverrule::getOsnapPoints(e, mode, marker, pick, last, view, points, insertion);
  }
};
}  // namespace zatest_ZaDbCurveOsnapTest
namespace zatest_ZaDbCurveOsnapTest {

// Catches snaps off their curve, missing or doubled candidates, quadrants
// and tangents outside an arc's sweep, and perpendicular feet past a
// segment's ends.
TEST(ZaDbCurveOsnap, SimpleCurvesGiveTheirPoints) {
  OsnapFixture f;
  const ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0)), kZaRxObjAttach);
  // Away from the origin, so a centre snap cannot be mistaken for a default point.
  const ZaSmartPtr<ZaDbCircle> circle(new ZaDbCircle(ZaGePoint3d(6, 0, 0), ZaGeVector3d::kZAxis, 2.0),
                                      kZaRxObjAttach);
  // A quarter circle from (1, 0) to (0, 1), which leaves three quarters where candidates must be
  // dropped.
  const ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 1.0, 0.0, kTestPi / 2),
                                kZaRxObjAttach);
  ZaSmartPtr<ZaDbEllipse> ellipse = makeEnt<ZaDbEllipse>();
  ellipse->set(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(4, 0, 0), 0.5);
  // The origin, used where the mode does not look at the point.
  const ZaGePoint3d o;
  // The circle's feet from (9, 4) lie along (3, 4) / 5 from its centre, 2 * (0.6, 0.8) = (1.2,
  // 1.6) to either side. From (2, 2) the arc's tangent points satisfy x + y = 0.5 on the unit
  // circle, about (0.91, -0.41) and its mirror, both outside the sweep. From (8, 0) the ellipse is
  // touched at x = 4 * 4 / 8 = 2, where y = 2 * sqrt(1 - 0.25).
  const OsnapRow rows[] = {
      {"line ends", line.get(), ZaDb::kOsModeEnd, 0, o, o, {{0, 0, 0}, {4, 0, 0}}},
      {"line middle", line.get(), ZaDb::kOsModeMid, 0, o, o, {{2, 0, 0}}},
      {"line foot", line.get(), ZaDb::kOsModePerp, 0, o, {1, 3, 0}, {{1, 0, 0}}},
      {"line foot past its end", line.get(), ZaDb::kOsModePerp, 0, o, {5, 3, 0}, {}},
      {"line nearest", line.get(), ZaDb::kOsModeNear, 0, {3, 1, 0}, o, {{3, 0, 0}}},
      {"line has no centre", line.get(), ZaDb::kOsModeCen, 0, o, o, {}},
      {"line start", line.get(), ZaDb::kOsModeStart, 0, o, o, {{0, 0, 0}}},
      {"circle centre", circle.get(), ZaDb::kOsModeCen, 0, o, o, {{6, 0, 0}}},
      {"circle quadrants", circle.get(), ZaDb::kOsModeQuad, 0, o, o, {{8, 0, 0}, {6, 2, 0}, {4, 0, 0}, {6, -2, 0}}},
      {"circle tangents", circle.get(), ZaDb::kOsModeTan, 0, o, {10, 0, 0}, {{7, kR3, 0}, {7, -kR3, 0}}},
      {"no tangent from inside", circle.get(), ZaDb::kOsModeTan, 0, o, {7, 0, 0}, {}},
      {"circle feet", circle.get(), ZaDb::kOsModePerp, 0, o, {9, 4, 0}, {{7.2, 1.6, 0}, {4.8, -1.6, 0}}},
      {"circle has no ends", circle.get(), ZaDb::kOsModeEnd, 0, o, o, {}},
      {"arc ends", arc.get(), ZaDb::kOsModeEnd, 0, o, o, {{1, 0, 0}, {0, 1, 0}}},
      {"arc middle", arc.get(), ZaDb::kOsModeMid, 0, o, o, {{kH, kH, 0}}},
      {"arc quadrants", arc.get(), ZaDb::kOsModeQuad, 0, o, o, {{1, 0, 0}, {0, 1, 0}}},
      {"arc tangent inside its sweep", arc.get(), ZaDb::kOsModeTan, 0, o, {2, 0, 0}, {{0.5, kR3 / 2, 0}}},
      {"arc tangents outside its sweep", arc.get(), ZaDb::kOsModeTan, 0, o, {2, 2, 0}, {}},
      {"arc foot", arc.get(), ZaDb::kOsModePerp, 0, o, {2, 2, 0}, {{kH, kH, 0}}},
      {"ellipse quadrants", ellipse.get(), ZaDb::kOsModeQuad, 0, o, o, {{4, 0, 0}, {0, 2, 0}, {-4, 0, 0}, {0, -2, 0}}},
      {"ellipse centre", ellipse.get(), ZaDb::kOsModeCen, 0, o, o, {{0, 0, 0}}},
      {"ellipse tangents", ellipse.get(), ZaDb::kOsModeTan, 0, o, {8, 0, 0}, {{2, kR3, 0}, {2, -kR3, 0}}},
  };
  for (const OsnapRow& row : rows) expectSnaps(row);
}

// A polyline's line and bulge arc (centre (4,2), radius 2, through (6,2)),
// and a quadratic spline over (0,0), (1,1), (2,0). Catches arc segments
// taken as straight, the bulge's side mixed up, a segment marker not
// obeyed, and a spline's middle by parameter rather than by length.
TEST(ZaDbCurveOsnap, PolylinesAndSplines) {
  OsnapFixture f;
  ZaSmartPtr<ZaDbPolyline> pl = makeEnt<ZaDbPolyline>();
  pl->addVertexAt(0, ZaGePoint2d(0, 0));
  // The bulge goes with the segment leaving this vertex, so the half circle runs from (4, 0) to
  // (4, 4), counter-clockwise through (6, 2).
  pl->addVertexAt(1, ZaGePoint2d(4, 0), 1.0);
  pl->addVertexAt(2, ZaGePoint2d(4, 4));
  ZaGePoint3dArray cps;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 0, 0)}) cps.append(p);
  // With these knots the curve is a single quadratic. Its point at 0.5 is (P0 + 2 P1 + P2) / 4 =
  // (1, 0.5), the middle and foot expected below.
  const double k[] = {0, 0, 0, 1, 1, 1};
  ZaSmartPtr<ZaDbCurve> spline;
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(ZaGeNurbCurve3d(2, ZaGeKnotVector(6, k), cps), spline), eOk);
  const ZaGePoint3d o;
  // Each segment gives both its ends, so the shared vertex (4, 0) comes twice. Segment markers
  // count from 1, and marker 2 leaves only the arc's ends. The fourth quadrant, (2, 2), is not on
  // the half circle.
  const OsnapRow rows[] = {
      {"vertices", pl.get(), ZaDb::kOsModeEnd, 0, o, o, {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}}},
      {"second segment's ends", pl.get(), ZaDb::kOsModeEnd, 2, o, o, {{4, 0, 0}, {4, 4, 0}}},
      {"segment middles", pl.get(), ZaDb::kOsModeMid, 0, o, o, {{2, 0, 0}, {6, 2, 0}}},
      {"arc centre", pl.get(), ZaDb::kOsModeCen, 0, o, o, {{4, 2, 0}}},
      {"arc quadrants", pl.get(), ZaDb::kOsModeQuad, 0, o, o, {{4, 0, 0}, {6, 2, 0}, {4, 4, 0}}},
      {"nearest on the arc", pl.get(), ZaDb::kOsModeNear, 0, {8, 2, 0}, o, {{6, 2, 0}}},
      {"spline ends", spline.get(), ZaDb::kOsModeEnd, 0, o, o, {{0, 0, 0}, {2, 0, 0}}},
      {"spline middle", spline.get(), ZaDb::kOsModeMid, 0, o, o, {{1, 0.5, 0}}},
      {"spline foot", spline.get(), ZaDb::kOsModePerp, 0, o, {1, 3, 0}, {{1, 0.5, 0}}},
  };
  for (const OsnapRow& row : rows) expectSnaps(row);
}

// Catches an overrule that is not asked (either form), and one still
// asked once overruling is switched off.
TEST(ZaDbCurveOsnap, OverruleTakesTheSnapsOver) {
  OsnapFixture f;
  ExtraSnap extra;
  // Registers the address of a local object, so it must be taken out again before extra goes out
  // of scope.
  ZaRxOverrule::addOverrule(ZaDbLine::desc(), &extra);
  const ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0)), kZaRxObjAttach);
  const ZaGePoint3d o;
  ZaGePoint3dArray on, inserted, off;
  // The switch is static, not tied to this line or this overrule, so the order of the calls below
  // decides which of them are overruled.
  ZaRxOverrule::setIsOverruling(true);
  line->getOsnapPoints(ZaDb::kOsModeMid, 0, o, o, ZaGeMatrix3d::kIdentity, on);
  line->getOsnapPoints(ZaDb::kOsModeMid, 0, o, o, ZaGeMatrix3d::kIdentity, inserted, ZaGeMatrix3d::kIdentity);
  ZaRxOverrule::setIsOverruling(false);
  line->getOsnapPoints(ZaDb::kOsModeMid, 0, o, o, ZaGeMatrix3d::kIdentity, off);
  // Removed before the first ASSERT: a failing one returns from the test at once and would leave
  // the registry pointing to a destroyed object.
  ZaRxOverrule::removeOverrule(ZaDbLine::desc(), &extra);
  ASSERT_EQ(on.length(), 2u);
  EXPECT_PT_NEAR(on[0], ZaGePoint3d(9, 9, 9), 0.0);
  EXPECT_PT_NEAR(on[1], ZaGePoint3d(2, 0, 0), 1e-12);
  // Exactly two also shows that the extra point was added once, not by both forms in turn.
  ASSERT_EQ(inserted.length(), 2u);  // the insertion form ends in the same points
  EXPECT_PT_NEAR(inserted[0], ZaGePoint3d(9, 9, 9), 0.0);
  ASSERT_EQ(off.length(), 1u);
  EXPECT_PT_NEAR(off[0], ZaGePoint3d(2, 0, 0), 1e-12);
}

}  // namespace zatest_ZaDbCurveOsnapTest
