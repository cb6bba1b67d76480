// The read-only side of the NURBS curve: accessors, parameter range and
// wrapping, evaluation, closure, splitting, extents, sampling and length.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeNmFunc.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/tessellate/ZaGeTessCurve.h"

int ZaGeNurbCurve3dImpl::degree() const {
  // Even a plain accessor goes through current(), because a curve given by fit points may not have
  // its degree, knots and control points worked out yet.
  current();
  return m_degree;
}

int ZaGeNurbCurve3dImpl::numKnots() const {
  current();
  return m_knots.logicalLength();
}

const ZaGeKnotVector& ZaGeNurbCurve3dImpl::knots() const {
  current();
  return m_knots;
}

const ZaGePoint3dArray& ZaGeNurbCurve3dImpl::points() const {
  current();
  return m_controlPoints;
}

const ZaGeDoubleArray& ZaGeNurbCurve3dImpl::weights() const {
  current();
  return m_weights;
}

int ZaGeNurbCurve3dImpl::numControlPoints() const {
  current();
  return int(m_controlPoints.length());
}

double ZaGeNurbCurve3dImpl::knotAt(int i) const {
  current();
  return m_knots[i];
}

ZaGePoint3d ZaGeNurbCurve3dImpl::controlPointAt(int i) const {
  current();
  return m_controlPoints[unsigned(i)];
}

double ZaGeNurbCurve3dImpl::startKnotParamChecked() const {
  current();
  // The curve starts at the knot with index degree, where the first full set of basis functions
  // begins. A curve without enough knots reports 0.
  return m_degree < m_knots.length() ? m_knots[m_degree] : 0.0;
}

double ZaGeNurbCurve3dImpl::endKnotParamChecked() const {
  current();
  const int m = int(m_controlPoints.length());
  // The matching end knot has the index of the control point count. A cubic with 5 points and
  // knots 0,0,0,0,1,2,2,2,2 runs from knot 3, value 0, to knot 5, value 2.
  return m < m_knots.length() ? m_knots[m] : 0.0;
}

double ZaGeNurbCurve3dImpl::startParam() const {
  // A set interval has priority over the knots: it can trim the curve or, on a closed one, reach
  // past the knot range.
  return m_interval.isBoundedBelow() ? m_interval.lowerBound() : startKnotParamChecked();
}

double ZaGeNurbCurve3dImpl::endParam() const {
  return m_interval.isBoundedAbove() ? m_interval.upperBound() : endKnotParamChecked();
}

ZaGePoint3d ZaGeNurbCurve3dImpl::startPoint() const {
  current();
  // The comparison is exact, so even a tiny trim leads to an evaluation; only a curve that begins
  // at its start knot returns the control point directly.
  if (m_interval.lowerBound() != startKnotParam()) return evalPoint(startParam());
  return m_controlPoints.first();
}

ZaGePoint3d ZaGeNurbCurve3dImpl::endPoint() const {
  current();
  if (m_interval.upperBound() != endKnotParam()) return evalPoint(endParam());
  return m_controlPoints.last();
}

double ZaGeNurbCurve3dImpl::getClosedParam(double t) const {
  const double s = startKnotParam(), e = endKnotParam(), ktol = m_knots.tolerance(), P = e - s;
  // Parameters within the knot tolerance of an end are left alone, so the end parameter itself is
  // not folded back to the start. P > 0 protects the division.
  if ((t < s - ktol || t > e + ktol) && P > 0.0 && isClosedInGeneral(m_fitTolerance)) {
    // Whole periods are added until the parameter falls into the knot range. With a range of 0 to
    // 4, t = 5 gives ceil(-5/4) = -1 and so 1, and t = -1 gives ceil(1/4) = 1 and so 3.
    return t + P * std::ceil((s - t) / P);
  }
  return t;
}

