// The 3D spline handle and the implementation base shared by the 3D
// polyline and the 3D NURBS curve.
#include "geometry/curves/ZaGeSplineEnt3d.h"

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/curves/ZaGeSplineEnt3dImpl.h"

// ---- implementation base ----------------------------------------------------------

ZaGeSplineEnt3dImpl::ZaGeSplineEnt3dImpl(const ZaGeSplineEnt3dImpl& src) : ZaGeCurve3dImpl() { *this = src; }

ZaGeSplineEnt3dImpl& ZaGeSplineEnt3dImpl::operator=(const ZaGeSplineEnt3dImpl& src) {
  if (this == &src) return *this;
  ZaGeCurve3dImpl::operator=(src);
  m_periodic = src.m_periodic;
  m_interval = src.m_interval;
  m_knots = src.m_knots;
  return *this;
}

ZaGeSplineEnt3dImpl::~ZaGeSplineEnt3dImpl() = default;

bool ZaGeSplineEnt3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kSplineEnt3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeSplineEnt3dImpl::type() const { return ZaGe::kSplineEnt3d; }

ZaGeEntity3dImpl* ZaGeSplineEnt3dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

void ZaGeSplineEnt3dImpl::getInterval(ZaGeInterval& range) const { range = m_interval; }

void ZaGeSplineEnt3dImpl::getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const {
  range = m_interval;
  start = startPoint();
  end = endPoint();
}

bool ZaGeSplineEnt3dImpl::isPeriodic(double& period) const {
  if (!m_periodic) return false;
  period = endParam() - startParam();
  return true;
}

bool ZaGeSplineEnt3dImpl::isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const {
  const int n = numControlPoints();
  if (n <= 1) return false;
  const ZaGePoint3d first = controlPointAt(0), last = controlPointAt(n - 1);
  if (n >= 3 && first.isEqualTo(last, ZaGeContext::gTol)) return false;
  const ZaGeLine3dImpl carrier(first, last);
  for (int i = 1; i <= n - 2; ++i)
    if (!carrier.isOn(controlPointAt(i), tol)) return false;
  line = carrier;
  return true;
}

bool ZaGeSplineEnt3dImpl::isRational() const {
  notImplemented("isRational");
  return false;
}

int ZaGeSplineEnt3dImpl::degree() const {
  notImplemented("degree");
  return 0;
}

int ZaGeSplineEnt3dImpl::order() const { return degree() + 1; }

int ZaGeSplineEnt3dImpl::numKnots() const { return m_knots.length(); }

const ZaGeKnotVector& ZaGeSplineEnt3dImpl::knots() const { return m_knots; }

int ZaGeSplineEnt3dImpl::numControlPoints() const {
  notImplemented("numControlPoints");
  return 0;
}

int ZaGeSplineEnt3dImpl::continuityAtKnot(int, const ZaGeTol&) const {
  notImplemented("continuityAtKnot");
  return 0;
}

double ZaGeSplineEnt3dImpl::startParam() const { return m_interval.lowerBound(); }

double ZaGeSplineEnt3dImpl::endParam() const { return m_interval.upperBound(); }

ZaGePoint3d ZaGeSplineEnt3dImpl::startPoint() const { return evalPoint(startParam()); }

ZaGePoint3d ZaGeSplineEnt3dImpl::endPoint() const { return evalPoint(endParam()); }

double ZaGeSplineEnt3dImpl::startDomain() const {
  const int k = order();
  if (m_periodic || k < 1) return m_knots.startParam();
  return m_knots[k - 1];
}

double ZaGeSplineEnt3dImpl::endDomain() const {
  const int k = order();
  if (m_periodic || k < 1) return m_knots.endParam();
  return m_knots[m_knots.length() - k];
}

bool ZaGeSplineEnt3dImpl::hasFitData() const {
  notImplemented("hasFitData");
  return false;
}

void ZaGeSplineEnt3dImpl::checkKnotIndex(int index) const {
  if (index < 0 || index >= numKnots()) throw ZaError_InvalidIndex();
}

double ZaGeSplineEnt3dImpl::knotAt(int index) const {
  checkKnotIndex(index);
  return m_knots[index];
}

ZaGeSplineEnt3dImpl& ZaGeSplineEnt3dImpl::setKnotAt(int index, double value) {
  checkKnotIndex(index);
  m_knots[index] = value;
  return *this;
}

ZaGePoint3d ZaGeSplineEnt3dImpl::controlPointAt(int) const {
  notImplemented("controlPointAt");
  return ZaGePoint3d::kOrigin;
}

ZaGeSplineEnt3dImpl& ZaGeSplineEnt3dImpl::setControlPointAt(int, const ZaGePoint3d&) {
  notImplemented("setControlPointAt");
  return *this;
}

// ---- public handle ---------------------------------------------------------------

ZaGeSplineEnt3dImpl* ZaGeSplineEnt3d::splineImpl() const { return static_cast<ZaGeSplineEnt3dImpl*>(m_pImpl); }

bool ZaGeSplineEnt3d::isRational() const { return splineImpl()->isRational(); }
int ZaGeSplineEnt3d::degree() const { return splineImpl()->degree(); }
int ZaGeSplineEnt3d::order() const { return splineImpl()->order(); }
int ZaGeSplineEnt3d::numKnots() const { return splineImpl()->numKnots(); }
const ZaGeKnotVector& ZaGeSplineEnt3d::knots() const { return splineImpl()->knots(); }
int ZaGeSplineEnt3d::numControlPoints() const { return splineImpl()->numControlPoints(); }

int ZaGeSplineEnt3d::continuityAtKnot(int index, const ZaGeTol& tol) const {
  return splineImpl()->continuityAtKnot(index, tol);
}

double ZaGeSplineEnt3d::startParam() const { return splineImpl()->startParam(); }
double ZaGeSplineEnt3d::endParam() const { return splineImpl()->endParam(); }
ZaGePoint3d ZaGeSplineEnt3d::startPoint() const { return splineImpl()->startPoint(); }
ZaGePoint3d ZaGeSplineEnt3d::endPoint() const { return splineImpl()->endPoint(); }
bool ZaGeSplineEnt3d::hasFitData() const { return splineImpl()->hasFitData(); }
double ZaGeSplineEnt3d::knotAt(int index) const { return splineImpl()->knotAt(index); }

ZaGeSplineEnt3d& ZaGeSplineEnt3d::setKnotAt(int index, double value) {
  splineImpl()->setKnotAt(index, value);
  return *this;
}

ZaGePoint3d ZaGeSplineEnt3d::controlPointAt(int index) const { return splineImpl()->controlPointAt(index); }

ZaGeSplineEnt3d& ZaGeSplineEnt3d::setControlPointAt(int index, const ZaGePoint3d& point) {
  splineImpl()->setControlPointAt(index, point);
  return *this;
}

ZaGeSplineEnt3d& ZaGeSplineEnt3d::operator=(const ZaGeSplineEnt3d& other) {
  if (this == &other) return *this;
  if (type() == ZaGe::kSplineEnt3d && other.type() == ZaGe::kSplineEnt3d) {
    *splineImpl() = *other.splineImpl();
    return *this;
  }
  ZaGeEntity3d::operator=(other);
  return *this;
}
