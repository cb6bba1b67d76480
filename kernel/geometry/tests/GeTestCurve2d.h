// A small parametric 2D curve for the tests of the 2D curve base, with exact
// values: a line, a unit circle and a constant point.
#pragma once

#include <cmath>

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeHeap.h"

enum class TestShape2d { kLine, kCircle, kPoint };

/// Implements only the primitives (interval, evaluate, copy, sampling by
/// deviation) and extents of the end points; reports kind kExternalCurve2d.
/// `paramOfFails` makes the point search fail with that code.
class TestCurve2dImpl : public ZaGeCurve2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(TestCurve2dImpl)
  TestCurve2dImpl(TestShape2d s, const ZaGeInterval& r) : shape(s), range(r) {}
  bool isKindOf(ZaGe::EntityId k) const override {
    return k == ZaGe::kExternalCurve2d || ZaGeCurve2dImpl::isKindOf(k);
  }
  ZaGe::EntityId type() const override { return ZaGe::kExternalCurve2d; }
  ZaGeEntity2dImpl* copy() const override { return geHeapNew<TestCurve2dImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override { r = range; }
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol&) const override {
    const auto& o = static_cast<const TestCurve2dImpl&>(other);
    return other.type() == type() && o.shape == shape && o.range == range;
  }
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* r,
                 const ZaGeTol& tol) const override {
    if (paramOfFails != eOk) throw ZaError(paramOfFails);
    return ZaGeCurve2dImpl::paramOf(curve, p, r, tol);
  }
  ZaGeExtents2d getGeomExtents(const ZaGeInterval& r, const ZaGeMatrix2d*) const override {
    ZaGeExtents2d ext;
    ext.addPoint(evalPoint(r.lowerBound())).addPoint(evalPoint(r.upperBound()));
    return ext;
  }
  void appendSamplePoints(double from, double to, double, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override {
    points.append(evalPoint(from));
    points.append(evalPoint(to));
    if (params) params->append(from);
  }
  using ZaGeCurve2dImpl::appendSamplePoints;
  using ZaGeCurve2dImpl::paramOf;
  void evaluate(double t, int order, ZaGeVector2d* v) const override {
    for (int i = 0; i <= order; ++i) v[i] = value(t, i);
  }
  ZaGeVector2d value(double t, int d) const {
    switch (shape) {
      case TestShape2d::kLine:
        return d == 0 ? ZaGeVector2d(t, 2 * t) : d == 1 ? ZaGeVector2d(1, 2) : ZaGeVector2d();
      case TestShape2d::kCircle: {
        const double c = std::cos(t), s = std::sin(t);
        const ZaGeVector2d cyc[4] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
        return cyc[d];
      }
      case TestShape2d::kPoint:
        return d == 0 ? ZaGeVector2d(1, 1) : ZaGeVector2d();
    }
    return {};
  }

  TestShape2d shape;
  ZaGeInterval range;
  ZaResult paramOfFails = eOk;
};

/// The public handle of a TestCurve2dImpl.
class TestCurve2d : public ZaGeCurve2d {
 public:
  TestCurve2d(TestShape2d s, const ZaGeInterval& r) { connectTo(geHeapNew<TestCurve2dImpl>(s, r)); }
  TestCurve2d(const TestCurve2d& src) : ZaGeCurve2d(src) { connectTo(src.m_pImpl->copy()); }
  TestCurve2dImpl* testImpl() const { return static_cast<TestCurve2dImpl*>(m_pImpl); }
};

/// The curve base itself (kind kCurve2d): only the abstract sampling slot is
/// filled, with the base's own not-implemented body.
class PlainCurve2dImpl : public ZaGeCurve2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(PlainCurve2dImpl)
  void appendSamplePoints(double from, double to, double eps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override {
    ZaGeCurve2dImpl::appendSamplePoints(from, to, eps, points, params);
  }
  using ZaGeCurve2dImpl::appendSamplePoints;
};

/// A handle over PlainCurve2dImpl.
class PlainCurve2d : public ZaGeCurve2d {
 public:
  PlainCurve2d() { connectTo(geHeapNew<PlainCurve2dImpl>()); }
  ZaGeEntity2dImpl* rawImpl() const { return m_pImpl; }
};
