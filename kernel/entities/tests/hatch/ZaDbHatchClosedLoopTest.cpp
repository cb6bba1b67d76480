// Closing open boundary loops: sorting, cutting, moving and bridging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EntCurveTestSupport.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/hatch/ZaDbHatch.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbHatchClosedLoopTest {
// Builds boundaries from lines, arcs, a spline and a circle stored in a database and has
// ZaDbHatch::makeClosedLoop join them into one ring of edges. The fixture's helpers return the
// object ids that go into the call, chained checks that the result closes and measures it, and
// freeAll deletes the curves, which the test owns after the call. Failing rows of the table expect
// an error and no edges.
struct ClosedLoopFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbSpline> splineClass;
  /// A spline of degree 1 through `pts`: its spans are straight.
  ZaDbObjectId polySpline(std::initializer_list<ZaGePoint3d> values) {
    ZaGePoint3dArray pts;
    for (const ZaGePoint3d& p : values) pts.append(p);
    ZaSmartPtr<ZaDbSpline> s = makeEnt<ZaDbSpline>();
    // The end knots are doubled: four points give 0, 0, 1, 2, 3, 3, which is points + degree + 1 =
    // 6 knots, and the curve then starts and ends on its end points.
    std::vector<double> knots{0.0};
    for (unsigned i = 0; i < pts.length(); ++i) knots.push_back(double(i));
    knots.push_back(double(pts.length() - 1));
    s->setNurbsData(1, false, false, false, pts, ZaGeKnotVector(int(knots.size()), knots.data()), ZaGeDoubleArray(),
                    1e-10);
    return db->append(db->modelSpaceId(), s.detach());
  }
  ZaDbObjectId line(double x0, double y0, double x1, double y1) {
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    l->setStartPoint(ZaGePoint3d(x0, y0, 0));
    l->setEndPoint(ZaGePoint3d(x1, y1, 0));
    return db->append(db->modelSpaceId(), l.detach());
  }
  ZaDbObjectId arc(double cx, double cy, double r, double a0, double a1) {
    ZaSmartPtr<ZaDbArc> a = makeEnt<ZaDbArc>();
    a->setCenter(ZaGePoint3d(cx, cy, 0));
    a->setRadius(r);
    a->setStartAngle(a0);
    a->setEndAngle(a1);
    return db->append(db->modelSpaceId(), a.detach());
  }
};

/// Whether the edges run head to tail and close; their chord area.
bool chained(const ZaArray<ZaGeCurve2d*>& edges, double tol, double& area) {
  // Reset first, so on a false return area holds only the part summed before the open joint.
  area = 0.0;
  for (unsigned i = 0; i < edges.length(); ++i) {
    ZaGePoint2d s, e, next;
    edges[i]->hasStartPoint(s);
    edges[i]->hasEndPoint(e);
    // The index wraps, so the last edge is checked against the first, and a single edge against
    // its own start.
    edges[(i + 1) % edges.length()]->hasStartPoint(next);
    if (e.distanceTo(next) > tol) return false;
    // Shoelace sum over the chords: positive for a counter-clockwise ring, negative for a
    // clockwise one, and an arc counts only as its chord.
    area += (s.x * e.y - e.x * s.y) / 2.0;
  }
  return true;
}

