// Spline setters and curve queries over its NURBS curve.
#include <cmath>

#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"

namespace ZaDbSplineEditDetail {
/// Raises eGeneralModelingFailure through the error hook for points too far
/// out or too far apart for interpolation; true when all are fine.
bool checkFitPoints(const ZaGePoint3dArray& points) {
  for (unsigned i = 0; i < points.length(); ++i) {
    const bool far = points[i].distanceTo(ZaGePoint3d::kOrigin) > 1e31;
    // The first point has no predecessor, so only its distance from the origin is tested.
    const bool apart = i > 0 && points[i].distanceTo(points[i - 1]) > 1e16;
    if (far || apart) {
      GE_ERROR(eGeneralModelingFailure);
      return false;
    }
  }
  return true;
}
// Gathers the fit points into an array that the editing methods change and hand back whole. A
// point the curve does not deliver is skipped, so index checks must use this array's length and
// not numFitPoints().
ZaGePoint3dArray fitPointsOf(const ZaGeNurbCurve3d& curve) {
  ZaGePoint3dArray points;
  ZaGePoint3d p;
  for (int i = 0; i < curve.numFitPoints(); ++i)
    if (curve.getFitPointAt(i, p)) points.append(p);
  return points;
}
}  // namespace ZaDbSplineEditDetail

void ZaDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                              const ZaGePoint3dArray& controlPoints, const ZaGeKnotVector& knots,
                              const ZaGeDoubleArray& weights, double controlPointTolerance) {
  assertWriteEnabled();
  ZaDbSplineImpl* r = splineImpl();
  // Weights passed for a non-rational curve are dropped here, so the caller may hand over a filled
  // array without making the curve rational.
  r->m_curve.set(degree, knots, controlPoints, rational ? weights : ZaGeDoubleArray(), periodic);
  r->m_controlPointTolerance = controlPointTolerance;
  // The control points now define the shape, so the spline must stop counting as fit-defined.
  r->m_splineFlags &= ~ZaDbSplineImpl::kFitDefined;
  // Closing works on the definition just set, so it has to follow set().
  if (closed) r->m_curve.makeClosed();
  r->invalidate();
}

void ZaDbSpline::setFitData(const ZaGePoint3dArray& points, int degree, double fitTolerance,
                            const ZaGeVector3d& startTangent, const ZaGeVector3d& endTangent) {
  assertWriteEnabled();
  // Refused points leave the spline as it was, because nothing has been written yet.
  if (!ZaDbSplineEditDetail::checkFitPoints(points)) return;
  ZaDbSplineImpl* r = splineImpl();
  r->m_curve.setFitData(degree, points, ZaGeTol(fitTolerance));
  // The call above takes no tangents, so they follow separately. A zero-length vector is passed as
  // undefined, which leaves that end without a prescribed direction.
  r->m_curve.setFitTangents(startTangent, endTangent, !startTangent.isZeroLength(ZaGeContext::gTol),
                            !endTangent.isZeroLength(ZaGeContext::gTol));
  r->m_splineFlags |= ZaDbSplineImpl::kFitDefined;
  r->invalidate();
}

void ZaDbSpline::setFitData(const ZaGePoint3dArray& points, int degree, double fitTolerance,
                            const ZaGeVector3d& startTangent, const ZaGeVector3d& endTangent,
                            ZaGe::ZaGeKnotParameterization knotParam) {
  setFitData(points, degree, fitTolerance, startTangent, endTangent);
  ZaDbSplineImpl* r = splineImpl();
  // The member is updated only when the curve accepts the parameterization, so that the two do not
  // disagree.
  if (r->m_curve.setFitKnotParameterization(knotParam)) r->m_knotParameterization = knotParam;
  r->m_splineFlags |= ZaDbSplineImpl::kFitDefined;
}