double ZaGeNurbCurve3dImpl::putParamInBounds(double t) const {
  const double s = startKnotParam(), e = endKnotParam();
  // An open curve is clamped to its nearer end. A closed one passes through unchanged, because
  // getClosedParam() wraps it later; clamping here would pin such parameters to the seam.
  if ((t < s || t > e) && !isClosedInGeneral(m_fitTolerance)) return t < s ? s : e;
  return t;
}

void ZaGeNurbCurve3dImpl::borrowInto(ZaGeLightNurbCurve& light) const {
  // The light curve gets views of the member arrays, not copies. It must not outlive this object,
  // and the arrays must not change while it is in use.
  light.initBorrowFrom(geConstView(m_knots.getArray()), geConstView(m_controlPoints), geConstView(m_weights));
}

void ZaGeNurbCurve3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  current();
  // An invalid curve returns without writing to values, so the caller's contents remain.
  if (!isValid()) return;
  lazyValidation();
  ZaGeLightNurbCurve light;
  borrowInto(light);
  // The caller provides room for order + 1 vectors, the point first and then the derivatives.
  // Parameters are wrapped on a closed curve here but not clamped on an open one; evalPoint() does
  // the clamping beforehand.
  light.evaluate(getClosedParam(param), ZaGeArrayView<ZaGeVector3d>(values, unsigned(order + 1)),
                 m_knots.tolerance());
}

ZaGePoint3d ZaGeNurbCurve3dImpl::evalPoint(double param) const {
  current();
  if (isValid()) param = putParamInBounds(param);
  return ZaGeCurve3dImpl::evalPoint(param);
}

ZaGePoint3d ZaGeNurbCurve3dImpl::evalPoint(double param, int order, ZaGeVector3dArray& derivs) const {
  current();
  if (isValid()) param = putParamInBounds(param);
  return ZaGeCurve3dImpl::evalPoint(param, order, derivs);
}

bool ZaGeNurbCurve3dImpl::isClosedInGeneral(const ZaGeTol& tol) const {
  current();
  if (!isValid() || m_controlPoints.isEmpty()) return false;
  const double d = tol.equalPoint();
  // Closure is judged from the end control points without evaluating anything. Going through
  // startPoint() would loop, since evalPoint() asks this method in putParamInBounds(). The
  // comparison includes equality, so with a fit tolerance of zero, identical end points still
  // count as closed.
  return (m_controlPoints.last() - m_controlPoints.first()).lengthSqrd() <= d * d;
}

bool ZaGeNurbCurve3dImpl::isClosed(const ZaGeTol& tol) const {
  current();
  if (!isValid()) return false;
  // For an untrimmed curve with fit data, coinciding end fit points settle the question.
  // Otherwise, the end points of the current interval are compared, so a trimmed piece of a closed
  // curve can be open.
  if (hasFitData() && m_fitPoints.first().isEqualTo(m_fitPoints.last(), tol) &&
      m_interval.lowerBound() == startKnotParam() && m_interval.upperBound() == endKnotParam()) {
    return true;
  }
  return startPoint().isEqualTo(endPoint(), tol);
}

bool ZaGeNurbCurve3dImpl::setInterval(const ZaGeInterval& range) {
  current();
  if (!range.isBounded()) return false;
  const bool closed = isClosedInGeneral(m_fitTolerance);
  // An open curve accepts only a range inside its knots. A closed one may go beyond them, as
  // evaluation wraps: with knots from 0 to 4, the range 3 to 6 crosses the seam. A refused range
  // leaves the old interval in place.
  if ((range.lowerBound() >= startKnotParam() && range.upperBound() <= endKnotParam()) || closed) {
    m_interval = range;
    return true;
  }
  return false;
}

ZaGeCurve3dImpl& ZaGeNurbCurve3dImpl::setInterval() {
  current();
  m_interval = ZaGeInterval(startKnotParam(), endKnotParam());
  return *this;
}

void ZaGeNurbCurve3dImpl::getInterval(ZaGeInterval& range) const { range = ZaGeInterval(startParam(), endParam()); }

void ZaGeNurbCurve3dImpl::getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const {
  getInterval(range);
  start = startPoint();
  end = endPoint();
}

