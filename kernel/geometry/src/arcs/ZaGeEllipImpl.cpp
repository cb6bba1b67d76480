/*
 * Carries the geometry of elliptical arcs as a template over traits, with the point at t computed
 * from the angle t + m_angleOffset. pointAt and evaluate are the forward path and paramOf the way
 * back, with intoInterval choosing the turn that suits the arc; isOn is built on these. Operations
 * that change the axes or direction, such as reverseParam and orthogonalizeAxes, adjust the offset
 * so that the interval can stay as it is. The bounding methods pick a box by shape, and lengths
 * come from adaptive integration of the speed. The major radius is reached through getMjrRadius
 * and setMjrRadius.
 */
#include "geometry/arcs/ZaGeEllipImpl.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePeriodUtils.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;
// Margin added on each side of a bounding block, which also gives a flat curve's block some
// thickness.
constexpr double kSwell = 1e-8;
// Keeps a tiny deviation or a long range from asking for an unbounded number of points.
constexpr int kMaxSampleSegments = 1500;

ZaGeVector3d ellipUnit(const ZaGeVector3d& v, double tol) {
  ZaGeVector3d u = v;
  u.normalizeGetLength(tol);
  return u;
}

// 5-point Gauss-Legendre rule on [a, b].
template <class F>
double gauss5(const F& f, double a, double b) {
  static const double x[5] = {0.0, 0.5384693101056831, -0.5384693101056831, 0.9061798459386640,
                              -0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  // The nodes are given for [-1, 1] and are moved to the middle m and stretched by the half width
  // h. The weights add up to 2, so a constant 1 integrates to 2h = b - a.
  const double m = (a + b) / 2, h = (b - a) / 2;
  double s = 0;
  for (int i = 0; i < 5; ++i) s += w[i] * f(m + h * x[i]);
  return s * h;
}

// Adaptive Gauss quadrature: halves a piece until its two halves agree with
// it within the accuracy; stops refining when the evaluation budget is spent.
template <class F>
double adaptiveGauss(const F& f, double a, double b, double whole, double tol, long& budget, int depth) {
  const double m = (a + b) / 2;
  const double left = gauss5(f, a, m), right = gauss5(f, m, b);
  // Two five-point rules cost ten evaluations. The budget is a reference shared by the whole
  // recursion, so one difficult piece can use up what the others would have had.
  budget -= 10;
  if (std::fabs(left + right - whole) <= tol || budget <= 0 || depth > 50) return left + right;
  // Each half gets half the accuracy, so that the errors of all pieces together stay within the
  // amount asked for.
  return adaptiveGauss(f, a, m, left, tol / 2, budget, depth + 1) +
         adaptiveGauss(f, m, b, right, tol / 2, budget, depth + 1);
}

}  // namespace

// Gives the largest angle whose chord stays within q radii of a circle. A chord over the angle w
// departs by 1 - cos(w / 2) radii, so w = 2 acos(1 - q): q = 0.01 allows 0.283. From q = 2 on,
// acos would leave its domain, and below 5e-6 the step is fixed at a thousandth of a turn.
double maxArcStepAngle(double q) {
  if (q <= 0) return kPi / 16;
  if (q < 5e-6) return k2Pi / 1000;
  if (1 - q <= -1) return kPi / 2;
  return std::min(2 * std::acos(1 - q), kPi / 4);
}

template <class T>
EllipImpl<T>& EllipImpl<T>::operator=(const EllipImpl& o) {
  // The major radius is not among the fields copied below, so a class that stores one of its own
  // has to copy it too.
  T::CurveImpl::operator=(o);
  m_center = o.m_center;
  m_majorAxis = o.m_majorAxis;
  m_minorAxis = o.m_minorAxis;
  m_minorRadius = o.m_minorRadius;
  m_startParam = o.m_startParam;
  m_endParam = o.m_endParam;
  m_angleOffset = o.m_angleOffset;
  return *this;
}

template <class T>
typename EllipImpl<T>::Point EllipImpl<T>::pointAt(double t) const {
  // The formula holds for any t, also outside the interval, and repeats after each turn.
  const double a = t + m_angleOffset;
  return m_center + m_majorAxis * (getMjrRadius() * std::cos(a)) + m_minorAxis * (m_minorRadius * std::sin(a));
}

