// The 2D spline handle and the implementation base shared by the 2D
// polyline, the segment chain and the 2D NURBS curve.
#include "geometry/curves/ZaGeSplineEnt2d.h"

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeSplineEnt2dImpl.h"

// ---- implementation base ----------------------------------------------------------

ZaGeSplineEnt2dImpl::ZaGeSplineEnt2dImpl(const ZaGeSplineEnt2dImpl& src) : ZaGeCurve2dImpl(src) { *this = src; }

ZaGeSplineEnt2dImpl& ZaGeSplineEnt2dImpl::operator=(const ZaGeSplineEnt2dImpl& src) {
  if (this == &src) return *this;
  ZaGeCurve2dImpl::operator=(src);
  m_periodic = src.m_periodic;
  m_range = src.m_range;
  m_knots = src.m_knots;
  return *this;
}

ZaGeSplineEnt2dImpl::~ZaGeSplineEnt2dImpl() = default;

bool ZaGeSplineEnt2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kSplineEnt2d || ZaGeCurve2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeSplineEnt2dImpl::type() const { return ZaGe::kSplineEnt2d; }

ZaGeEntity2dImpl* ZaGeSplineEnt2dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

void ZaGeSplineEnt2dImpl::getInterval(ZaGeInterval& range) const { range = m_range; }

bool ZaGeSplineEnt2dImpl::isPeriodic(double& period) const {
  if (!m_periodic) return false;
  period = endParam() - startParam();
  return true;
}

bool ZaGeSplineEnt2dImpl::isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const {
  const int n = numControlPoints();
  if (n <= 1 || isClosed(ZaGeContext::gTol)) return false;
  ZaGeLine2dImpl carrier;
  carrier.set(controlPointAt(0), controlPointAt(n - 1));
  for (int i = 0; i < n; ++i)
    if (!carrier.isOn(controlPointAt(i), tol)) return false;
  line = carrier;
  return true;
}

bool ZaGeSplineEnt2dImpl::isRational() const {
  notImplemented("isRational");
  return false;
}

int ZaGeSplineEnt2dImpl::degree() const {
  notImplemented("degree");
  return 0;
}

int ZaGeSplineEnt2dImpl::order() const { return degree() + 1; }

int ZaGeSplineEnt2dImpl::numKnots() const { return m_knots.length(); }

const ZaGeKnotVector& ZaGeSplineEnt2dImpl::knots() const { return m_knots; }

int ZaGeSplineEnt2dImpl::numControlPoints() const {
  notImplemented("numControlPoints");
  return 0;
}

int ZaGeSplineEnt2dImpl::continuityAtKnot(int, const ZaGeTol&) const {
  notImplemented("continuityAtKnot");
  return 0;
}

double ZaGeSplineEnt2dImpl::startParam() const { return m_range.lowerBound(); }

double ZaGeSplineEnt2dImpl::endParam() const { return m_range.upperBound(); }

ZaGePoint2d ZaGeSplineEnt2dImpl::startPoint() const { return evalPoint(startParam()); }

ZaGePoint2d ZaGeSplineEnt2dImpl::endPoint() const { return evalPoint(endParam()); }

bool ZaGeSplineEnt2dImpl::hasFitData() const {
  notImplemented("hasFitData");
  return false;
}

void ZaGeSplineEnt2dImpl::checkKnotIndex(int index) const {
  if (index < 0 || index >= numKnots()) throw ZaError_InvalidIndex();
}

double ZaGeSplineEnt2dImpl::knotAt(int index) const {
  checkKnotIndex(index);
  return m_knots[index];
}

ZaGeSplineEnt2dImpl& ZaGeSplineEnt2dImpl::setKnotAt(int index, double value) {
  checkKnotIndex(index);
  m_knots[index] = value;
  return *this;
}

ZaGePoint2d ZaGeSplineEnt2dImpl::controlPointAt(int) const {
  notImplemented("controlPointAt");
  return ZaGePoint2d::kOrigin;
}

ZaGeSplineEnt2dImpl& ZaGeSplineEnt2dImpl::setControlPointAt(int, const ZaGePoint2d&) {
  notImplemented("setControlPointAt");
  return *this;
}

// ---- public handle ---------------------------------------------------------------

ZaGeSplineEnt2dImpl* ZaGeSplineEnt2d::splineImpl() const { return static_cast<ZaGeSplineEnt2dImpl*>(m_pImpl); }

bool ZaGeSplineEnt2d::isRational() const { return splineImpl()->isRational(); }
int ZaGeSplineEnt2d::degree() const { return splineImpl()->degree(); }
int ZaGeSplineEnt2d::order() const { return splineImpl()->order(); }
int ZaGeSplineEnt2d::numKnots() const { return splineImpl()->numKnots(); }
const ZaGeKnotVector& ZaGeSplineEnt2d::knots() const { return splineImpl()->knots(); }
int ZaGeSplineEnt2d::numControlPoints() const { return splineImpl()->numControlPoints(); }

int ZaGeSplineEnt2d::continuityAtKnot(int index, const ZaGeTol& tol) const {
  return splineImpl()->continuityAtKnot(index, tol);
}

double ZaGeSplineEnt2d::startParam() const { return splineImpl()->startParam(); }
double ZaGeSplineEnt2d::endParam() const { return splineImpl()->endParam(); }
ZaGePoint2d ZaGeSplineEnt2d::startPoint() const { return splineImpl()->startPoint(); }
ZaGePoint2d ZaGeSplineEnt2d::endPoint() const { return splineImpl()->endPoint(); }
bool ZaGeSplineEnt2d::hasFitData() const { return splineImpl()->hasFitData(); }
double ZaGeSplineEnt2d::knotAt(int index) const { return splineImpl()->knotAt(index); }

ZaGeSplineEnt2d& ZaGeSplineEnt2d::setKnotAt(int index, double value) {
  splineImpl()->setKnotAt(index, value);
  return *this;
}

ZaGePoint2d ZaGeSplineEnt2d::controlPointAt(int index) const { return splineImpl()->controlPointAt(index); }

ZaGeSplineEnt2d& ZaGeSplineEnt2d::setControlPointAt(int index, const ZaGePoint2d& point) {
  splineImpl()->setControlPointAt(index, point);
  return *this;
}

ZaGeSplineEnt2d& ZaGeSplineEnt2d::operator=(const ZaGeSplineEnt2d& other) {
  if (this == &other) return *this;
  if (type() == ZaGe::kSplineEnt2d && other.type() == ZaGe::kSplineEnt2d) {
    *splineImpl() = *other.splineImpl();
    return *this;
  }
  ZaGeEntity2d::operator=(other);
  return *this;
}
