// Tests of the 2D and 3D spline entity bases: knots, range, periodicity,
// knot domains, linearity of the control polygon and the slots left to the
// concrete kinds. A small polygon kind stands in for polylines and NURBS.
#include <gtest/gtest.h>

#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGeSplineEnt2d.h"
#include "geometry/curves/ZaGeSplineEnt2dImpl.h"
#include "geometry/curves/ZaGeSplineEnt3d.h"
#include "geometry/curves/ZaGeSplineEnt3dImpl.h"

namespace zatest_ZaGeSplineEntTest {

// Control polygon over [0, n - 1], evaluated piecewise linearly.
class Polygon2dImpl : public ZaGeSplineEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Polygon2dImpl)
  Polygon2dImpl(std::vector<ZaGePoint2d> pts, std::vector<double> knots, int deg, bool periodic)
      : m_pts(std::move(pts)), m_deg(deg) {
    m_knots.set(int(knots.size()), knots.data());
    m_range.set(0.0, double(m_pts.size()) - 1.0);
    m_periodic = periodic;
  }
  ZaGeEntity2dImpl* copy() const override { return geHeapNew<Polygon2dImpl>(*this); }
  int degree() const override { return m_deg; }
  int numControlPoints() const override { return int(m_pts.size()); }
  ZaGePoint2d controlPointAt(int i) const override { return m_pts.at(size_t(i)); }
  void evaluate(double t, int, ZaGeVector2d* v) const override {
    const size_t i = std::min(size_t(t), m_pts.size() - 2);
    v[0] = (m_pts[i] + (m_pts[i + 1] - m_pts[i]) * (t - double(i))).asVector();
  }
  void appendSamplePoints(double, double, double, ZaGePoint2dArray&, ZaGeDoubleArray*) const override {}

 private:
  std::vector<ZaGePoint2d> m_pts;
  int m_deg;
};

class Polygon2d : public ZaGeSplineEnt2d {
 public:
  Polygon2d(std::vector<ZaGePoint2d> pts, std::vector<double> knots = {0, 0, 1, 1}, int deg = 1,
            bool periodic = false) {
    connectTo(geHeapNew<Polygon2dImpl>(std::move(pts), std::move(knots), deg, periodic));
  }
  Polygon2d(const Polygon2d& src) : ZaGeSplineEnt2d(src) { connectTo(src.m_pImpl->copy()); }
};

class Polygon3dImpl : public ZaGeSplineEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Polygon3dImpl)
  Polygon3dImpl(std::vector<ZaGePoint3d> pts, std::vector<double> knots, int deg, bool periodic)
      : m_pts(std::move(pts)), m_deg(deg) {
    m_knots.set(int(knots.size()), knots.data());
    m_interval.set(0.0, 4.0);
    setIsPeriodic(periodic);
  }
  int degree() const override { return m_deg; }
  int numControlPoints() const override { return int(m_pts.size()); }
  ZaGePoint3d controlPointAt(int i) const override { return m_pts.at(size_t(i)); }
  void evaluate(double t, int, ZaGeVector3d* v) const override { v[0] = ZaGeVector3d(t, 2 * t, 0); }

 private:
  std::vector<ZaGePoint3d> m_pts;
  int m_deg;
};

// The bare base, as a kind sees it before setting its data.
class Bare2dImpl : public ZaGeSplineEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Bare2dImpl)
  void appendSamplePoints(double, double, double, ZaGePoint2dArray&, ZaGeDoubleArray*) const override {}
};

class Bare3dImpl : public ZaGeSplineEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Bare3dImpl)
};

ZaGePoint2d p2(double x, double y) { return ZaGePoint2d(x, y); }
ZaGePoint3d p3(double x, double y, double z) { return ZaGePoint3d(x, y, z); }