template <class T>
void EllipImpl<T>::evaluate(double t, int n, Vector* result) const {
  if (result == nullptr) return;
  const double a = t + m_angleOffset, s = std::sin(a), c = std::cos(a);
  // Entry i is the i-th derivative of the sine and entry i + 1 that of the cosine, both repeating
  // after four steps. result needs room for n + 1 vectors.
  const double cyc[4] = {s, c, -s, -c};
  const double R = getMjrRadius(), r = m_minorRadius;
  for (int i = 0; i <= std::min(n, 3); ++i) result[i] = m_majorAxis * (R * cyc[(i + 1) % 4]) + m_minorAxis * (r * cyc[i % 4]);
  // This copying must come before the centre is added: result[4] repeats the offset from the
  // centre, not the position.
  for (int k = 0; k + 4 <= n; ++k) result[k + 4] = result[k];
  result[0] += m_center.asVector();
}

template <class T>
double EllipImpl<T>::intoInterval(double x) const {
  const double t0 = m_startParam, t1 = m_endParam;
  if (x < t0) {
    x = t0 - std::fmod(t0 - x, k2Pi);
    if (x < t0) x += k2Pi;
  }
  if (x > t1) {
    x = t1 + std::fmod(x - t1, k2Pi);
    if (x > t1) x -= k2Pi;
  }
  if (x < t0 && t0 - x > std::fabs(t1 - x - k2Pi)) x += k2Pi;
  return x;
}

template <class T>
void EllipImpl<T>::getInterval(ZaGeInterval& range) const {
  range = ZaGeInterval(m_startParam, m_endParam, 1e-12);
}

template <class T>
void EllipImpl<T>::getInterval(ZaGeInterval& range, Point& start, Point& end) const {
  getInterval(range);
  start = pointAt(m_startParam);
  end = pointAt(m_endParam);
}

namespace {

// An end below the start is raised by whole turns; an exact multiple of a
// turn adds nothing more. A non-finite pair is left as it is.
double ellipRaisedEnd(double start, double end) {
  if (!(end < start) || !std::isfinite(start - end)) return end;
  return end + k2Pi * std::ceil((start - end) / k2Pi);
}

}  // namespace

template <class T>
ZaGeCurve3dImpl& EllipImpl<T>::setInterval() {
  m_startParam = 0;
  m_endParam = k2Pi;
  return *this;
}

template <class T>
bool EllipImpl<T>::setInterval(const ZaGeInterval& range) {
  // An unbounded range is refused before anything is written.
  if (!range.isBounded()) return false;
  m_startParam = range.lowerBound();
  m_endParam = ellipRaisedEnd(m_startParam, range.upperBound());
  return true;
}

template <class T>
ZaGeCurve3dImpl& EllipImpl<T>::reverseParam() {
  m_majorAxis = -m_majorAxis;
  // Keeps the interval but runs it backwards, so that the new point at t is the old one at start +
  // end - t. The reversed major axis turns cos(pi - u) = -cos(u) back into cos(u), while sin(pi -
  // u) already equals sin(u).
  double phi = kPi - m_startParam - m_endParam - m_angleOffset;
  // A very large offset is reduced at once, so the loops below need only a few steps.
  if (std::fabs(phi) > 64 * kPi) phi = std::remainder(phi, k2Pi);
  while (phi > kPi) phi -= k2Pi;
  while (phi < -kPi) phi += k2Pi;
  m_angleOffset = phi;
  return *this;
}

template <class T>
ZaGeEntity3dImpl& EllipImpl<T>::translateBy(const Vector& v) {
  m_center += v;
  return *this;
}

template <class T>
ZaGeEntity3dImpl& EllipImpl<T>::transformBy(const ZaGeMatrix3d& m) {
  const double R = getMjrRadius(), r0 = m_minorRadius;
  m_center.transformBy(m);
  // Each axis is transformed at its full length, so the length afterwards is the new radius:
  // radius 2 under a scale of 3 gives 6. A shear or uneven scale can leave the axes no longer
  // perpendicular, which orthogonalizeAxes can repair.
  Vector a = m_majorAxis * (R == 0 ? 1.0 : std::fabs(R));
  Vector b = m_minorAxis * (r0 == 0 ? 1.0 : std::fabs(r0));
  a.transformBy(m);
  b.transformBy(m);
  // An axis with radius zero keeps its old direction, since its radius must stay zero.
  if (R != 0) {
    m_majorAxis = a;
    setMjrRadius(m_majorAxis.normalizeGetLength(1e-300));
  }
  if (m_minorRadius != 0) {
    m_minorAxis = b;
    m_minorRadius = m_minorAxis.normalizeGetLength(1e-300);
  }
  return *this;
}

