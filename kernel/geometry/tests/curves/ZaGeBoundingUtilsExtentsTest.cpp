// Tests of the sampled extents of 2D curves, of arcs through their period
// and of surfaces with a periodic direction.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace zatest_ZaGeBoundingUtilsExtentsTest {

using BU = ZaGeBoundingUtils;

// The unit circle over [0, 2pi] (periodic) or the parabola (t, t^2) over
// [0, 2]; neither has extents of its own.
class Sample2dImpl : public ZaGeCurve2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Sample2dImpl)
  explicit Sample2dImpl(bool circle) : circle(circle) {}
  ZaGeEntity2dImpl* copy() const override { return geHeapNew<Sample2dImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override { r = circle ? ZaGeInterval(0, 2 * M_PI) : ZaGeInterval(0, 2); }
  bool isPeriodic(double& period) const override {
    period = 2 * M_PI;
    return circle;
  }
  void evaluate(double t, int order, ZaGeVector2d* v) const override {
    v[0] = circle ? ZaGeVector2d(std::cos(t), std::sin(t)) : ZaGeVector2d(t, t * t);
    if (order >= 1) v[1] = circle ? ZaGeVector2d(-std::sin(t), std::cos(t)) : ZaGeVector2d(1, 2 * t);
  }
  // Uniform samples stand in for a tessellator: the tests are about which
  // interval gets sampled and how the frame is applied.
  void appendSamplePoints(double from, double to, double, ZaGePoint2dArray& pts,
                          ZaGeDoubleArray* params) const override {
    for (int i = 0; i <= 2000; ++i) {
      const double t = from + (to - from) * i / 2000.0;
      pts.append(evalPoint(t));
      if (params) params->append(t);
    }
  }
  using ZaGeCurve2dImpl::appendSamplePoints;
  bool circle;
};

class Sample2d : public ZaGeCurve2d {
 public:
  explicit Sample2d(bool circle) { connectTo(geHeapNew<Sample2dImpl>(circle)); }
};

void expectBox(const ZaGeExtents2d& e, double x0, double y0, double x1, double y1, double eps) {
  expectNear(e.minPoint(), {x0, y0}, eps);
  expectNear(e.maxPoint(), {x1, y1}, eps);
}

void expectBox(const ZaGeExtents3d& e, const ZaGePoint3d& lo, const ZaGePoint3d& hi, double eps) {
  expectNear(e.minPoint(), lo, eps);
  expectNear(e.maxPoint(), hi, eps);
}

// Catches a periodic request not moved into the interval, a frame applied
// forwards instead of inverted, and misses that are not reported.
TEST(ZaGeBoundingUtils, CurveExtents2d) {
  const Sample2d circle(true);
  expectBox(BU::getGeomExtentsGeneric(circle, ZaGeInterval(2 * M_PI, 3 * M_PI)), -1, 0, 1, 1, 1e-9);
  const Sample2d parabola(false);
  expectBox(BU::getGeomExtentsGeneric(parabola, ZaGeInterval()), 0, 0, 2, 4, 1e-12);
  // Frame: 30 degrees counter-clockwise about (1, 2); box of the local
  // coordinates (numpy over a fine grid).
  const ZaGeMatrix2d frame = ZaGeMatrix2d::translation({1, 2}) * ZaGeMatrix2d::rotation(M_PI / 6);
  expectBox(BU::getGeomExtentsGeneric(parabola, ZaGeInterval(), &frame), -1.8660254037844384, -1.3042195912175647,
            1.8660254037844384, 1.2320508075688772, 1e-6);
  EXPECT_THROW(BU::getGeomExtentsGeneric(parabola, ZaGeInterval(3, 4)), ZaError);
}

// Catches the 2D curve base still reporting its extents as not implemented,
// and a request that the base does not pass on.
TEST(ZaGeBoundingUtils, CurveBase2dUsesGenericExtents) {
  const Sample2d parabola(false);
  expectBox(parabola.getGeomExtents(ZaGeInterval(1, 2), nullptr), 1, 1, 2, 4, 1e-12);
  const ZaGeBoundBlock2d block = parabola.orthoBoundBlock();
  ZaGePoint2d lo, hi;
  block.getMinMaxPoints(lo, hi);
  expectNear(lo, {-1e-8, -1e-8}, 1e-12);
  expectNear(hi, {2 + 1e-8, 4 + 1e-8}, 1e-12);
}