bool ZaGeNurbCurve3dImpl::isPeriodic(double& period) const {
  // The flag alone is not enough: the ends of the current interval must meet too. The period is
  // the length of that interval.
  if (m_periodic && isClosed(ZaGeContext::gTol)) {
    period = endParam() - startParam();
    return true;
  }
  period = 0.0;
  return false;
}

bool ZaGeNurbCurve3dImpl::hasStartPoint(ZaGePoint3d& p) const {
  p = startPoint();
  return true;
}

bool ZaGeNurbCurve3dImpl::hasEndPoint(ZaGePoint3d& p) const {
  p = endPoint();
  return true;
}

void ZaGeNurbCurve3dImpl::getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const {
  // Both outputs are cleared first, so null tells the caller that a piece does not exist, on the
  // failing paths as well.
  piece1 = piece2 = nullptr;
  current();
  if (!isValid()) return;
  lazyValidation();
  // The split is checked against the full knot range, not against a trimmed interval.
  const double s = startKnotParam(), e = endKnotParam(), ktol = m_knots.tolerance();
  if (param < s - ktol || param > e + ktol) {
    GE_ERROR(eInvalidInput);
    return;
  }
  ZaGeLightNurbCurve light;
  borrowInto(light);
  // A split at an end yields the whole curve on one side and null on the other: at the start it is
  // piece2, at the end piece1. This avoids pieces of zero length.
  if (std::fabs(param - s) <= ktol) {
    piece2 = light.createGeCurve3d(ktol);
    return;
  }
  if (std::fabs(param - e) <= ktol) {
    piece1 = light.createGeCurve3d(ktol);
    return;
  }
  ZaGeNurbCurve3d *left = nullptr, *right = nullptr;
  if (light.splitAt(param, left, right, ktol)) {
    piece1 = left;
    piece2 = right;
    return;
  }
  // A failed split may already have created one half, which is released here; deleting a null
  // pointer does nothing.
  delete left;
  delete right;
}

bool ZaGeNurbCurve3dImpl::isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const {
  // A curve made as 2D is planar by construction; plane is then left as the caller passed it.
  if (!m_implFlags.implFlagIs3d) return true;
  current();
  // Testing the control points is enough, because each curve point is a weighted mean of them and
  // lies in the same plane.
  return geCalculatePlane(m_controlPoints, plane, tol, true) == 0;
}

bool ZaGeNurbCurve3dImpl::isDegenerate(ZaGeEntity3d*& degenerateEntity, const ZaGeTol& tol) const {
  current();
  if (m_controlPoints.isEmpty()) return true;
  if (tol.equalPoint() > getExtentsSize()) {
    // The caller receives a new object and has to delete it. A curve without control points also
    // returns true, but creates none.
    degenerateEntity = new ZaGePosition3d(m_controlPoints.first());
    return true;
  }
  return false;
}

bool ZaGeNurbCurve3dImpl::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  ZaGeEntity3d* ent = nullptr;
  const bool degenerate = isDegenerate(ent, tol);
  // The entity can still be null on a true result, namely for an empty curve; degenerateType then
  // keeps its old value.
  if (degenerate && ent != nullptr) degenerateType = ent->type();
  delete ent;
  return degenerate;
}