template <class T>
void EllipImpl<T>::setAxes(const Vector& major, const Vector& minor) {
  m_majorAxis = ellipUnit(major, 1e-12);
  m_minorAxis = ellipUnit(minor, 1e-12);
}

template <class T>
double EllipImpl<T>::paramOf(const Point& p, const ZaGeTol& tol) const {
  const Vector n = normal(), d = p - m_center;
  if ((m_center + n * d.dotProduct(n)).asVector().isEqualTo(p.asVector(), tol)) return 0;
  const double R = getMjrRadius();
  if (R == 0 || m_minorRadius == 0) {
    GE_ERROR(eDegenerateGeometry);
    return 0;
  }
  // Dividing by the radii maps the ellipse to the unit circle, where atan2 gives the angle. The
  // dot products are the coordinates only if the axes are perpendicular; ZaGeEllipArc3dImpl has
  // its own paramOf for skewed ones.
  const double x = d.dotProduct(m_majorAxis) / R, y = d.dotProduct(m_minorAxis) / m_minorRadius;
  return intoInterval(std::atan2(y, x) - m_angleOffset);
}

template <class T>
double EllipImpl<T>::paramOf(const Curve&, const Point& p, const ZaGeTol& tol) const {
  return paramOf(p, tol);
}

template <class T>
double EllipImpl<T>::paramOf(const Curve& curve, const Point& p, const ZaGeInterval* range,
                             const ZaGeTol& tol) const {
  ZaGeInterval own;
  getInterval(own);
  const ZaGeInterval& r = range != nullptr ? *range : own;
  // Of all equivalent parameters the one nearest the middle is taken and then clamped. For the
  // range [6, 8], an angle of 0.5 becomes 6.783.
  const double mid = r.isBounded() ? (r.lowerBound() + r.upperBound()) / 2 : r.element();
  double t = ZaGePeriodUtils::getClosestToPoint(paramOf(curve, p, tol), mid, k2Pi);
  if (r.isBoundedAbove() && t >= r.upperBound()) t = r.upperBound();
  if (r.isBoundedBelow() && t < r.lowerBound()) t = r.lowerBound();
  return t;
}

template <class T>
bool EllipImpl<T>::isOn(const Point& p, const ZaGeTol& tol) const {
  double param = 0;
  return isOn(p, param, tol);
}

template <class T>
bool EllipImpl<T>::isOn(const Point& p, double& param, const ZaGeTol& tol) const {
  param = paramOf(p, tol);
  if (param >= m_startParam - 1e-12 && param <= m_endParam + 1e-12) {
    // On a large arc, coordinates cannot agree more closely than their rounding, so the tolerance
    // grows with the radius: at 1e10 it is at least 8.9e-6.
    const ZaGeTol fine(std::max(tol.equalPoint(), 8.881784197001252e-16 * m_minorRadius), tol.equalVector());
    return pointAt(param).isEqualTo(p, fine);
  }
  // A point outside the interval can still touch an end within the tolerance. param keeps the
  // value from paramOf in that case, and also when the answer is false.
  return p.distanceTo(pointAt(m_startParam)) < tol.equalPoint() ||
         p.distanceTo(pointAt(m_endParam)) < tol.equalPoint();
}

template <class T>
bool EllipImpl<T>::isOn(const Curve&, const Point& p, double& param, const ZaGeTol& tol) const {
  return isOn(p, param, tol);
}

