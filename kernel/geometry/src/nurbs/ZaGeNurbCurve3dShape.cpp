// The operations of the NURBS curve that rebuild its definition: knot
// insertion, degree elevation, reversal, hard trimming and joining.
#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"

namespace za_ge_nurb_shape_detail {

using Utils = ZaGeLightNurbsUtils;

// The p - s + 1 points (homogeneous, weight 1 without weights) that one
// insertion of t into span k recombines.
struct InsertionWindow {
  // Points are held multiplied by their weights; blending both alike and dividing afterwards keeps
  // a rational curve's shape.
  ZaArray<ZaGeVector3d> v;
  ZaGeDoubleArray w;
};

// Does one knot insertion step in place. Of the p - s + 1 entries returned, the first p - s are
// the new points and the last is an unblended leftover. For p = 3, k = 3, s = 0, points 0 to 3
// give the new points 1, 2 and 3.
InsertionWindow blendWindow(const ZaGeKnotVector& U, const ZaGePoint3dArray& P, const ZaGeDoubleArray& W, int p,
                            int k, int s, double t) {
  InsertionWindow r;
  const bool rational = !W.isEmpty();
  for (int j = 0; j <= p - s; ++j) {
    const double w = rational ? W.getAt(unsigned(k - p + j)) : 1.0;
    r.v.append(P.getAt(unsigned(k - p + j)).asVector() * w);
    r.w.append(w);
  }
  const int L = k - p + 1;
  // Runs upwards because entry j is overwritten while entry j + 1 must still hold its old value.
  for (int j = 0; j < p - s; ++j) {
    // The divisor is above zero as long as t lies strictly between the two knots, which the
    // caller's k and s must ensure.
    const double a = (t - U[L + j]) / (U[j + k + 1] - U[L + j]);
    r.v[unsigned(j)] = r.v[unsigned(j + 1)] * a + r.v[unsigned(j)] * (1.0 - a);
    r.w[unsigned(j)] = a * r.w[unsigned(j + 1)] + (1.0 - a) * r.w[unsigned(j)];
  }
  return r;
}

}  // namespace za_ge_nurb_shape_detail

using namespace za_ge_nurb_shape_detail;

// Adds one copy of t without changing the shape. Nothing happens for an invalid or empty curve,
// within tolerance of the domain ends, or at a knot that already has multiplicity p.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::insertKnot(double t) {
  current();
  lazyValidation();
  if (!isValid() || m_controlPoints.isEmpty()) return *this;
  const int p = m_degree;
  const double e = m_knots.tolerance();
  // The negated test also turns away a NaN parameter.
  if (!(t > startKnotParam() + e && t < endKnotParam() - e)) return *this;
  int k = 0, s = 0;
  Utils::findSpanMult(t, p, geConstView(m_knots.getArray()), k, s, e);
  if (s >= p) return *this;
  // A parameter within tolerance of a knot takes that knot's exact value, so that no tiny span
  // arises between the copies.
  if (s > 0) t = m_knots[k];
  const InsertionWindow r = blendWindow(m_knots, m_controlPoints, m_weights, p, k, s, t);
  const bool rational = !m_weights.isEmpty();
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  const int n = int(m_controlPoints.length());
  // Points up to k - p are copied, those up to k - s come from the window, and the rest move up by
  // one. With p = 3, k = 5, s = 0 and 8 points, 0 to 2 are copied, 3 to 5 blended, and 6 to 8 take
  // the old 5 to 7.
  for (int i = 0; i <= n; ++i) {
    const bool inWindow = i > k - p && i <= k - s;
    const int src = i <= k - p ? i : i - 1;
    const double w = inWindow ? r.w.getAt(unsigned(i - (k - p + 1))) : (rational ? m_weights.getAt(unsigned(src)) : 1.0);
    points.append(inWindow ? (r.v.getAt(unsigned(i - (k - p + 1))) / w).asPoint() : m_controlPoints.getAt(unsigned(src)));
    if (rational) weights.append(w);
  }
  m_controlPoints = points;
  m_weights = weights;
  m_knots.insertAt(k + 1, t);
  return *this;
}

// Inserts t only where no knot lies yet, so that repeated calls do not raise a multiplicity.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::addKnot(double t) {
  current();
  if (!m_knots.isOn(t)) insertKnot(t);
  return *this;
}

