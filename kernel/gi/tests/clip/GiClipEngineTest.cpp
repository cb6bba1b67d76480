// The prism clip engine: boundary set-up, crossings, point tests and the
// pieces of polylines handed to reactors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gi/clip/GiClipEngine.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_giclipengine {
using namespace ZaGiClip;

/// Logs pieces as text: "v(x,y,z)#i" per vertex and "|" per end.
class LogReactor : public Reactor {
 public:
  std::string log;
  void addVertex(const ZaGePoint3d& p, std::int32_t index) override { log += "v" + giPt(p) + "#" + std::to_string(index); }
  using Reactor::addVertex;
  void end() override { log += "|"; }
};

constexpr double kMax = Environment::kNoLimit;

std::vector<ZaGePoint2d> lShape() {
  // An L: the square (0,0)-(10,10) without (5,5)-(10,10); counter-clockwise.
  return {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
}
}  // namespace zatest_giclipengine
namespace zatest_giclipengine {

// Catches loops left in the caller's orientation.
TEST(GiClipEngine, LoopsAreOrientedWhicheverWayTheBoundaryRuns) {
  std::vector<ZaGePoint2d> ccw = lShape();
  std::vector<ZaGePoint2d> cw(ccw.rbegin(), ccw.rend());
  for (const auto* pts : {&ccw, &cw}) {
    Environment env;
    env.setBoundary(static_cast<std::int32_t>(pts->size()), pts->data(), -kMax, kMax, 1e-9);
    EXPECT_TRUE(env.m_cwLoop.calcOrientation());
    EXPECT_FALSE(env.m_ccwLoop.calcOrientation());
    EXPECT_EQ(env.m_cwLoop.vertexCount(), 6);
    EXPECT_DOUBLE_EQ(env.m_zTol, 1e-9);  // no limits: the base tolerance
  }
  Environment env;
  ZaGePoint2d one(1, 1);
  EXPECT_THROW(env.setBoundary(1, &one, -kMax, kMax, 1e-9), ZaError);
}

// Catches a slab clip that moves limits by noise or keeps a parallel line
// outside.
TEST(GiClipEngine, OrthoClipNarrowsOneSide) {
  double t0 = 0, t1 = 1;
  EXPECT_TRUE(Environment::orthoClip(-1.0, 2.0, 0.0, t0, t1, false, 0.0));  // z from -1 to 1, lower 0
  EXPECT_DOUBLE_EQ(t0, 0.5);
  EXPECT_DOUBLE_EQ(t1, 1.0);
  t0 = 0, t1 = 1;
  EXPECT_FALSE(Environment::orthoClip(2.0, 1.0, 1.0, t0, t1, true, 0.0));  // wholly above
  EXPECT_TRUE(Environment::orthoClip(1.0, 0.0, 1.0, t0, t1, true, 0.0));   // parallel, on the bound
  EXPECT_FALSE(Environment::orthoClip(1.0, 0.0, 2.0, t0, t1, false, 0.0));
}

// Catches rectangle cuts at the wrong place, pieces without an end, and
// the wholly inside or outside results.
TEST(GiClipEngine, RectangleClipsPolylines) {
  Environment env;
  std::vector<ZaGePoint2d> rect{{0, 0}, {10, 5}};
  env.setBoundary(2, rect.data(), -kMax, kMax, 1e-9);
  struct Row {
    std::vector<ZaGePoint3d> pts;
    int result;
    std::string log;
  } rows[] = {
      {{{-5, 2, 0}, {5, 2, 0}}, 0, "v(0,2,0)#0v(5,2,0)#2|"},
      {{{1, 1, 0}, {2, 2, 0}, {3, 1, 0}}, 1, "v(1,1,0)#0v(2,2,0)#1v(3,1,0)#3|"},
      {{{-1, -1, 0}, {-2, -2, 0}}, 2, ""},
      {{{-2, 1, 0}, {12, 1, 0}, {12, 3, 0}, {-2, 3, 0}}, 0, "v(0,1,0)#0v(10,1,0)#0|v(10,3,0)#2v(0,3,0)#2|"},
      {{{5, 0, 0}, {5, 5, 0}}, 1, "v(5,0,0)#0v(5,5,0)#2|"},  // on the edges, within tolerance
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.log);
    LogReactor r;
    EXPECT_EQ(env.m_cwLoop.clipPolyline(env, static_cast<std::int32_t>(row.pts.size()), row.pts.data(), r), row.result);
    EXPECT_EQ(r.log, row.log);
  }
  // A single point on the edge is outside: the point test is strict.
  LogReactor r;
  ZaGePoint3d onEdge(0, 2, 0);
  EXPECT_EQ(env.m_cwLoop.clipPolyline(env, 1, &onEdge, r), 2);
  ZaGePoint3d in(1, 2, 0);
  EXPECT_EQ(env.m_cwLoop.clipPolyline(env, 1, &in, r), 1);
  EXPECT_EQ(r.log, "v(1,2,0)#0|");
}