template <class T>
bool EllipImpl<T>::isOn(double param, const ZaGeTol& tol) const {
  const double t0 = m_startParam, t1 = m_endParam;
  double t = ZaGePeriodUtils::getClosestToInterval(param, t0, t1, k2Pi);
  if (t < t0) t += k2Pi * std::ceil((t0 - t) / k2Pi);
  // If no turn brings t inside, the copy nearer to an end is kept, so that the base class measures
  // its tolerance against the right end. For [0, 1] a value of 6.28 is tested as -0.0032 rather
  // than far above 1.
  if (t > t1) {
    const double below = t - k2Pi * std::ceil((t - t1) / k2Pi);
    if (below >= t0) {
      t = below;
    } else if (t0 - below <= t - t1) {
      t = below;
    }
  }
  return T::CurveImpl::isOn(t, tol);
}

template <class T>
bool EllipImpl<T>::isClosed(const ZaGeTol& tol) const {
  // Closure is judged by the sweep of the interval, not by comparing the end points.
  return m_endParam - m_startParam >= k2Pi - tol.equalPoint();
}

template <class T>
bool EllipImpl<T>::isPeriodic(double& period) const {
  period = k2Pi;
  return isClosed(ZaGeContext::gTol);
}

template <class T>
bool EllipImpl<T>::hasStartPoint(Point& p) const {
  p = pointAt(m_startParam);
  return true;
}

template <class T>
bool EllipImpl<T>::hasEndPoint(Point& p) const {
  p = pointAt(m_endParam);
  return true;
}

template <class T>
bool EllipImpl<T>::isPlanar(ZaGePlane& plane, const ZaGeTol&) const {
  plane = ZaGePlane(m_center, m_majorAxis, m_minorAxis);
  return true;
}

template <class T>
bool EllipImpl<T>::isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const {
  const bool flatMinor = std::fabs(m_minorRadius) <= tol.equalPoint();
  const bool flatMajor = std::fabs(getMjrRadius()) <= tol.equalPoint();
  // Exactly one flat radius makes a line along the other axis; two make a point and none a real
  // ellipse.
  if (flatMinor == flatMajor) return false;
  line.set(m_center, flatMinor ? m_majorAxis : m_minorAxis);
  return true;
}

template <class T>
double EllipImpl<T>::ellipseLength(double lo, double hi, double tol) const {
  const auto speed = [this](double t) {
    Vector v[2];
    evaluate(t, 1, v);
    return v[1].length();
  };
  // The accuracy asked is absolute; for a large ellipse it is held to 1e-13
  // of the length, so that its cost does not grow with the ellipse's size.
  const double whole = gauss5(speed, lo, hi);
  // At ten evaluations a step, this allows about ten thousand halvings.
  long budget = 100000;
  return adaptiveGauss(speed, lo, hi, whole, std::max({tol, 1e-15, 1e-13 * std::fabs(whole)}), budget, 0);
}

template <class T>
double EllipImpl<T>::length(double from, double to, double tol) const {
  const double lo = std::min(from, to), hi = std::max(from, to);
  if (!std::isfinite(hi - lo)) {
    GE_ERROR(eInvalidInput);
    return 0;
  }
  // A circle has constant speed, so sweep times radius is exact: 1.5 on radius 2 gives 3.
  if (std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= tol && std::fabs(getMjrRadius() - m_minorRadius) <= tol)
    return (hi - lo) * m_minorRadius;
  return ellipseLength(lo, hi, tol);
}

template <class T>
bool EllipImpl<T>::area(const Curve&, double from, double to, double& value, const ZaGeTol&) const {
  const double d = to - from;
  if (!(std::fabs(d) <= k2Pi)) return false;
  // This is the area between the arc and its chord: (d - sin d) / 2 on the unit circle, stretched
  // by both radii. A full turn gives pi * R * r. A range running backwards gives a negative value;
  // more than one turn is refused.
  value = (d - std::sin(d)) * 0.5 * getMjrRadius() * m_minorRadius;
  return true;
}

template <class T>
bool EllipImpl<T>::isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const {
  const double R = getMjrRadius(), r = m_minorRadius;
  const bool majorDeg = (m_center + m_majorAxis * R).isEqualTo(m_center, tol);
  const bool minorDeg = (m_center + m_minorAxis * r).isEqualTo(m_center, ZaGeContext::gTol);
  if (!majorDeg || !minorDeg) {
    // The point tolerance becomes an angle by dividing by the largest radius, taken as at least 1:
    // 1e-6 at radius 100 is 1e-8. A smaller sweep is a point even if both radii are good.
    const double a = tol.equalPoint() / std::max({1.0, R, r});
    if (std::fabs(m_startParam - m_endParam) > a) {
      if (!majorDeg && !minorDeg) return false;
      kind = ZaGe::kLineSeg3d;
      return true;
    }
  }
  kind = ZaGe::kPosition3d;
  return true;
}