// Raises the degree by t, not to t; a value below 1 changes nothing.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::elevateDegree(int t) {
  if (t < 1) return *this;
  current();
  lazyValidation();
  if (!isValid() || m_controlPoints.isEmpty()) return *this;
  Utils::fixOrderMultKnots(m_degree, m_knots, m_controlPoints, m_weights, false, ZaGe::kCustomParameterization);
  // Elevation works segment by segment from a clamped start: an unclamped
  // curve is cut down to its domain first, which keeps its shape.
  if (!Utils::isKnotsClamped(geConstView(m_knots.getArray()), m_degree, m_knots.tolerance())) {
    Utils::clampCurve3d(m_degree, m_knots, m_controlPoints, m_weights);
  }
  ZaGeDoubleArray knots = m_knots.getArray();
  int degree = m_degree;
  Utils::elevateDegreeCurve3d(degree, knots, m_controlPoints, m_weights, t, m_knots.tolerance());
  m_degree = degree;
  // The new vector gets the tolerance 1e-9 whatever the old one was; the elevation above still ran
  // with the old one.
  m_knots = ZaGeKnotVector(knots, 1e-9);
  return *this;
}

// Reverses points, weights, fit points, end tangents and knots together, since they describe one
// curve. The interval keeps its bounds, so the curve runs backwards through the same parameters.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::reverseParam() {
  current();
  m_fitPart.clear();
  if (!isValid()) return *this;
  std::swap(m_startTangent, m_endTangent);
  const bool startDefined = m_implFlags.implFlagStartTgDefined;
  m_implFlags.implFlagStartTgDefined = m_implFlags.implFlagEndTgDefined;
  m_implFlags.implFlagEndTgDefined = startDefined;
  if (m_fitPoints.length() > 1) m_fitPoints.reverse();
  if (m_controlPoints.length() > 1) m_controlPoints.reverse();
  if (m_weights.length() > 1) m_weights.reverse();
  reverseKnotsOverInterval();
  return *this;
}

void ZaGeNurbCurve3dImpl::reverseKnotsOverInterval() {
  const double s = startKnotParam(), e = endKnotParam();
  const double l = m_interval.lowerBound(), u = m_interval.upperBound();
  const int p = m_degree, count = m_knots.length();
  ZaGeDoubleArray k = m_knots.getArray();
  // When the interval is the whole knot domain, only inner knots are mirrored and the end knots
  // keep their exact values. With p = 2, {0,0,0,1,4,4,4} becomes {0,0,0,3,4,4,4}.
  if (l == s && u == e) {
    for (int i = p + 1; i <= count - p - 2; ++i) k[unsigned(i)] = s + e - k[unsigned(i)];
    std::reverse(k.begin() + (p + 1), k.begin() + std::max(p + 1, count - p - 1));
  } else {
    // Otherwise the knots are mirrored about the interval's middle, which may move the knot
    // domain.
    for (double& x : k) x = l + u - x;
    std::reverse(k.begin(), k.end());
    // The computed l + u - x can miss the bound by rounding, so the end block that falls on the
    // interval's bound is written exactly.
    if (e == u) {
      for (int i = 0; i <= p && i < count; ++i) k[unsigned(i)] = l;
    } else if (s == l) {
      for (int i = std::max(0, count - p - 1); i < count; ++i) k[unsigned(i)] = u;
    }
  }
  m_knots = ZaGeKnotVector(k, m_knots.tolerance());
}

namespace za_ge_nurb_shape_detail {

// The midpoint of [t0, t1] moved by whole periods into [ds, de].
double shiftIntoDomain(double m, double ds, double de, double T) {
  // With the domain [0, 10] and T = 10, m = -4 becomes 6 and m = 23 becomes 3.
  if (m < ds) {
    m = ds - std::fmod(ds - m, T);
    if (m < ds) m += T;
  }
  if (m > de) {
    m = std::fmod(m - de, T) + de;
    if (m > de) m -= T;
  }
  // A period longer than the domain can leave m below ds; the nearer of m and m + T is then taken.
  // With [0, 6] and T = 10, m = 7 first becomes -3 and here 7 again.
  if (m < ds && std::fabs(de - m - T) < ds - m) m += T;
  return m;
}

}  // namespace za_ge_nurb_shape_detail

