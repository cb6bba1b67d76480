#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gi/testsupport/GiTestSupport.h"
#include "gi/nodes/GiXYProjectorImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiXYProjectorTest {

// An entry point wired through an enabled projector into a call log.
struct ProjectorChain {
  ZaStaticRxObject<ZaGiXYProjectorImpl> node;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  ProjectorChain() {
    node.input().addSourceNode(entry);
    node.output().setDestGeometry(sink);
    node.enable();
  }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

// Catches a projector that is not bypassed while disabled, and a node class
// that cannot be created by name.
TEST(GiXYProjector, EnableAndDisableRelinkSources) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXYProjector> projector;
  ZaSmartPtr<ZaGiXYProjector> p = ZaGiXYProjector::createObject();
  ASSERT_FALSE(p.isNull());
  EXPECT_FALSE(p->isEnabled());
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  p->input().addSourceNode(entry);
  p->output().setDestGeometry(sink);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  p->enable();
  EXPECT_NE(&entry.destGeometry(), &sink);
  p->disable();
  EXPECT_EQ(&entry.destGeometry(), &sink);
  p->input().removeSourceNode(entry);
}

// Catches a tilted circle that does not project onto the exact ellipse.
TEST(GiXYProjector, TiltedCircleBecomesTheProjectedEllipse) {
  const double tilts[] = {0.3, 1.0, 1.5};
  for (double tilt : tilts) {
    SCOPED_TRACE("tilt " + giNum(tilt));
    ProjectorChain chain;
    const ZaGePoint3d c(1, 2, 3);
    const double r = 2.0;
    const ZaGeVector3d n(0, std::sin(tilt), std::cos(tilt));
    chain.in().circleProc(c, r, n, nullptr);
    ASSERT_EQ(chain.sink.calls.size(), 1u);
    EXPECT_NE(chain.sink.calls[0].find(" t2 "), std::string::npos) << chain.sink.calls[0];
    const ZaGeEllipArc3d& e = chain.sink.lastEllipse;
    EXPECT_NEAR(e.majorRadius(), r, 1e-9);
    EXPECT_NEAR(e.minorRadius(), r * std::cos(tilt), 1e-9);
    // Every point of the result lies on the projected circle: the circle's
    // points are c + r(cos t, cos(tilt) sin t ... ) seen from above.
    for (int k = 0; k <= 64; ++k) {
      const double t = e.startAng() + (e.endAng() - e.startAng()) * k / 64;
      const ZaGePoint3d p = e.evalPoint(t);
      const double u = (p.x - c.x) / r, v = (p.y - c.y) / (r * std::cos(tilt));
      EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
      EXPECT_EQ(p.z, 0.0);
    }
  }
}

// Catches normals, extrusions and degenerate curves not handled as the
// projection rules say.
TEST(GiXYProjector, NormalsExtrusionsAndDegenerateInput) {
  ProjectorChain chain;
  ZaGiConveyorGeometry& g = chain.in();
  const ZaGeVector3d up(0, 0, 3), slanted(1, 2, 3);
  g.polylineProc(0, nullptr, nullptr, &up, -1);
  const ZaGePoint3d pts[] = {{1, 2, 3}, {4, 5, 6}};
  g.polylineProc(2, pts, &up, &slanted, 9);
  g.circleProc({1, 1, 1}, 2, {0, 0, -5}, nullptr);
  g.circleProc({1, 1, 1}, 2, {1e-12, 0, 1}, nullptr);
  g.circleProc({1, 1, 1}, 0, {0, 0, 1}, nullptr);
  g.circleProc({1, 1, 1}, 0, {0, 1, 1}, nullptr);
  g.circleProc({0, 0, 1}, {1, 0, 1}, {2, 0, 1}, nullptr);
  g.circularArcProc({0, 0, 1}, {1, 0, 1}, {2, 0, 1}, kZaGiArcSimple, nullptr);
  g.circularArcProc({0, 0, 1}, {1, 0, 1}, {2, 0, 1}, kZaGiArcSector, nullptr);
  g.rayProc2({1, 1, 1}, {0, 0, 4});
  const ZaGePoint3d corners[2] = {{5, 0, 3}, {1, 2, -1}};
  g.setExtentsProc(corners, true);
  g.setExtentsProc(corners, false);
  std::uint32_t flags = 0;
  g.conveyorBoundaryInfoProc(ZaGeBoundBlock3d({0, 0, 0}, {1, 1, 1}), flags);
  EXPECT_EQ(chain.sink.calls, (std::vector<std::string>{
                                  "polyline 0  n- e- m-1",
                                  "polyline 2 (1,2,0)(4,5,0) n- e(1,2,0) m9",
                                  "circle (1,1,0) r2 n(0,0,-1) e-",
                                  "circle (1,1,0) r2 n(0,0,1) e-",
                                  "circle (1,1,0) r0 n(0,0,1) e-",
                                  "polyline 1 (1,1,0) n- e- m-1",
                                  "polyline 3 (0,0,0)(1,0,0)(2,0,0) n- e- m-1",
                                  "polyline 3 (0,0,0)(1,0,0)(2,0,0) n- e- m-1",
                                  "polygon 3 (0,0,0)(1,0,0)(2,0,0) n- e-",
                                  "ray (1,1,0)(1,1,0)",
                                  "extents (1,0,0)(5,2,0) t",
                                  "extents (5,0,3)(1,2,-1) f",
                                  "boundary 7",
                              }));
}

// Catches face normals counted for holes, or not turned towards the viewer.
TEST(GiXYProjector, ShellFaceNormalsFaceTheViewer) {
  ProjectorChain chain;
  const ZaGePoint3d pts[6] = {{0, 0, 1}, {4, 0, 2}, {0, 4, 3}, {1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
  const std::int32_t faces[] = {3, 0, 1, 2, -3, 3, 4, 5};
  const ZaGeVector3d normals[] = {{0.3, 0.1, -0.9}};
  ZaGiFaceData fd;
  fd.setNormals(normals);
  chain.in().shellProc(6, pts, 8, faces, nullptr, &fd, nullptr);
  EXPECT_EQ(chain.sink.calls, (std::vector<std::string>{
                                  "shell 6 (0,0,0)(4,0,0)(0,4,0)(1,1,0)(2,1,0)(1,2,0) [3 0 1 2 -3 3 4 5] fn(0,0,-1)"}));
}

}  // namespace zatest_GiXYProjectorTest