template <class T>
bool EllipImpl<T>::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != this->type()) return false;
  const auto& o = static_cast<const EllipImpl&>(other);
  // The definitions are compared, not the shapes: the same curve described with another offset or
  // other axes counts as different.
  return m_center.isEqualTo(o.m_center, tol) && m_majorAxis.isEqualTo(o.m_majorAxis, tol) &&
         std::fabs(getMjrRadius() - o.getMjrRadius()) <= tol.equalVector() &&
         m_minorAxis.isEqualTo(o.m_minorAxis, tol) && std::fabs(m_minorRadius - o.m_minorRadius) <= tol.equalVector() &&
         std::fabs(m_startParam - o.m_startParam) <= tol.equalPoint() &&
         std::fabs(m_endParam - o.m_endParam) <= tol.equalPoint() &&
         std::fabs(m_angleOffset - o.m_angleOffset) <= tol.equalPoint();
}

template <class T>
void EllipImpl<T>::getSplitCurves(double param, Curve*& piece1, Curve*& piece2) const {
  piece1 = piece2 = nullptr;
  const double t0 = m_startParam, t1 = m_endParam;
  // A split at an end would leave an empty piece, so both results stay null.
  if (!std::isfinite(param) || std::fabs(param - t0) <= 1e-10 || std::fabs(param - t1) <= 1e-10) return;
  if (param < t0) param += k2Pi * std::ceil((t0 - param) / k2Pi);
  if (param > t1) {
    const double q = (param - t1) / k2Pi;
    const double k = std::floor(q);
    // Takes off enough turns to come down to the end or below. For [0, 4], 7 becomes 0.717. When
    // the excess is a whole number of turns, the value lands on the end itself and the check below
    // refuses it.
    param -= k2Pi * (q - k <= 1e-10 ? k : k + 1);
  }
  if (!(param > std::min(t0, t1) && param < std::max(t0, t1))) return;
  auto* first = static_cast<EllipImpl*>(this->copy());
  auto* second = static_cast<EllipImpl*>(this->copy());
  // Both copies keep the offset, so a parameter means the same point in each piece as in the whole
  // arc.
  first->m_endParam = param;
  second->m_startParam = param;
  piece1 = newHandle(first);
  piece2 = newHandle(second);
}

template <class T>
void EllipImpl<T>::reducedRange(const ZaGeInterval& range, double& lo, double& hi) const {
  lo = m_startParam;
  hi = m_endParam;
  if (range.isBounded()) {
    lo = std::min(range.lowerBound(), range.upperBound());
    hi = std::max(range.lowerBound(), range.upperBound());
  }
  const double span = hi - lo;
  lo = intoInterval(lo);
  // On a closed arc the start and end are the same point, and a range that begins at the end is
  // moved to the start; an empty range stays where it is.
  if (std::fabs(lo - m_endParam) < 1e-13 && std::fabs(span) > 1e-13) lo -= k2Pi;
  hi = lo + span;
}

template <class T>
ZaGeExtents3d EllipImpl<T>::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* m) const {
  double lo = 0, hi = 0;
  reducedRange(range, lo, hi);
  // The inverse takes points into the frame of m, so with a matrix the box is in that frame's own
  // coordinates.
  const ZaGeMatrix3d inv = m != nullptr ? m->inverse() : ZaGeMatrix3d();
  return ZaGeAnalyticalUtils::getEllipseGeomExtents(m_center, m_majorAxis, m_minorAxis, getMjrRadius(),
                                                    m_minorRadius, lo + m_angleOffset, hi + m_angleOffset,
                                                    m != nullptr ? &inv : nullptr);
}

template <class T>
ZaGeBoundBlock3d EllipImpl<T>::orthoBoundBlock(const Curve&, const ZaGeInterval& range) const {
  const ZaGeExtents3d box = getGeomExtents(range, nullptr);
  ZaGeBoundBlock3d block(box.minPoint(), box.maxPoint());
  block.swell(kSwell);
  return block;
}