// Catches arcs treated as periodic only when they are full circles: a
// request one period away from a quarter arc must still find the arc.
TEST(ZaGeBoundingUtils, ArcRequestsMovedByPeriod) {
  const double c = std::cos(M_PI / 4);
  const ZaGeInterval request(2 * M_PI, 2 * M_PI + M_PI / 4);
  const ZaGeCircArc3d arc3({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, M_PI / 2);
  expectBox(BU::getGeomExtentsGeneric(arc3, request), {c, 0, 0}, {1, c, 0}, 1e-9);
  const ZaGeCircArc2d arc2({0, 0}, 1, 0, M_PI / 2);
  expectBox(BU::getGeomExtentsGeneric(arc2, request), c, 0, 1, c, 1e-9);
  double period = 0;
  EXPECT_TRUE(ZaGePeriodUtils::isCurvePeriodic(&arc2, &period));
  EXPECT_EQ(period, 6.283185307179586);
  const ZaGeCurve2d* none = nullptr;
  EXPECT_FALSE(ZaGePeriodUtils::isCurvePeriodic(none, &period));
}

// A cylinder of radius 1 about z: u the height over [0, 1], v the angle over
// [0, 2pi], closed in v only; `open` makes it claim no closure at all.
class CylinderImpl : public ZaGeSurfaceImpl {
 public:
  ZA_GEHEAP_OPERATORS(CylinderImpl)
  explicit CylinderImpl(bool open) : open(open) {}
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<CylinderImpl>(*this); }
  void getEnvelope(ZaGeInterval& u, ZaGeInterval& v) const override {
    u = ZaGeInterval(0, 1);
    v = ZaGeInterval(0, 2 * M_PI);
  }
  bool isClosedInU(const ZaGeTol&) const override { return false; }
  bool isClosedInV(const ZaGeTol&) const override { return !open; }
  void evaluate(const ZaGePoint2d& p, int, ZaGeVector3d* d, ZaGeVector3d*) const override {
    if (d) d[0] = ZaGeVector3d(std::cos(p.y), std::sin(p.y), p.x);
  }
  bool open;
};

// Catches a periodic direction intersected like any other: the request
// [2pi, 3pi] would only touch the envelope at the seam.
TEST(ZaGeBoundingUtils, SurfaceExtentsPeriodic) {
  const ZaGeSurface cylinder(geHeapNew<CylinderImpl>(false));
  const ZaGeUvBox past(ZaGeInterval(0.5, 2), ZaGeInterval(2 * M_PI, 3 * M_PI));
  expectBox(BU::getGeomExtentsGeneric(cylinder, past), {-1, 0, 0.5}, {1, 1, 1}, 1e-12);
  const ZaGeUvBox across(ZaGeInterval(0, 1), ZaGeInterval(-M_PI / 2, M_PI / 2));
  expectBox(BU::getGeomExtentsGeneric(cylinder, across), {0, -1, 0}, {1, 1, 1}, 1e-12);
  // The whole envelope: the grid's own extremes, v = 2pi k/10 (numpy).
  const double s = 0.9510565162951538;
  expectBox(BU::getGeomExtentsGeneric(cylinder, ZaGeUvBox()), {-1, -s, 0}, {1, s, 1}, 1e-12);
  EXPECT_THROW(BU::getGeomExtentsGeneric(cylinder, ZaGeUvBox(ZaGeInterval(5, 6), ZaGeInterval(0, 1))), ZaError);
  // Not closed: the same request keeps only the seam.
  const ZaGeSurface open(geHeapNew<CylinderImpl>(true));
  expectBox(BU::getGeomExtentsGeneric(open, past), {1, 0, 0.5}, {1, 0, 1}, 1e-12);
}

}  // namespace zatest_ZaGeBoundingUtilsExtentsTest