ZaGeExtents3d ZaGeNurbCurve3dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const {
  current();
  lazyValidation();
  const double ktol = m_knots.tolerance();
  ZaGeInterval own;
  getInterval(own);
  ZaGeInterval r = ZaGeBoundingUtils::clampInterval(range, own);
  // A range too short to cut is widened within the curve's own interval by a few knot tolerances.
  r = ZaGeBoundingUtils::thickenIntervalIfSingular(r, own, 5 * ktol);
  ZaGeLightNurbCurve light, piece;
  borrowInto(light);
  const ZaGeRange cut(r.isBoundedBelow() ? r.lowerBound() : -1e100, r.isBoundedAbove() ? r.upperBound() : 1e100);
  // The box is built from control points, which enclose the curve for positive weights, so it can
  // be larger than the curve. Cutting out the range first tightens it; if the cut fails, all
  // control points are used. light and piece are declared outside the branch because pts points
  // into them.
  ZaGeArrayView<const ZaGePoint3d> pts = light.points;
  if (isValid() && light.cutInterval(cut, piece, ZaGeAllocator::g_defaultAlloc(), ktol) && piece.allocator != nullptr) {
    pts = piece.points;
  }
  if (transform == nullptr) return ZaGeBoundingUtils::boundingBoxOfPoints(pts);
  // The box is measured along the axes of the given frame, so the points are mapped by its inverse
  // first. The borrowed points are read-only, hence the copies.
  const ZaGeMatrix3d inv = transform->inverse();
  ZaGePoint3dArray copies;
  for (const ZaGePoint3d& p : pts) copies.append(inv * p);
  return ZaGeBoundingUtils::boundingBoxOfPoints(geConstView(copies));
}

ZaGePoint3d ZaGeNurbCurve3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                                const ZaGeTol& tol) const {
  current();
  // The search covers the full knot range, even when the curve has been trimmed.
  const ZaGeInterval range(startKnotParam(), endKnotParam());
  double param = 0.0;
  return ZaGeCurve3dImpl::closestPointTo(curve, p, param, &range, tol);
}

ZaGePoint3d ZaGeNurbCurve3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                                const ZaGeInterval* range, const ZaGeTol& tol) const {
  current();
  return ZaGeCurve3dImpl::closestPointTo(curve, p, param, range, tol);
}

void ZaGeNurbCurve3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                            ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  current();
  const ZaGeInterval range(startKnotParam(), endKnotParam());
  // A search that is not available (a hook that returns) leaves the NaN.
  double param = std::numeric_limits<double>::quiet_NaN();
  ZaGeCurve3dImpl::closestPointTo(curve, p, param, &range, tol);
  // When no parameter was found, result keeps the one it came with.
  if (!std::isnan(param)) result.setParameter(param);
}

void ZaGeNurbCurve3dImpl::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                             ZaGePoint3dArray& points, ZaGeDoubleArray* params) const {
  current();
  const double size = getExtentsSize();
  // The sign of approxEps selects the mode. A negative value is used as its plain magnitude, zero
  // means a thousandth of the size, and a positive value is raised to at least size * 1e-8 and
  // 5e-10. For a size of 200, 0 gives 0.2, 1e-9 gives 2e-6 and -0.01 gives 0.01.
  double eps = -approxEps;
  if (approxEps >= 0) {
    eps = approxEps == 0 ? size / 1000 : std::max(approxEps, size * 1e-8);
    eps = std::max(eps, 5e-10);
  }
  if (!isValid() || !(endKnotParam() - startKnotParam() > 1e-10)) return;
  // With a size of zero the curve is a single point, so the two ends are enough and no subdivision
  // is started.
  if (approxEps >= 0 && size == 0) {
    points.append(evalPoint(fromParam));
    points.append(evalPoint(toParam));
    if (params != nullptr) params->append(fromParam), params->append(toParam);
    return;
  }
  const ZaGePoint3d origin = m_controlPoints.first();
  // The limit is on the squared length, so it means a distance of 1e5 from the origin.
  if (origin.asVector().lengthSqrd() <= 1e10) return samplePoints(fromParam, toParam, eps, points, params);
  // Far from the origin the chord tests lose their digits: sample a copy moved
  // to the origin and move the points back.
  ZaGeNurbCurve3dImpl moved(*this);
  // The copy drops its fit data before it is moved, so that only the control points count. A
  // translation leaves the knots alone, so the sampled parameters are valid for the original curve
  // too.
  moved.purgeFitData();
  moved.m_lazyFitData = false;
  moved.transformBy(ZaGeMatrix3d::translation(-origin.asVector()));
  // The array may already hold points of the caller; only those appended from here on are shifted
  // back.
  const unsigned first = points.length();
  moved.samplePoints(fromParam, toParam, eps, points, params);
  for (unsigned i = first; i < points.length(); ++i) points[i] += origin.asVector();
}