// Cuts the curve down to [t0, t1], dropping what lies outside instead of just narrowing the
// interval. An empty, reversed or NaN range raises eInvalidInput.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::hardTrimByParams(double t0, double t1) {
  current();
  lazyValidation();
  if (!(t1 > t0) || !isValid()) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  const double ds = startDomain(), de = endDomain(), ktol = m_knots.tolerance();
  double T = 0.0;
  if (isPeriodic(T) && T > 0.0 && std::isfinite(t0 + t1)) {
    const double m0 = (t0 + t1) / 2.0, m = shiftIntoDomain(m0, ds, de, T);
    // Both ends move by the same amount, so the length of the range is kept.
    t0 += m - m0;
    t1 += m - m0;
  }
  const double a = std::max(t0, ds), b = std::min(t1, de);
  // A range that covers the domain within tolerance needs no cut: points, knots and the periodic
  // flag stay, and only the interval is set.
  if (std::fabs(t0 - ds) < ktol && std::fabs(de - t1) < ktol) {
    m_interval = ZaGeInterval(a, b);
    return *this;
  }
  const bool hadFit = hasFitData();
  m_periodic = false;
  if (!Utils::cutNurbCurve3d(m_degree, m_knots, m_controlPoints, m_weights, a, b, false)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  m_interval = ZaGeInterval(a, b);
  // Fit points of the cut curve come from its NURBS form.
  if (hadFit) buildFitData(m_fitKnotParametrization);
  return *this;
}

namespace za_ge_nurb_shape_detail {

// The closure tolerance of a curve: the global one, or a tenth of a control
// polygon shorter than ten times the point tolerance.
ZaGeTol closureTol(const ZaGeNurbCurve3dImpl& c) {
  // Under the global tolerance a tiny open curve would pass as closed. With a point tolerance of
  // 1e-10, a polygon 5e-10 long is tested with 5e-11.
  const double len = Utils::approximateCurveLength(geConstView(c.points()));
  if (len <= 10.0 * ZaGeContext::gTol.equalPoint()) return ZaGeTol(len / 10.0, len / 10.0);
  return ZaGeContext::gTol;
}

// Weights of both pieces made comparable at the joint (scaling all weights
// of a rational curve does not change it).
void matchJointWeights(ZaGeDoubleArray& wa, ZaGeDoubleArray& wb, unsigned na, unsigned nb, const ZaGeTol& tol) {
  // The join keeps a single control point at the joint, so its weight has to serve both pieces.
  if (wa.isEmpty() && wb.isEmpty()) return;
  if (wa.isEmpty()) wa.resize(na, 1.0);
  if (wb.isEmpty()) wb.resize(nb, 1.0);
  if (std::fabs(wb.first() - wa.last()) <= tol.equalPoint()) return;
  // The piece with fewer weights is scaled. If wa is shorter, ends in 2 and wb starts with 0.5, wa
  // is multiplied by 0.25.
  if (wa.length() < wb.length()) {
    const double f = wb.first() / wa.last();
    for (double& w : wa) w *= f;
  } else {
    const double f = wa.last() / wb.first();
    for (double& w : wb) w *= f;
  }
}

void shiftKnots(ZaGeDoubleArray& k, double by) {
  for (double& x : k) x += by;
}

}  // namespace za_ge_nurb_shape_detail

// Appends other to the end of this curve. Both must be valid and open, and other must start where
// this one ends; if not, eInvalidInput is raised and the definition stays.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::joinWith(const ZaGeNurbCurve3dImpl& other, const ZaGeTol& tol) {
  current();
  other.current();
  if (!isValid() || !other.isValid() || isClosed(closureTol(*this)) || other.isClosed(closureTol(other)) ||
      !other.startPoint().isEqualTo(endPoint(), tol)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  // Trimming, elevating and scaling work on copies, so other is not altered and this curve changes
  // in assembleJoin.
  ZaGeNurbCurve3dImpl A(*this), B(other);
  A.hardTrimByParams(A.startParam(), A.endParam());
  B.hardTrimByParams(B.startParam(), B.endParam());
  if (A.m_degree < B.m_degree) A.elevateDegree(B.m_degree - A.m_degree);
  if (B.m_degree < A.m_degree) B.elevateDegree(A.m_degree - B.m_degree);
  // Has to follow the elevation, which changes the number of points and weights.
  matchJointWeights(A.m_weights, B.m_weights, A.m_controlPoints.length(), B.m_controlPoints.length(), tol);
  ZaGeDoubleArray ka = A.m_knots.getArray(), kb = B.m_knots.getArray();
  // B must start at the parameter where A ends. For A on [0, 2] and B on [5, 6] the gap is 3: A
  // moves to [3, 5] if it has fewer knots, otherwise B moves to [2, 3].
  const double gap = kb.first() - ka.last();
  if (std::fabs(gap) > m_knots.tolerance()) {
    if (ka.length() < kb.length()) shiftKnots(ka, gap);
    else shiftKnots(kb, -gap);
  }
  assembleJoin(A, B, ka, kb);
  return *this;
}