// Catches a base that starts with data, a bounded range or the periodic flag.
TEST(ZaGeSplineEnt, FreshBaseIsEmpty) {
  const Bare2dImpl b2;
  ZaGeInterval r;
  b2.getInterval(r);
  EXPECT_FALSE(r.isBoundedBelow() || r.isBoundedAbove());
  EXPECT_EQ(r.lowerBound(), 0.0);
  EXPECT_EQ(r.upperBound(), 0.0);
  EXPECT_EQ(r.tolerance(), 1e-12);
  double period = 7.0;
  EXPECT_FALSE(b2.isPeriodic(period));
  EXPECT_EQ(period, 7.0);
  EXPECT_THROW(b2.knotAt(0), ZaError_InvalidIndex);
  EXPECT_EQ(b2.knots().tolerance(), 1e-9);
  EXPECT_EQ(b2.type(), ZaGe::kSplineEnt2d);
  EXPECT_TRUE(b2.isKindOf(ZaGe::kCurve2d));

  const Bare3dImpl b3;
  EXPECT_EQ(b3.startParam(), 0.0);
  EXPECT_EQ(b3.endParam(), 0.0);
  EXPECT_FALSE(b3.isPeriodic(period));
  EXPECT_EQ(b3.type(), ZaGe::kSplineEnt3d);
  EXPECT_TRUE(b3.isKindOf(ZaGe::kCurve3d));
}

// Catches off-by-one knot index checks and a knot write that reaches a copy
// sharing the knot array.
TEST(ZaGeSplineEnt, KnotAccessAndSharing) {
  Polygon2d a({p2(0, 0), p2(1, 0)});
  EXPECT_EQ(a.numKnots(), 4);
  EXPECT_EQ(a.knotAt(3), 1.0);
  EXPECT_THROW(a.knotAt(4), ZaError_InvalidIndex);
  EXPECT_THROW(a.knotAt(-1), ZaError_InvalidIndex);
  EXPECT_THROW(a.setKnotAt(4, 9.0), ZaError_InvalidIndex);
  const Polygon2d b(a);
  a.setKnotAt(1, 0.5);
  EXPECT_EQ(a.knotAt(1), 0.5);
  EXPECT_EQ(b.knotAt(1), 0.0);
  EXPECT_EQ(a.order(), 2);
  EXPECT_EQ(Polygon2d({p2(0, 0), p2(1, 0)}, {0, 0, 1, 1}, 3).order(), 4);

  Polygon3dImpl c({p3(0, 0, 0)}, {0, 0, 1, 1}, 1, false);
  const Polygon3dImpl d(c);
  c.setKnotAt(0, -1.0);
  EXPECT_EQ(d.knotAt(0), 0.0);
  EXPECT_THROW(c.setKnotAt(-1, 9.0), ZaError_InvalidIndex);
  EXPECT_EQ(c.knotAt(0), -1.0);
}

// Catches end points not taken from the range, and a wrong period.
TEST(ZaGeSplineEnt, RangeEndPointsAndPeriod) {
  const Polygon2d open({p2(0, 0), p2(2, 0), p2(2, 3)});
  EXPECT_EQ(open.startParam(), 0.0);
  EXPECT_EQ(open.endParam(), 2.0);
  EXPECT_EQ(open.startPoint(), p2(0, 0));
  EXPECT_EQ(open.endPoint(), p2(2, 3));
  double period = -1;
  EXPECT_FALSE(open.isPeriodic(period));
  const Polygon2d ring({p2(0, 0), p2(1, 0), p2(1, 1), p2(0, 1), p2(0, 0)}, {0, 1, 2, 3, 4}, 1, true);
  EXPECT_TRUE(ring.isPeriodic(period));
  EXPECT_EQ(period, 4.0);

  const Polygon3dImpl c({}, {0, 1}, 1, true);
  EXPECT_TRUE(c.isPeriodic(period));
  EXPECT_EQ(period, 4.0);
  ZaGeInterval r;
  ZaGePoint3d s, e;
  c.getInterval(r, s, e);
  EXPECT_EQ(s, p3(0, 0, 0));
  EXPECT_EQ(e, p3(4, 8, 0));
}

