#include <gtest/gtest.h>

#include <cmath>

#include "gi/nodes/GiPlaneProjector.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_GiPlaneProjectorTest {

// A plane projector created by name, enabled between an entry point and a
// call log.
class GiPlaneProjectorTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiPlaneProjector> projectorClass;
  ZaSmartPtr<ZaGiPlaneProjector> projector;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;

  void SetUp() override {
    projector = ZaGiPlaneProjector::createObject();
    ASSERT_FALSE(projector.isNull());
    projector->input().addSourceNode(entry);
    projector->output().setDestGeometry(sink);
  }
  void TearDown() override { projector->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

// Catches a node that is not bypassed while disabled or does not start on
// the XY plane.
TEST_F(GiPlaneProjectorTest, StartsDisabledOnTheXYPlane) {
  EXPECT_FALSE(projector->isEnabled());
  EXPECT_EQ(&in(), &sink);
  EXPECT_EQ(projector->projectionDirection(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(projector->plane().pointOnPlane(), ZaGePoint3d(0, 0, 0));
  projector->enable();
  EXPECT_NE(&in(), &sink);
  const ZaGePoint3d pts[] = {{1, 2, 3}, {4, 5, -6}};
  in().polylineProc(2, pts, nullptr, nullptr, -1);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 2 (1,2,0)(4,5,0) n- e- m-1"});
}

// Catches points that do not land on a raised plane, vectors that keep an
// offset, and extrusions along the normal that survive.
TEST_F(GiPlaneProjectorTest, RaisedPlaneMovesPointsNotVectors) {
  projector->setPlane(ZaGePlane(ZaGePoint3d(0, 0, 5), ZaGeVector3d(0, 0, 1)));
  projector->enable();
  const ZaGeVector3d up(0, 0, 2);
  const ZaGePoint3d pts[] = {{1, 2, 3}, {4, 5, -6}};
  in().polylineProc(2, pts, nullptr, &up, -1);
  in().rowOfDotsProc(3, {1, 1, 1}, {1, 0, 1});
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (1,2,5)(4,5,5) n- e- m-1",
                                                  "dots 3 (1,1,5)(1,0,0)"}));
}

// Catches circles facing the plane that are not kept as circles with the
// stored direction, and circles across it that are not flattened. Plane:
// through (1,1,1) with normal (1,1,1)/sqrt(3); the circle's center
// (3,3,3) lies 2 sqrt(3) above it and projects to (1,1,1).
TEST_F(GiPlaneProjectorTest, CirclesOnATiltedPlane) {
  const ZaGeVector3d n = ZaGeVector3d(1, 1, 1).normal();
  projector->setPlane(ZaGePlane(ZaGePoint3d(1, 1, 1), n));
  projector->enable();
  in().circleProc({3, 3, 3}, 2, -n, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], "circle (1,1,1) r2 n(-0.57735,-0.57735,-0.57735) e-");
  sink.calls.clear();
  // A circle whose plane holds the normal: a flat, closed elliptical arc.
  const ZaGeVector3d across = ZaGeVector3d(1, -1, 0).normal();
  in().circleProc({3, 3, 3}, 2, across, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("ellipse (1,1,1)", 0), 0u) << sink.calls[0];
  EXPECT_NE(sink.calls[0].find(" t2 "), std::string::npos) << sink.calls[0];
  // Every point of it lies on the plane and on the line through (1,1,1)
  // along (1,1,-2), the projection of the circle's plane.
  const ZaGeEllipArc3d& e = sink.lastEllipse;
  const ZaGeVector3d line = ZaGeVector3d(1, 1, -2).normal();
  for (double t : {0.0, 1.0, 2.0, 4.0}) {
    const ZaGeVector3d d =
        e.majorAxis() * (e.majorRadius() * std::cos(t)) + e.minorAxis() * (e.minorRadius() * std::sin(t));
    EXPECT_NEAR(d.dotProduct(n), 0.0, 1e-9);
    EXPECT_NEAR(d.crossProduct(line).length(), 0.0, 1e-9);
  }
}

}  // namespace zatest_GiPlaneProjectorTest