void freeAll(ZaArray<ZaGeCurve2d*>& edges) {
  for (ZaGeCurve2d* c : edges) delete c;
  edges.clear();
}
}  // namespace zatest_ZaDbHatchClosedLoopTest
namespace zatest_ZaDbHatchClosedLoopTest {

TEST(ZaDbHatchClosedLoop, RepairsJointsOrFails) {
  ClosedLoopFixture f;
  struct Row {
    const char* name;
    std::vector<ZaDbObjectId> ids;
    // Used for both values of ZaGeTol. The large box asks for 1e-9 and still has its 0.0009 gaps
    // joined, so this is not the only limit in play.
    double gap;
    ZaResult result;
    // Edges in the result, which can exceed the sources: the half circles of radius 5 and 5.02
    // leave a 0.02 gap on each side, and two bridges make 4.
    unsigned count;
    double area;  // absolute area of the chords, within 1e-5 of it or 0.06
  } rows[] = {
      {"shuffled rectangle, two reversed",
       {f.line(0, 0, 10, 0), f.line(0, 10, 10, 10), f.line(10, 0, 10, 10), f.line(0, 0, 0, 10)}, 0.1, eOk, 4, 100},
      {"overshooting corners cut back",
       {f.line(-0.05, 0, 10.05, 0), f.line(10, -0.05, 10, 10.05), f.line(10.05, 10, -0.05, 10),
        f.line(0, 10.05, 0, -0.05)},
       0.1, eOk, 4, 100},
      {"corners stopping short extended",
       {f.line(0.05, 0, 9.95, 0), f.line(10, 0.05, 10, 9.95), f.line(9.95, 10, 0.05, 10), f.line(0, 9.95, 0, 0.05)},
       0.1, eOk, 4, 100},
      {"offset parallel ends moved together",
       {f.line(0, 0, 10, 0), f.line(10, 0.01, 20, 0.01), f.line(20, 0.01, 20, 10), f.line(20, 10, 0, 10),
        f.line(0, 10, 0, 0)},
       0.1, eOk, 5, 199.9},
      {"gap between arcs bridged", {f.arc(0, 0, 5, 0, kTestPi), f.arc(0, 0, 5.02, kTestPi, kTestTwoPi)}, 0.1, eOk,
       4, 0},
      {"free ends too far apart", {f.line(0, 0, 10, 0), f.line(10, 0, 10, 10)}, 0.1, eInvalidInput, 0, 0},
      {"arc ends within the gap closed by a line", {f.arc(0, 0, 1, 0.0005, kTestTwoPi - 0.0005)}, 0.1, eOk, 2, 0},
      {"arc ends too far apart", {f.arc(0, 0, 1, 0, kTestPi)}, 0.1, eInvalidInput, 0, 0},
      {"large box joins within 1e-3",
       {f.line(0, 0, 600, 0), f.line(600.0009, 0, 600, 400), f.line(600, 400, 0, 400), f.line(0, 400.0009, 0, 0)},
       1e-9, eOk, 4, 240000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArray<ZaDbObjectId> ids;
    for (const ZaDbObjectId& id : row.ids) ids.append(id);
    ZaArray<ZaGeCurve2d*> edges;
    bool ordered = false;
    ASSERT_EQ(ZaDbHatch::makeClosedLoop(edges, ids, ZaGeTol(row.gap, row.gap), ordered), row.result);
    // A failure must leave the array empty, hence the 0 in those rows.
    EXPECT_EQ(edges.length(), row.count);
    double area = 0.0;
    if (row.result == eOk) {
      EXPECT_TRUE(chained(edges, 1e-3, area));
      // Rows with area 0 are not measured, as chords say little about arcs. For the others 0.06
      // governs the small shapes and the relative part the large box: 1e-5 * 240000 = 2.4.
      if (row.area > 0) {
        // Either line of a moved joint may move: 199.85 or 199.95.
        EXPECT_NEAR(std::fabs(area), row.area, std::max(1e-5 * row.area, 0.06));
      }
    }
    freeAll(edges);
  }
  // A line overshooting the start of a spline that begins just below it is
  // cut where the two cross, not stretched down to the spline's start.
  {
    ZaArray<ZaDbObjectId> ids;
    ids.append(f.line(0, 0, 10.05, 0));
    // The line's end (10.05,0) and the spline's start (10,-0.03) are about 0.058 apart, within the
    // gap of 0.1, so joining end to end would also be possible; the curves cross at (10,0).
    ids.append(f.polySpline({{10, -0.03, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}}));
    ZaArray<ZaGeCurve2d*> edges;
    bool ordered = false;
    ASSERT_EQ(ZaDbHatch::makeClosedLoop(edges, ids, ZaGeTol(0.1, 0.1), ordered), eOk);
    ASSERT_EQ(edges.length(), 2u);
    double area = 0.0;
    EXPECT_TRUE(chained(edges, 1e-6, area));
    for (ZaGeCurve2d* c : edges) {
      // The line is found by type, not by position, and its larger x is taken as the cut end, so
      // neither the order of the edges nor the line's direction matters.
      if (c->type() != ZaGe::kLineSeg2d) continue;
      ZaGePoint2d s, e;
      c->hasStartPoint(s);
      c->hasEndPoint(e);
      EXPECT_NEAR(std::max(s.x, e.x), 10.0, 1e-6);
      EXPECT_NEAR(std::fabs(s.y) + std::fabs(e.y), 0.0, 1e-6);
    }
    freeAll(edges);
  }
  // A circle on its own is closed already; no ids leave the edges alone.
  ZaSmartPtr<ZaDbCircle> c = makeEnt<ZaDbCircle>();
  c->setRadius(2);
  const ZaDbObjectId circle = f.db->append(f.db->modelSpaceId(), c.detach());
  ZaArray<ZaGeCurve2d*> edges;
  bool ordered = false;
  ASSERT_EQ(ZaDbHatch::makeClosedLoop(edges, arrayOf<ZaDbObjectId>({circle}), ZaGeTol(1e-6, 1e-6), ordered), eOk);
  EXPECT_EQ(edges.length(), 1u);
  EXPECT_EQ(ZaDbHatch::makeClosedLoop(edges, ZaArray<ZaDbObjectId>(), ZaGeTol(1e-6, 1e-6), ordered), eInvalidInput);
  EXPECT_EQ(edges.length(), 1u);
  freeAll(edges);
}

}  // namespace zatest_ZaDbHatchClosedLoopTest
