// The spline: registration, definition data, planarity cache, drawing and
// transformation.
#include "entities/curves/ZaDbSpline.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "common/ZaDbEntRx.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/root/ZaMutexPool.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbSpline, ZaDbCurve, 36)

namespace ZaDbSplineDetail {
ZaGePoint3dArray defaultFitPoints() {
  ZaGePoint3dArray points;
  points.append(ZaGePoint3d(0, 0, 0));
  points.append(ZaGePoint3d(1, 0, 0));
  return points;
}
bool isZeroVector(const ZaGeVector3d& v) { return v.isZeroLength(ZaGeContext::gTol); }
}  // namespace ZaDbSplineDetail

// ----- Implementation record -----

ZaDbSplineImpl::ZaDbSplineImpl()
    : m_curve(ZaDbSplineDetail::defaultFitPoints(), ZaGeVector3d::kXAxis, ZaGeVector3d::kXAxis, true, true,
              ZaGeContext::gTol) {}

void ZaDbSplineImpl::invalidate() { m_geomFlags = kLinear; }

bool ZaDbSplineImpl::planar() const {
  refreshPlanarity();
  return (m_geomFlags & kPlanar) != 0;
}
bool ZaDbSplineImpl::linear() const {
  refreshPlanarity();
  return (m_geomFlags & kLinear) != 0;
}

void ZaDbSplineImpl::refreshPlanarity() const {
  if ((m_geomFlags & kPlanar) || !(m_geomFlags & kLinear)) return;
  ZaGePoint3dArray points;
  const int fit = m_curve.numFitPoints();
  if (fit == 0) {
    for (int i = 0; i < m_curve.numControlPoints(); ++i) points.append(m_curve.controlPointAt(i));
  } else {
    ZaGePoint3d p;
    for (int i = 0; i < fit; ++i)
      if (m_curve.getFitPointAt(i, p)) points.append(p);
    ZaGeVector3d start, end;
    m_curve.getFitTangents(start, end);
    if (!ZaDbSplineDetail::isZeroVector(end)) points.append(points.last() + end);
    if (!ZaDbSplineDetail::isZeroVector(start)) points.append(points.first() + start);
  }
  ZaGeVector3d normal;
  const ZaGe::ErrorCondition ec = geCalculateNormal(points, &normal);
  if (ec == ZaGe::kConditionOk) {
    m_normal = normal == -ZaGeVector3d::kZAxis ? ZaGeVector3d::kZAxis : normal;
    m_geomFlags = kPlanar;
  } else if (ec == ZaGe::kNonPlanarInput) {
    m_geomFlags = 0;
  } else {
    m_geomFlags = kPlanar | kLinear;
  }
}

bool ZaDbSplineImpl::closedTest() const {
  ZaGePoint3d first, last;
  const int fit = m_curve.numFitPoints();
  if (fit > 0) {
    m_curve.getFitPointAt(0, first);
    m_curve.getFitPointAt(fit - 1, last);
  } else if (m_curve.numControlPoints() > 0) {
    first = m_curve.controlPointAt(0);
    last = m_curve.controlPointAt(m_curve.numControlPoints() - 1);
  } else {
    throw ZaError(eDegenerateGeometry);
  }
  return first.distanceTo(last) < 1e-6;
}

void ZaDbSplineImpl::setType(int type) {
  if (type == (fitDefined() ? 0 : 1)) return;
  if (type == 1) {
    m_splineFlags &= ~kFitDefined;
    return;
  }
  m_splineFlags |= kFitDefined;
  if (static_cast<ZaGeNurbCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&m_curve))->heldFitPoints() == 0) buildFitData();
}

ZaGe::ZaGeKnotParameterization ZaDbSplineImpl::knotParamOf(std::int32_t value) {
  switch (value) {
    case ZaGe::kChord:
    case ZaGe::kSqrtChord:
    case ZaGe::kUniform:
    case ZaGe::kCustomParameterization:
    case ZaGe::kNotDefinedKnotParam:
      return ZaGe::ZaGeKnotParameterization(value);
    default:
      return ZaGe::kCustomParameterization;
  }
}

void ZaDbSplineImpl::buildFitData() {
  static_cast<ZaGeNurbCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&m_curve))->buildFitData(m_knotParameterization);
}

void ZaDbSplineImpl::drawFrame(const ZaDbSpline* spline, ZaGiWorldDraw* wd) const {
  if (!spline->cvFrame()) return;
  const int n = m_curve.numControlPoints();
  for (int i = 0; i + 1 < n; ++i) {
    ZaGePoint3d leg[2] = {m_curve.controlPointAt(i), m_curve.controlPointAt(i + 1)};
    wd->geometry().polyline(2, leg, nullptr, -1);
  }
}

// ----- Entity -----

ZaDbSpline::ZaDbSpline() : ZaDbCurve(new ZaDbSplineImpl) {}
ZaDbSpline::ZaDbSpline(ZaDbSplineImpl* impl) : ZaDbCurve(impl) {}