template <class T>
ZaGeBoundBlock3d EllipImpl<T>::boundBlock(const Curve& curve, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  const double R = getMjrRadius(), r = m_minorRadius;
  if (!m_majorAxis.isPerpendicularTo(m_minorAxis, ZaGeContext::gTol)) return skewedBoundBlock(curve, range);
  const Vector n = normal();
  // The limit is 1e-10 short of a full turn, so a range that lost a little to rounding still gets
  // the whole ellipse's block.
  if (range.upperBound() - range.lowerBound() >= 6.283185307079586) {
    // The corner moves outwards along both axes and the normal, and each side grows by twice the
    // margin, so the curve lies within the block on all sides.
    const Point base = m_center - m_majorAxis * R - m_minorAxis * r - (m_majorAxis + m_minorAxis + n) * kSwell;
    return ZaGeBoundBlock3d(base, m_majorAxis * (2 * R + 2 * kSwell), m_minorAxis * (2 * r + 2 * kSwell),
                            n * (2 * kSwell));
  }
  double lo = m_angleOffset + range.lowerBound(), hi = m_angleOffset + range.upperBound();
  if (hi < lo) std::swap(lo, hi);
  // lo and hi already contain the offset and pointAt adds it again, so it is taken off first.
  const Point p0 = pointAt(lo - m_angleOffset), p1 = pointAt(hi - m_angleOffset);
  if (R != r) return ellipseBoundBlock(lo, hi, p0, p1);
  return circleBoundBlock(range.upperBound() - range.lowerBound(), p0, p1);
}

template <class T>
ZaGeBoundBlock3d EllipImpl<T>::skewedBoundBlock(const Curve& curve, const ZaGeInterval& range) const {
  EllipImpl* tmp = newSameKind();
  tmp->m_center = m_center;
  tmp->m_majorAxis = m_majorAxis;
  tmp->m_minorAxis = m_minorAxis;
  tmp->m_minorRadius = std::fabs(m_minorRadius);
  tmp->setMjrRadius(std::fabs(getMjrRadius()));
  tmp->m_startParam = range.lowerBound();
  tmp->m_endParam = range.upperBound();
  tmp->m_angleOffset = m_angleOffset;
  ZaGe::ErrorCondition cond = ZaGe::kConditionOk;
  tmp->orthogonalizeAxes(ZaGeContext::gTol, cond);
  if (cond != ZaGe::kConditionOk) {
    // Still skewed: asking the temporary again would never end, so the
    // arc gets its axis-aligned box instead.
    delete tmp;
    GE_ERROR(eDegenerateGeometry);
    return orthoBoundBlock(curve, range);
  }
  // The temporary now has perpendicular axes, so this call passes the skew test. The range still
  // applies, because orthogonalizeAxes keeps the start point at its parameter and preserves the
  // direction of travel.
  ZaGeBoundBlock3d block = tmp->boundBlock(curve, range);
  delete tmp;
  return block;
}

template <class T>
ZaGeBoundBlock3d EllipImpl<T>::ellipseBoundBlock(double lo, double hi, const Point& p0, const Point& p1) const {
  const Vector n = normal(), k = p1 - p0;
  const Vector x = ellipUnit(k, ZaGeContext::gTol.equalVector());
  const Vector y = ellipUnit(k.crossProduct(n), ZaGeContext::gTol.equalVector());
  ZaGeMatrix3d frame;
  // The block follows the chord: the origin is at p0, x runs towards p1 and y lies across it in
  // the arc's plane. The box is measured in this frame and its corners are then carried back along
  // x and y.
  frame.setCoordSystem(p0, x, y, -n);
  const ZaGeMatrix3d inv = frame.inverse();
  const ZaGeExtents3d box = ZaGeAnalyticalUtils::getEllipseGeomExtents(m_center, m_majorAxis, m_minorAxis,
                                                                       getMjrRadius(), m_minorRadius, lo, hi, &inv);
  const Point lo3 = box.minPoint(), hi3 = box.maxPoint();
  const Point base = p0 + x * (lo3.x - kSwell) + y * (lo3.y - kSwell) + n * kSwell;
  return ZaGeBoundBlock3d(base, x * (hi3.x - lo3.x + 2 * kSwell), y * (hi3.y - lo3.y + 2 * kSwell), n * (-2 * kSwell));
}

