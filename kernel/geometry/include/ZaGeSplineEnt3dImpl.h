// Minimal implementation base of 3D spline curves: the knot vector, the
// parameter interval and the periodic flag that every spline keeps.
#pragma once

#include "ZaGeCurve3dImpl.h"
#include "ZaGeKnotVector.h"

/// Minimal version of the spline implementation base: it holds the data
/// shared by spline curves and answers the kind kSplineEnt3d; the spline
/// operations of the base itself are not here yet.
class ZaGeSplineEnt3dImpl : public ZaGeCurve3dImpl {
 public:
  ZaGeSplineEnt3dImpl() = default;
  ZaGeSplineEnt3dImpl(const ZaGeSplineEnt3dImpl&) = default;
  ZaGeSplineEnt3dImpl& operator=(const ZaGeSplineEnt3dImpl& other) {
    m_knots = other.m_knots;
    m_interval = other.m_interval;
    m_periodic = other.m_periodic;
    return *this;
  }

  bool isKindOf(ZaGe::EntityId kind) const override {
    return kind == ZaGe::kSplineEnt3d || ZaGeCurve3dImpl::isKindOf(kind);
  }
  ZaGe::EntityId type() const override { return ZaGe::kSplineEnt3d; }

 protected:
  ZaGeKnotVector m_knots;
  ZaGeInterval m_interval;
  bool m_periodic = false;
};