// Rebuilds the curve through a changed list of fit points while keeping its tangents, tolerance
// and parameterization. It is the common last step of setting, inserting and removing a fit point,
// which have already asserted write access.
void ZaDbSpline::refit(const ZaGePoint3dArray& points) {
  ZaDbSplineImpl* r = splineImpl();
  ZaGeVector3d start, end;
  bool startDefined = false, endDefined = false;
  // Tangents and tolerance are read before setFitData() replaces the fit data they belong to.
  r->m_curve.getFitTangents(start, end, startDefined, endDefined);
  // This value stands if the curve supplies no fit tolerance.
  ZaGeTol tol(1e-10);
  r->m_curve.getFitTolerance(tol);
  r->m_curve.setFitData(points, start, end, r->m_knotParameterization, tol);
  // setFitData() takes the tangent vectors without their defined flags; this call restores which
  // ends are really constrained.
  r->m_curve.setFitTangents(start, end, startDefined, endDefined);
  r->invalidate();
}

void ZaDbSpline::setFitPointAt(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaGePoint3dArray points = ZaDbSplineEditDetail::fitPointsOf(splineImpl()->m_curve);
  // An index outside the list is ignored silently. A spline without fit points has an empty list,
  // so every index is refused and the curve stays untouched.
  if (index < 0 || index >= int(points.length())) return;
  points[unsigned(index)] = point;
  refit(points);
}

void ZaDbSpline::insertFitPointAt(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaGePoint3dArray points = ZaDbSplineEditDetail::fitPointsOf(splineImpl()->m_curve);
  const int n = int(points.length());
  // Out-of-range positions are clamped, not refused: with 4 points, -2 inserts at the front and 9
  // becomes 4, which appends.
  index = index < 0 ? 0 : (index > n ? n : index);
  points.insertAt(unsigned(index), point);
  refit(points);
}

void ZaDbSpline::removeFitPointAt(int index) {
  assertWriteEnabled();
  ZaGePoint3dArray points = ZaDbSplineEditDetail::fitPointsOf(splineImpl()->m_curve);
  // A removal that would leave fewer than two points is ignored, as is a bad index.
  if (index < 0 || index >= int(points.length()) || points.length() <= 2) return;
  points.removeAt(unsigned(index));
  refit(points);
}

void ZaDbSpline::setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end) {
  assertWriteEnabled();
  // Derived data is dropped only if the curve took the tangents; otherwise it still matches.
  if (splineImpl()->m_curve.setFitTangents(start, end, !start.isZeroLength(ZaGeContext::gTol),
                                           !end.isZeroLength(ZaGeContext::gTol)))
    splineImpl()->invalidate();
}

void ZaDbSpline::setFitTol(double tolerance) {
  assertWriteEnabled();
  ZaGePoint3dArray points = ZaDbSplineEditDetail::fitPointsOf(splineImpl()->m_curve);
  // With fewer than two points there is nothing to interpolate, and the new tolerance is not
  // stored.
  if (points.length() < 2) return;
  ZaDbSplineImpl* r = splineImpl();
  ZaGeVector3d start, end;
  bool startDefined = false, endDefined = false;
  // The same save-and-restore of tangents as in refit(), but with the caller's tolerance in place
  // of the curve's own.
  r->m_curve.getFitTangents(start, end, startDefined, endDefined);
  r->m_curve.setFitData(points, start, end, r->m_knotParameterization, ZaGeTol(tolerance));
  r->m_curve.setFitTangents(start, end, startDefined, endDefined);
  r->invalidate();
}

void ZaDbSpline::setControlPointAt(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaDbSplineImpl* r = splineImpl();
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  // The whole definition is read, one point is replaced, and everything is set again, so degree,
  // knots, weights and periodicity survive the edit.
  r->m_curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  if (index < 0 || index >= int(points.length())) return;
  points[unsigned(index)] = point;
  r->m_curve.set(degree, knots, points, weights, periodic);
  // The moved control point no longer follows from the fit points, so the fit-defined mark goes.
  r->m_splineFlags &= ~ZaDbSplineImpl::kFitDefined;
  r->invalidate();
}