// Drops B's first point, A's last knot and B's first d + 1 knots, which leaves the joint with
// multiplicity d. For d = 3, {0,0,0,0,1,1,1,1} and {1,1,1,1,2,2,2,2} give {0,0,0,0,1,1,1,2,2,2,2},
// 11 knots for 7 points.
void ZaGeNurbCurve3dImpl::assembleJoin(const ZaGeNurbCurve3dImpl& A, const ZaGeNurbCurve3dImpl& B,
                                       const ZaGeDoubleArray& ka, const ZaGeDoubleArray& kb) {
  const int d = A.m_degree;
  ZaGePoint3dArray points = A.m_controlPoints;
  ZaGeDoubleArray weights = A.m_weights, knots = ka;
  for (unsigned i = 1; i < B.m_controlPoints.length(); ++i) points.append(B.m_controlPoints[i]);
  for (unsigned i = 1; i < B.m_weights.length(); ++i) weights.append(B.m_weights[i]);
  knots.removeLast();
  for (unsigned i = unsigned(d + 1); i < kb.length(); ++i) knots.append(kb[i]);
  // The old fit data describe the first piece alone.
  purgeFitData();
  m_controlPoints = points;
  m_weights = weights;
  m_knots = ZaGeKnotVector(knots, m_knots.tolerance());
  m_degree = d;
  m_interval = ZaGeInterval(startKnotParam(), endKnotParam());
}

namespace za_ge_nurb_shape_detail {

// Parameters a, b of the closest points of the lines p + a u and q + b v
// (both 0 for parallel lines).
void closestLineParams(const ZaGePoint3d& p, const ZaGeVector3d& u, const ZaGePoint3d& q, const ZaGeVector3d& v,
                       double& a, double& b) {
  // Solves the two conditions that the connecting vector w + a u - b v is perpendicular to u and
  // to v.
  const ZaGeVector3d w = p - q;
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double uw = u.dotProduct(w), vw = v.dotProduct(w), den = uu * vv - uv * uv;
  a = b = 0.0;
  // The limit grows with the vectors' lengths; a zero vector or a NaN also ends here with both
  // parameters 0.
  if (!(std::fabs(den) > 1e-20 * std::max(1.0, uu * vv))) return;
  a = (uv * vw - vv * uw) / den;
  b = (uu * vw - uv * uw) / den;
}

// The length factor of the closing span's handles.
double handleFactor(double a, double b) {
  // Parallel end tangents give 0, so the handles fall onto the end points and the closing span is
  // straight.
  if (a == 0.0 && b == 0.0) return 0.0;
  double x = 0.0;
  // The handles reach 0.64 of the way to the nearer meeting point: a = 2, b = 5 gives 1.28. Lines
  // that meet behind both ends give the fixed factor 4.
  if (a >= 0 && b >= 0) x = std::min(a, b);
  else if (a >= 0) x = std::min(a, 1.0);
  else if (b >= 0) x = b;
  else return 4.0;
  return x > 0 ? 0.64 * x : 4.0;
}

}  // namespace za_ge_nurb_shape_detail

// Closes a gap by recomputing from the fit points if there are any, otherwise by appending one
// smooth cubic-like span from the last control point to the first.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::makeClosed() {
  if (isClosed(ZaGeTol(1e-10, 1e-10))) {
    m_periodic = true;
    return *this;
  }
  if (hasFitData()) {
    // Read before makeClosedFit, which may change the number of fit points.
    const unsigned n = m_fitPoints.length();
    makeClosedFit();
    if (!isClosed(ZaGeTol(1e-10, 1e-10))) closeFitWithCommonTangent(n);
    m_periodic = true;
    return *this;
  }
  current();
  if (!isValid() || m_controlPoints.length() < 2) return *this;
  // Three new points after the last one make a span with a handle at each end, which takes at
  // least degree 3.
  if (m_degree < 3) elevateDegree(3 - m_degree);
  ZaGeVector3d d0[2], d1[2];
  evaluate(startKnotParam(), 1, d0);
  evaluate(endKnotParam(), 1, d1);
  const ZaGePoint3d first = m_controlPoints.first(), last = m_controlPoints.last();
  double a = 0.0, b = 0.0;
  // The start tangent is negated because the closing span arrives at the first point from behind.
  closestLineParams(first, -d0[1], last, d1[1], a, b);
  const double h = handleFactor(a, b), dist = first.distanceTo(last);
  ZaGePoint3dArray points = m_controlPoints;
  points.append(last + d1[1] * h);
  points.append(first - d0[1] * h);
  points.append(first);
  ZaGeDoubleArray weights = m_weights;
  if (!weights.isEmpty()) {
    const double w = weights.last();
    for (int i = 0; i < 3; ++i) weights.append(w);
    weights[0] = w;
  }
  ZaGeDoubleArray knots = m_knots.getArray();
  const double E = knots.last();
  for (int i = 0; i < 3; ++i) knots.append(E);
  // The gap's length becomes the new span's parameter length. For degree 3, {0,0,0,0,1,1,1,1} and
  // dist = 2 give {0,0,0,0,1,1,1,3,3,3,3}.
  for (unsigned i = knots.length() - unsigned(m_degree) - 1; i < knots.length(); ++i) knots[i] = E + dist;
  set(m_degree, ZaGeKnotVector(knots, m_knots.tolerance()), points, weights, false, true);
  m_periodic = true;
  return *this;
}