// Catches knot domains read at the wrong index and periodic curves not using
// the whole knot vector.
TEST(ZaGeSplineEnt, KnotDomain) {
  const std::vector<double> k = {0, 0, 0, 1, 2, 2, 2};
  const Polygon3dImpl quad({}, k, 2, false);
  EXPECT_EQ(quad.startDomain(), 0.0);
  EXPECT_EQ(quad.endDomain(), 2.0);
  const Polygon3dImpl poly({}, {0, 1, 3}, 0, false);
  EXPECT_EQ(poly.startDomain(), 0.0);
  EXPECT_EQ(poly.endDomain(), 3.0);
  const Polygon3dImpl periodic({}, {-1, 0, 1, 5}, 3, true);
  EXPECT_EQ(periodic.startDomain(), -1.0);
  EXPECT_EQ(periodic.endDomain(), 5.0);
  const Polygon3dImpl tooShort({}, {0, 1}, 3, false);
  EXPECT_THROW(tooShort.startDomain(), ZaError_InvalidIndex);
  EXPECT_THROW(tooShort.endDomain(), ZaError_InvalidIndex);
}

// Catches a linearity test that ignores the tolerance, accepts a closed
// curve or too few points, or overwrites the line on failure.
TEST(ZaGeSplineEnt, IsLinear2d) {
  const auto poly = [](std::vector<ZaGePoint2d> pts) { return Polygon2dImpl(std::move(pts), {0, 1}, 1, false); };
  const ZaGeTol& tol = ZaGeContext::gTol;
  ZaGeLine2dImpl line(p2(9, 9), ZaGeVector2d(0, 1));
  EXPECT_FALSE(poly({p2(0, 0), p2(1, 1), p2(2, 0)}).isLinear(line, tol));
  EXPECT_FALSE(poly({p2(0, 0)}).isLinear(line, tol));
  EXPECT_FALSE(poly({p2(0, 0), p2(1, 0), p2(2, 0), p2(0, 0)}).isLinear(line, tol));
  EXPECT_EQ(line.pointOnLine(), p2(9, 9));
  ASSERT_TRUE(poly({p2(0, 0), p2(1, 1e-11), p2(2, 0)}).isLinear(line, tol));
  EXPECT_EQ(line.pointOnLine(), p2(0, 0));
  EXPECT_EQ(line.vector(), ZaGeVector2d(2, 0));
}

// Catches a closed control polygon taken as linear, inner points not
// checked, and the two-point case refused.
TEST(ZaGeSplineEnt, IsLinear3d) {
  const auto poly = [](std::vector<ZaGePoint3d> pts) { return Polygon3dImpl(std::move(pts), {0, 1}, 1, false); };
  const ZaGeTol& tol = ZaGeContext::gTol;
  ZaGeLine3dImpl line(p3(9, 9, 9), ZaGeVector3d(0, 0, 1));
  EXPECT_FALSE(poly({p3(1, 1, 1), p3(1, 1, 1), p3(1, 1, 1)}).isLinear(line, tol));
  EXPECT_FALSE(poly({p3(0, 0, 0), p3(1, 1, 0), p3(2, 0, 0)}).isLinear(line, tol));
  EXPECT_EQ(line.pointOnLine(), p3(9, 9, 9));
  ASSERT_TRUE(poly({p3(0, 0, 0), p3(1, 2, 3)}).isLinear(line, tol));
  EXPECT_EQ(line.pointOnLine(), p3(0, 0, 0));
  EXPECT_EQ(line.storedDirection(), ZaGeVector3d(1, 2, 3));
}

// Catches slots left to the kinds that answer instead of reporting, and
// wrong neutral answers when the hook returns.
TEST(ZaGeSplineEnt, SlotsLeftToTheKinds) {
  Bare2dImpl b2;
  try {
    b2.degree();
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method degree for Ge type kSplineEnt2d");
  }
  Bare3dImpl b3;
  EXPECT_THROW(b3.controlPointAt(0), ZaError_GeNotImplemted);
  RecordingHook hook;
  EXPECT_FALSE(b2.isRational());
  EXPECT_EQ(b2.numControlPoints(), 0);
  EXPECT_EQ(b2.controlPointAt(1), ZaGePoint2d::kOrigin);
  EXPECT_EQ(b2.copy(), nullptr);
  EXPECT_EQ(&b3.setControlPointAt(0, p3(1, 1, 1)), &b3);
  EXPECT_FALSE(b3.hasFitData());
  EXPECT_EQ(b3.continuityAtKnot(0, ZaGeContext::gTol), 0);
  EXPECT_EQ(b3.copy(), nullptr);
  EXPECT_EQ(RecordingHook::codes().size(), 8u);
}

}  // namespace zatest_ZaGeSplineEntTest