int ZaDbSpline::degree() const {
  assertReadEnabled();
  return splineImpl()->m_curve.degree();
}
bool ZaDbSpline::isRational() const {
  assertReadEnabled();
  return splineImpl()->m_curve.isRational();
}
int ZaDbSpline::numControlPoints() const {
  assertReadEnabled();
  return splineImpl()->m_curve.numControlPoints();
}
ZaResult ZaDbSpline::getControlPointAt(int index, ZaGePoint3d& point) const {
  assertReadEnabled();
  if (index < 0 || index >= splineImpl()->m_curve.numControlPoints()) return eInvalidIndex;
  point = splineImpl()->m_curve.controlPointAt(index);
  return eOk;
}
double ZaDbSpline::weightAt(int index) const {
  assertReadEnabled();
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  if (index < 0 || index >= c.numControlPoints()) return -1.0;
  return c.isRational() ? c.weightAt(index) : 1.0;
}
int ZaDbSpline::numFitPoints() const {
  assertReadEnabled();
  return splineImpl()->m_curve.numFitPoints();
}
bool ZaDbSpline::hasFitData() const { return numFitPoints() >= 2; }
double ZaDbSpline::fitTolerance() const {
  assertReadEnabled();
  ZaGeTol tol(1e-10);
  return splineImpl()->m_curve.getFitTolerance(tol) ? tol.equalPoint() : 1e-10;
}
ZaResult ZaDbSpline::getFitPointAt(int index, ZaGePoint3d& point) const {
  assertReadEnabled();
  return splineImpl()->m_curve.getFitPointAt(index, point) ? eOk : eGeneralModelingFailure;
}
ZaResult ZaDbSpline::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const {
  assertReadEnabled();
  return splineImpl()->m_curve.getFitTangents(start, end) ? eOk : eGeneralModelingFailure;
}

ZaResult ZaDbSpline::getFitData(ZaGePoint3dArray& points, int& degree, double& fitTolerance, bool& tangentsExist,
                                ZaGeVector3d& startTangent, ZaGeVector3d& endTangent) const {
  assertReadEnabled();
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  if (c.numFitPoints() == 0) return eGeneralModelingFailure;
  points.setLogicalLength(0);
  ZaGePoint3d p;
  for (int i = 0; i < c.numFitPoints(); ++i)
    if (c.getFitPointAt(i, p)) points.append(p);
  bool startDefined = false, endDefined = false;
  c.getFitTangents(startTangent, endTangent, startDefined, endDefined);
  tangentsExist = startDefined || endDefined;
  degree = 3;
  fitTolerance = this->fitTolerance();
  return eOk;
}

ZaResult ZaDbSpline::getFitData(ZaGePoint3dArray& points, int& degree, double& fitTolerance, bool& tangentsExist,
                                ZaGeVector3d& startTangent, ZaGeVector3d& endTangent,
                                ZaGe::ZaGeKnotParameterization& knotParam) const {
  assertReadEnabled();
  splineImpl()->m_curve.getFitKnotParameterization(knotParam);
  return getFitData(points, degree, fitTolerance, tangentsExist, startTangent, endTangent);
}

ZaResult ZaDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                  ZaGePoint3dArray& controlPoints, ZaGeKnotVector& knots, ZaGeDoubleArray& weights,
                                  double& controlPointTolerance) const {
  assertReadEnabled();
  const ZaDbSplineImpl* r = splineImpl();
  bool curvePeriodic = false;
  r->m_curve.getDefinitionData(degree, rational, curvePeriodic, knots, controlPoints, weights);
  periodic = r->closedTest();
  closed = !controlPoints.isEmpty() &&
           controlPoints.last().distanceTo(controlPoints.first()) < r->m_controlPointTolerance;
  controlPointTolerance = r->m_controlPointTolerance;
  return eOk;
}

ZaDbSpline::SplineType ZaDbSpline::type() const {
  assertReadEnabled();
  return splineImpl()->fitDefined() ? kFitPoints : kControlPoints;
}
bool ZaDbSpline::cvFrame() const {
  assertReadEnabled();
  return (splineImpl()->m_splineFlags & ZaDbSplineImpl::kCvFrame) != 0;
}
bool ZaDbSpline::isNull() const { return numControlPoints() == 0; }

bool ZaDbSpline::isPlanar() const {
  assertReadEnabled();
  return splineImpl()->planar();
}

ZaResult ZaDbSpline::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  const ZaDbSplineImpl* r = splineImpl();
  if (r->linear()) {
    planarity = ZaDb::kLinear;
    return eDegenerateGeometry;
  }
  if (!r->planar()) {
    planarity = ZaDb::kNonPlanar;
    return eNonCoplanarGeometry;
  }
  ZaGePoint3d origin;
  if (!r->m_curve.getFitPointAt(0, origin)) origin = r->m_curve.controlPointAt(0);
  plane.set(origin, r->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}

ZaResult ZaDbSpline::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  splineImpl()->m_curve.transformBy(m);
  splineImpl()->invalidate();
  xDataTransformBy(m);
  return eOk;
}

bool ZaDbSpline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaMutexAutoLockPtr lock(splineImpl(), database());
  wd->geometry().nurbs(splineImpl()->m_curve);
  splineImpl()->drawFrame(this, wd);
  return true;
}