template <class T>
ZaGeBoundBlock3d EllipImpl<T>::circleBoundBlock(double w, const Point& p0, const Point& p1) const {
  const double r = m_minorRadius;
  const Vector n = normal(), k = p1 - p0;
  const Vector x = ellipUnit(k, ZaGeContext::gTol.equalVector());
  Point base = p0;
  Vector e1 = k, e2;
  // At half a turn the centre lies on the chord's middle and gives no direction across it, so that
  // direction comes from the normal instead.
  if (std::fabs(w - kPi) <= 1e-10) {
    e2 = (p1 - m_center).crossProduct(n);
  } else {
    const Point mid = p0 + k * 0.5;
    Vector toC = m_center - mid;
    if (w >= kPi) {
      // Past half a turn the arc is wider than its chord. With radius 5 and chord 6, h = 2 widens
      // the base to the diameter 10, and the height is 4 + 5 = 9.
      const double h = r - k.length() / 2;
      base = p0 - x * h;
      e1 = k + x * (2 * h);
      const double d = toC.normalizeGetLength(1e-300);
      e2 = toC * (d + r);
    } else {
      Vector out = -toC;
      const double d = out.normalizeGetLength(1e-300);
      // For less than half a turn the chord is the full width and the height is what remains
      // beyond it: 5 - 4 = 1 with radius 5 and chord 6.
      e2 = out * (r - d);
    }
  }
  const Vector y = ellipUnit(e2, 1e-300);
  base = base - x * kSwell - y * kSwell + n * kSwell;
  return ZaGeBoundBlock3d(base, e1 + x * (2 * kSwell), e2 + y * (2 * kSwell), n * (-2 * kSwell));
}

namespace {

// Rotates the conjugate semi-diameters a, b (a . b = d) in their parameter
// plane onto the principal axes; by 45 degrees for equal lengths.
void rotateToPrincipal(ZaGeVector3d& a, ZaGeVector3d& b, double d, double R, double r, double e) {
  const double A = a.dotProduct(a), B = b.dotProduct(b);
  ZaGeVector3d a2, b2;
  if (std::fabs(R - r) > e) {
    // The rotation angle p satisfies tan(2p) = q, and the half-angle formulas give its cosine and
    // sine without calling a trigonometric function. With A = 4, B = 1 and d = 1.5, q is 1, p is
    // 22.5 degrees, and a2 . b2 is zero.
    const double q = 2 * d / (A - B), root = std::sqrt(q * q + 1);
    const double c = std::sqrt(0.5 + 0.5 / root);
    const double s = (q < 0 ? -1 : 1) * std::sqrt(0.5 - 0.5 / root);
    a2 = a * c + b * s;
    b2 = b * c - a * s;
  } else {
    // Equal lengths would make A - B vanish in the division above; here the sum and difference are
    // already perpendicular.
    a2 = (a + b) / std::sqrt(2.0);
    b2 = (b - a) / std::sqrt(2.0);
  }
  a = a2;
  b = b2;
}

bool degeneratePair(const ZaGeVector3d& a, const ZaGeVector3d& b, double e) {
  const double A = a.dotProduct(a), B = b.dotProduct(b);
  // The first test holds when the sine of the angle between a and b is at most e, the others when
  // a vector is no longer than e.
  return a.crossProduct(b).lengthSqrd() <= A * e * e * B || A <= e * e || B <= e * e;
}

}  // namespace