// Catches wrong parity at a non-convex boundary's vertices and cuts at the
// wrong parameters.
TEST(GiClipEngine, NonConvexBoundaryCutsAtCrossings) {
  Environment env;
  std::vector<ZaGePoint2d> l = lShape();
  env.setBoundary(static_cast<std::int32_t>(l.size()), l.data(), -kMax, kMax, 1e-9);
  struct Row {
    std::vector<ZaGePoint3d> pts;
    int result;
    std::string log;
  } rows[] = {
      // Across the notch: in, out through the notch, back in.
      {{{-1, 2, 0}, {12, 2, 0}}, 0, "v(0,2,0)#0v(10,2,0)#0|"},
      {{{2, 8, 0}, {8, 8, 0}}, 0, "v(2,8,0)#0v(5,8,0)#0|"},
      {{{2, 7, 0}, {8, 2, 0}}, 1, "v(2,7,0)#0v(8,2,0)#2|"},
      {{{7, 7, 0}, {9, 9, 0}}, 2, ""},
      // Through the reflex corner (5,5) diagonally: the boundary only touches.
      {{{1, 9, 0}, {9, 1, 0}}, 1, "v(1,9,0)#0v(9,1,0)#2|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.log);
    LogReactor r;
    EXPECT_EQ(env.m_cwLoop.clipPolyline(env, static_cast<std::int32_t>(row.pts.size()), row.pts.data(), r), row.result);
    EXPECT_EQ(r.log, row.log);
  }
}

// Catches a ray through a vertex counted twice, or a touching vertex
// counted at all.
TEST(GiClipEngine, PointTestAtBoundaryVertices) {
  Environment env;
  // A diamond; a horizontal ray from the left at y = 0 meets the left
  // vertex (-1,0) where the boundary passes through the line.
  std::vector<ZaGePoint2d> diamond{{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  env.setBoundary(4, diamond.data(), -kMax, kMax, 1e-9);
  env.m_params.clear();
  Loop::intersections(env, ZaGePoint2d(-5, 0), ZaGeVector2d(1, 0), -kMax, kMax, env.m_cwLoop.vertexCount(),
                      env.m_cwLoop.firstVertex(), env);
  EXPECT_EQ(env.m_params.length(), 2u);  // at the two side vertices, once each
  env.m_params.clear();
  Loop::intersections(env, ZaGePoint2d(-5, 1), ZaGeVector2d(1, 0), -kMax, kMax, env.m_cwLoop.vertexCount(),
                      env.m_cwLoop.firstVertex(), env);
  EXPECT_EQ(env.m_params.length(), 0u);  // only touches the top vertex
  EXPECT_TRUE(env.m_cwLoop.inside(env, ZaGePoint2d(0.2, 0.1)));
  EXPECT_FALSE(env.m_cwLoop.inside(env, ZaGePoint2d(0.9, 0.9)));
}

// Catches Z limits ignored or applied with the wrong sense.
TEST(GiClipEngine, ZLimitsKeepTheSlab) {
  Environment env;
  env.setBoundary(0, nullptr, 0.0, kMax, 1e-9);
  ZaGePoint3d seg[2] = {{0, 0, -1}, {0, 0, 1}};
  LogReactor r;
  EXPECT_EQ(env.m_cwLoop.clipPolyline(env, 2, seg, r), 0);
  EXPECT_EQ(r.log, "v(0,0,0)#0v(0,0,1)#2|");
  double t0 = -kMax, t1 = kMax;
  EXPECT_EQ(env.m_cwLoop.intersectSegment(env, ZaGePoint3d(0, 0, -1), ZaGeVector3d(0, 0, 2), t0, t1), -2);
  EXPECT_DOUBLE_EQ(t0, 0.5);
  t0 = 0, t1 = 1;
  EXPECT_EQ(env.m_cwLoop.intersectSegment(env, ZaGePoint3d(0, 0, -3), ZaGeVector3d(0, 0, 1), t0, t1), -1);
}

// Catches markers that ignore the piece's first segment.
TEST(GiClipEngine, PolylineReactorMarkers) {
  GiCallLog log;
  ZaGePoint3dArray buffer;
  PolylineClipReactor withBase(log, buffer, nullptr, nullptr, 100);
  withBase.addVertex(ZaGePoint3d(0, 0, 0), 3);
  withBase.addVertex(ZaGePoint3d(1, 0, 0), 4);
  withBase.end();
  PolylineClipReactor none(log, buffer, nullptr, nullptr, -1);
  none.addVertex(ZaGePoint3d(0, 0, 0), 3);
  none.addVertex(ZaGePoint3d(1, 0, 0), 4);
  none.end();
  PolylineClipReactorMoveZ lifted(log, buffer, nullptr, nullptr, -1, 7.0);
  lifted.drawPoint(ZaGePoint3d(2, 2, 2), 0);
  lifted.addVertex(ZaGePoint3d(1, 1, 1), 0);
  lifted.addVertex(ZaGePoint3d(2, 1, 1), 1);
  lifted.end();
  ASSERT_EQ(log.calls.size(), 4u);
  EXPECT_NE(log.calls[0].find("m103"), std::string::npos);
  EXPECT_NE(log.calls[1].find("m-1"), std::string::npos);
  EXPECT_NE(log.calls[3].find("(1,1,7)(2,1,7)"), std::string::npos);
}

}  // namespace zatest_giclipengine