// The sampler asks for thousands of points of one curve: its arrays are
// borrowed and checked once, not at every point.
void ZaGeNurbCurve3dImpl::samplePoints(double fromParam, double toParam, double eps, ZaGePoint3dArray& points,
                                       ZaGeDoubleArray* params) const {
  // Validation is done once here because the evalPoint() below skips it.
  lazyValidation();
  struct Points {
    const ZaGeNurbCurve3dImpl& curve;
    ZaGeLightNurbCurve light;
    ZaGePoint3d evalPoint(double param) const {
      ZaGeVector3d value[1];
      // The order covers both kinds of curve: an open one is clamped first and then passes the
      // wrapping unchanged, a closed one skips the clamping and is wrapped.
      light.evaluate(curve.getClosedParam(curve.putParamInBounds(param)), ZaGeArrayView<ZaGeVector3d>(value, 1u),
                     curve.m_knots.tolerance());
      return ZaGePoint3d::kOrigin + value[0];
    }
  } curve{*this, {}};
  borrowInto(curve.light);
  tesselateCurve3dGeneric(&curve, fromParam, toParam, eps, points, params);
}

double ZaGeNurbCurve3dImpl::length(double fromParam, double toParam, double tol) const {
  current();
  if (!isValid()) return 0.0;
  lazyValidation();
  const double s = startKnotParam(), e = endKnotParam(), ktol = m_knots.tolerance();
  // Only a closed curve can be measured past its knots, by counting periods. On an open curve the
  // range is cut to the knots below, so parts outside add no length.
  if ((fromParam < s - ktol || toParam > e + ktol) && isClosedInGeneral(m_fitTolerance) && e > s) {
    return lengthOverPeriods(fromParam, toParam, tol);
  }
  return lengthInRange(std::max(fromParam, s), std::min(toParam, e), tol);
}

double ZaGeNurbCurve3dImpl::lengthOverPeriods(double from, double to, double tol) const {
  const double s = startKnotParam(), e = endKnotParam(), P = e - s;
  // Whole turns are counted separately and the rest is measured after wrapping both ends. With
  // knots from 0 to 4, the range 3 to 9 gives k = 1, f = 3 and t = 1. As t < f the rest crosses
  // the seam, so the pieces 0 to 1 and 3 to 4 are added to one full length, 6 parameter units in
  // all.
  const double k = std::floor((to - from) / P);
  const double extra = std::fabs(k) <= 0.5 ? 0.0 : k * lengthInRange(s, e, tol);
  const double f = from + P * std::ceil((s - from) / P);
  const double t = to + P * std::ceil((s - to) / P);
  if (t < f) return lengthInRange(s, t, tol) + lengthInRange(f, e, tol) + extra;
  return lengthInRange(f, t, tol) + extra;
}

double ZaGeNurbCurve3dImpl::lengthInRange(double from, double to, double tol) const {
  if (to <= from || std::fabs(to - from) < m_knots.tolerance()) return 0.0;
  const ZaGePoint3d p0 = evalPoint(from);
  // Coordinates far from the origin leave few digits for a tiny piece. The copy moved below starts
  // at the origin, up to rounding, so its own call does not meet this condition and the recursion
  // stops.
  if (p0.asVector().lengthSqrd() > 1e-15) {
    const ZaGeExtents3d box = getGeomExtents(ZaGeInterval(from, to), nullptr);
    // The box comes from the control points of the piece, so a small diagonal means that the piece
    // itself is small.
    if (box.diagonal().length() < 1e-5) {
      // A tiny piece far away: measure it near the origin.
      ZaGeNurbCurve3dImpl moved(*this);
      moved.transformBy(ZaGeMatrix3d::translation(-p0.asVector()));
      return moved.lengthInRange(from, to, tol);
    }
  }
  bool done = false;
  return ZaGeNmFunc::gaussLength(this, from, to, tol, false, done);
}