template <class T>
void EllipImpl<T>::orthogonalizeAxes(const ZaGeTol& tol, ZaGe::ErrorCondition& condition) {
  const double e = tol.equalPoint(), R = getMjrRadius(), r = m_minorRadius;
  // The start point is taken before the axes change, because rebaseOffset needs it afterwards to
  // find the new offset.
  const Point start = pointAt(m_startParam);
  Vector a = m_majorAxis * R, b = m_minorAxis * r;
  const Vector axb = a.crossProduct(b);
  const double L = axb.length();
  // This value is what the caller sees unless a later line reports success, and all returns that
  // leave it in place come before any field is changed.
  condition = static_cast<ZaGe::ErrorCondition>(13);
  if (L <= a.dotProduct(a) * e * e * b.dotProduct(b) || a.dotProduct(a) <= e * e || b.dotProduct(b) <= e * e) return;
  const double d = a.dotProduct(b), h = R * e * r;
  if (std::fabs(d) <= h && R >= r - 1e-10) {
    condition = ZaGe::kConditionOk;
    return;
  }
  if (std::fabs(d) > h) rotateToPrincipal(a, b, d, R, r, e);
  // The longer vector becomes the major axis. Swapping may flip the sense of rotation, but the
  // minor axis is rebuilt from the old normal below, which restores it.
  if (a.dotProduct(a) < b.dotProduct(b)) std::swap(a, b);
  if (degeneratePair(a, b, e)) return;
  m_majorAxis = a;
  setMjrRadius(m_majorAxis.normalizeGetLength(e));
  m_minorRadius = b.length();
  m_minorAxis = (axb / L).crossProduct(m_majorAxis);
  rebaseOffset(start, tol);
  condition = ZaGe::kConditionOk;
}

template <class T>
void EllipImpl<T>::rebaseOffset(const Point& start, const ZaGeTol& tol) {
  // paramOf already subtracts the current offset, so adding it back gives the start point's angle
  // on the new axes. Taking off m_startParam leaves the offset that puts that point at the
  // unchanged start.
  double phi = m_angleOffset + paramOf(start, tol) - m_startParam;
  if (std::isfinite(m_startParam + phi)) {
    phi = std::fmod(m_startParam + phi, k2Pi);
    // The start angle is brought into one turn from zero: start 1 with offset -2 has the angle -1,
    // which becomes 5.283, so the offset is 4.283.
    if (phi < 0) phi += k2Pi;
    phi -= m_startParam;
  }
  m_angleOffset = phi;
}

template <class T>
int EllipImpl<T>::sampleSegments(double w, double deviation) const {
  const double R = getMjrRadius(), r = m_minorRadius, g = std::max(r, R);
  // A deviation that is negative or larger than the diameter sets no usable limit, so half the
  // larger radius is used.
  if (deviation < 0 || deviation > 2 * g) deviation = g / 2;
  if (std::fabs(g) <= 1e-10) return 32;
  const double step = maxArcStepAngle(deviation / g);
  if (!(step > 1e-10)) return 32;
  // Rounding down and adding one keeps each step within the allowed angle until the cap applies.
  // Radius 10 and deviation 0.1 give a step of 0.283, so a full turn takes 22 + 1 = 23 segments.
  const double k = std::floor(std::fabs(w) / step);
  return int(std::min(k + 1, double(kMaxSampleSegments)));
}

template <class T>
void EllipImpl<T>::appendSamplePoints(double from, double to, double deviation, PointArray& points,
                                      ZaGeDoubleArray* params) const {
  const double w = to - from;
  // Bad input is turned away before either array is resized, so nothing is appended.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(w) || std::isnan(deviation)) {
    GE_ERROR(eInvalidInput);
    return;
  }
  const int segs = sampleSegments(w, deviation);
  const double step = segs > 0 ? w / segs : w;
  const unsigned count = unsigned(segs) + 1;
  const unsigned base = points.length();
  // New entries follow the existing ones in both arrays, one more than the number of segments; an
  // empty range still gives two equal points.
  points.resize(base + count);
  const unsigned pbase = params != nullptr ? params->length() : 0;
  if (params != nullptr) params->resize(pbase + count);
  const double R = getMjrRadius(), r = m_minorRadius, cd = std::cos(step), sd = std::sin(step);
  double c = std::cos(from + m_angleOffset), s = std::sin(from + m_angleOffset), t = from;
  for (unsigned i = 0; i < count; ++i) {
    points[base + i] = m_center + m_majorAxis * (R * c) + m_minorAxis * (r * s);
    if (params != nullptr) (*params)[pbase + i] = t;
    // The angle addition formulas advance the cosine and sine by one step, so these functions are
    // not called for each point. c2 is needed because the next line still uses the old c.
    const double c2 = c * cd - s * sd;
    s = s * cd + c * sd;
    c = c2;
    t += step;
  }
}

// The member definitions live in this source file, so a further traits type would need an
// instantiation of its own here.
template class EllipImpl<ZaGeEllip3dTraits>;
