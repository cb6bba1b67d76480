// A small parametric 3D curve for the tests of the curve base, with exact
// values: a line, a unit circle, a constant point and a closed loop whose
// tangents at the two ends differ.
#pragma once

#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeNotImplemented.h"

enum class TestShape { kLine, kCircle, kPoint, kLoop };
enum class TestPeriodic { kYes, kNo, kUnknown };

/// Implements only the primitives (interval, evaluate, copy) and, unless
/// told otherwise, isPeriodic; reports kind kExternalCurve3d.
class TestCurveImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(TestCurveImpl)
  TestCurveImpl(TestShape s, const ZaGeInterval& r, TestPeriodic p) : shape(s), range(r), periodic(p) {}
  bool isKindOf(ZaGe::EntityId k) const override {
    return k == ZaGe::kExternalCurve3d || ZaGeCurve3dImpl::isKindOf(k);
  }
  ZaGe::EntityId type() const override { return ZaGe::kExternalCurve3d; }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<TestCurveImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override { r = range; }
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol&) const override {
    const auto& o = static_cast<const TestCurveImpl&>(other);
    return other.type() == type() && o.shape == shape && o.range == range;
  }
  bool isPeriodic(double& period) const override {
    if (periodic == TestPeriodic::kUnknown) return ZaGeCurve3dImpl::isPeriodic(period);
    period = 2 * std::acos(-1.0);
    return periodic == TestPeriodic::kYes;
  }
  // Extents of the end points of the asked range (exact for the line).
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& r, const ZaGeMatrix3d*) const override {
    lastExtentsRange = r;
    ZaGeExtents3d ext;
    ext.comparingSet(evalPoint(r.lowerBound()), evalPoint(r.upperBound()));
    return ext;
  }
  void evaluate(double t, int order, ZaGeVector3d* v) const override {
    ++evaluations;
    const ZaGeVector3d all[4] = {value(t, 0), value(t, 1), value(t, 2), value(t, 3)};
    for (int i = 0; i <= order; ++i) v[i] = all[i];
  }
  ZaGeVector3d value(double t, int d) const {
    switch (shape) {
      case TestShape::kLine:
        return d == 0 ? ZaGeVector3d(t, 2 * t, 0) : d == 1 ? ZaGeVector3d(1, 2, 0) : ZaGeVector3d();
      case TestShape::kCircle: {
        const double c = std::cos(t), s = std::sin(t);
        const ZaGeVector3d cyc[4] = {{c, s, 0}, {-s, c, 0}, {-c, -s, 0}, {s, -c, 0}};
        return cyc[d];
      }
      case TestShape::kPoint:
        return d == 0 ? ZaGeVector3d(1, 1, 1) : ZaGeVector3d();
      case TestShape::kLoop: {
        // (t - t^2, t - 2t^2 + t^3): closed on [0, 1], tangents (1, 1) and (-1, 0).
        const ZaGeVector3d v[4] = {{t - t * t, t - 2 * t * t + t * t * t, 0},
                                   {1 - 2 * t, 1 - 4 * t + 3 * t * t, 0},
                                   {-2, -4 + 6 * t, 0},
                                   {0, 6, 0}};
        return v[d];
      }
    }
    return {};
  }

  TestShape shape;
  ZaGeInterval range;
  TestPeriodic periodic;
  mutable int evaluations = 0;
  mutable ZaGeInterval lastExtentsRange;
};

/// The public handle of a TestCurveImpl.
class TestCurve : public ZaGeCurve3d {
 public:
  TestCurve(TestShape s, const ZaGeInterval& r, TestPeriodic p = TestPeriodic::kNo) {
    connectTo(geHeapNew<TestCurveImpl>(s, r, p));
  }
  TestCurve(const TestCurve& src) : ZaGeCurve3d(src) { connectTo(src.m_pImpl->copy()); }
  TestCurve& operator=(const TestCurve& o) {
    ZaGeCurve3d::operator=(o);
    return *this;
  }
  TestCurveImpl* testImpl() const { return static_cast<TestCurveImpl*>(m_pImpl); }
};

/// A handle over the plain base implementation (kind kCurve3d).
class PlainCurve : public ZaGeCurve3d {
 public:
  PlainCurve() { connectTo(geHeapNew<ZaGeCurve3dImpl>()); }
  ZaGeEntity3dImpl* rawImpl() const { return m_pImpl; }
};