// The first `n` fit points closed by a copy of the first with one tangent
// at both ends (the start tangent when defined, else the direction from the
// last point to the second); the NURBS form is computed from them and the
// fit data are then dropped, to be derived again on demand.
void ZaGeNurbCurve3dImpl::closeFitWithCommonTangent(unsigned n) {
  m_fitPart.clear();
  if (n < 2 || m_fitPoints.length() < n) return;
  const int L = int(m_knots.length());
  // The added fit point needs one more knot, placed in the middle of the last inner span: degree 3
  // with {0,0,0,0,1,2,2,2,2} gets 1.5.
  if (m_fitKnotParametrization == ZaGe::kCustomParameterization && L > m_degree + 1) {
    m_knots.insertAt(L - m_degree - 1, 0.5 * (m_knots[L - m_degree - 2] + m_knots[L - m_degree - 1]));
  }
  if (!m_implFlags.implFlagStartTgDefined) {
    m_startTangent = (m_fitPoints[1] - m_fitPoints[n - 1]).normalize(ZaGeContext::gTol);
    m_implFlags.implFlagStartTgDefined = true;
  }
  m_endTangent = m_startTangent;
  m_implFlags.implFlagEndTgDefined = true;
  // Drops anything that was appended beyond the first n points by the earlier closing attempt.
  m_fitPoints.resize(n);
  m_fitPoints.append(ZaGePoint3d(m_fitPoints[0]));
  // With the old NURBS data gone, current() has to compute them anew from the changed fit data.
  purgeNurbsData();
  current();
  // Fit data no NURBS form can be computed from stay, or nothing would.
  if (hasNurbsData()) purgeFitDataInternal(true);
}

// Differs from makeClosed in that a curve without fit data first gets evenly spaced knots, losing
// its old spacing, and fit data have no second closing attempt.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::makeClosed2013() {
  if (hasFitData()) {
    makeClosedFit();
    return *this;
  }
  current();
  if (!isValid() || m_controlPoints.isEmpty() || isClosed(ZaGeContext::gTol)) return *this;
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  getDefinitionData(degree, rational, periodic, knots, points, weights);
  ZaGeDoubleArray uniform;
  // N points get the N + 1 knots 0 to N, so 5 points get 0 to 5.
  for (unsigned i = 0; i <= points.length(); ++i) uniform.append(double(i));
  set(degree, ZaGeKnotVector(uniform, knots.tolerance()), points, weights, true, true);
  return makeClosed();
}

// Replaces the whole definition by the arc's exact rational quadratic form. The knots run over the
// arc's angles, hence the same bounds for the interval.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::set(const ZaGeEllipArc3d& arc, int numSpans) {
  purgeFitData();
  m_periodic = false;
  int degree = 0;
  bool closed = false;
  ZaGeDoubleArray knots, weights;
  ZaGePoint3dArray points;
  ZaGeNurbsBuilder::createEllipticalArc3d(arc.center(), arc.majorAxis() * arc.majorRadius(),
                                          arc.minorAxis() * arc.minorRadius(), arc.startAng(), arc.endAng(), degree,
                                          knots, points, weights, closed, ZaGeContext::gTol, numSpans);
  m_degree = degree;
  m_knots = ZaGeKnotVector(knots, ZaGeKnotVector::globalKnotTolerance);
  m_controlPoints = points;
  m_weights = weights;
  m_interval = ZaGeInterval(arc.startAng(), arc.endAng());
  m_validationFlags = 0;
  return *this;
}