void ZaDbSpline::setType(SplineType type) {
  assertWriteEnabled();
  splineImpl()->setType(int(type));
}

void ZaDbSpline::setCvFrame(bool on) {
  assertWriteEnabled();
  // The frame bit sits beside the curve and does not shape it, so no invalidate() is needed.
  std::int32_t& flags = splineImpl()->m_splineFlags;
  flags = on ? (flags | ZaDbSplineImpl::kCvFrame) : (flags & ~ZaDbSplineImpl::kCvFrame);
}

// ----- Curve queries -----

bool ZaDbSpline::paramInRange(double param) const {
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  // The slack grows with the parameter span but has a floor: a span of 5 allows 5e-10 at either
  // end, a span of 0.01 still allows 1e-10. This admits end parameters that carry rounding error.
  const double tol = 1e-10 * std::max(1.0, std::fabs(c.endParam() - c.startParam()));
  return param >= c.startParam() - tol && param <= c.endParam() + tol;
}

ZaResult ZaDbSpline::getStartParam(double& param) const {
  assertReadEnabled();
  param = splineImpl()->m_curve.startParam();
  return eOk;
}
ZaResult ZaDbSpline::getEndParam(double& param) const {
  assertReadEnabled();
  param = splineImpl()->m_curve.endParam();
  return eOk;
}
ZaResult ZaDbSpline::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = splineImpl()->m_curve.startPoint();
  return eOk;
}
ZaResult ZaDbSpline::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = splineImpl()->m_curve.endPoint();
  return eOk;
}
ZaResult ZaDbSpline::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  if (!paramInRange(param)) return eInvalidInput;
  point = splineImpl()->m_curve.evalPoint(param);
  return eOk;
}
ZaResult ZaDbSpline::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  // An attached extension answers before the curve does, as in getArea(). The cast is tried only
  // when the extension class has a descriptor.
  if (ZaDbSplinePE::desc())
    if (ZaSmartPtr<ZaDbSplinePE> pe = ZaDbSplinePE::cast(this)) return pe->getParamAtPoint(this, point, param);
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  if (!c.isOn(point, param)) return eInvalidInput;
  return eOk;
}
ZaResult ZaDbSpline::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  if (!paramInRange(param)) return eInvalidInput;
  // Distance is measured along the curve from its start parameter, the same origin
  // getParamAtDist() uses, so the two are inverses of each other.
  dist = splineImpl()->m_curve.length(splineImpl()->m_curve.startParam(), param);
  return eOk;
}
ZaResult ZaDbSpline::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  // The upper limit has a relative slack for rounding: a length of 1000 accepts up to about
  // 1000.000000001. Negative distances get none.
  if (dist < 0.0 || dist > c.length(c.startParam(), c.endParam()) * (1 + 1e-12)) return eInvalidInput;
  param = c.paramAtLength(c.startParam(), dist);
  return eOk;
}
ZaResult ZaDbSpline::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  if (!paramInRange(param)) return eInvalidInput;
  ZaGeVector3dArray derivs;
  splineImpl()->m_curve.evalPoint(param, 1, derivs);
  // The array begins with the first derivative, as the point itself is the return value of
  // evalPoint().
  deriv = derivs[0];
  return eOk;
}
ZaResult ZaDbSpline::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  if (!paramInRange(param)) return eInvalidInput;
  ZaGeVector3dArray derivs;
  splineImpl()->m_curve.evalPoint(param, 2, derivs);
  // Two derivatives are requested, and the second one is at index 1.
  deriv = derivs[1];
  return eOk;
}
ZaResult ZaDbSpline::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  // The caller receives a new copy and must delete it; changes to it do not reach the spline.
  curve = new ZaGeNurbCurve3d(splineImpl()->m_curve);
  return eOk;
}
