// The 2D arc core: evaluation, ranges, parameters, on-tests, reversal,
// transformation, equality, measures, degeneracy, splitting and conversion
// to 3D. Extents, blocks and sampling are in ZaGeEllipImpl2dBounds.cpp.
#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/rx/ZaError.h"
#include "basics/ZaGeAngleConstants.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/arcs/ZaGeEllipImpl2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/curves/ZaGePeriodUtils.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

}  // namespace

// Raises an end that lies below the start by the fewest whole turns that bring it level with or
// above the start. Start 5 and end 1 differ by 0.64 of a turn, which rounds up to one, so the
// result is about 7.283. Equal angles come back unchanged, as does the end when the difference is
// NaN or infinite.
double zaGeRaisedEndAngle(double start, double end) {
  if (!(end < start) || !std::isfinite(start - end)) return end;
  return end + k2Pi * std::ceil((start - end) / k2Pi);
}

ZaGeEllipImpl2d& ZaGeEllipImpl2d::operator=(const EllipImpl& o) {
  ZaGeCurve2dImpl::operator=(o);
  m_center = o.m_center;
  m_majorAxis = o.m_majorAxis;
  m_minorAxis = o.m_minorAxis;
  m_minorRadius = o.m_minorRadius;
  m_startParam = o.m_startParam;
  m_endParam = o.m_endParam;
  m_angleOffset = o.m_angleOffset;
  return *this;
}

ZaGePoint2d ZaGeEllipImpl2d::pointAt(double t) const {
  // The stored range is in parameters, while the axes are met at parameter plus offset. Code that
  // works on true angles has to add the offset, and code that returns a parameter has to take it
  // off again.
  const double a = t + m_angleOffset;
  return m_center + m_majorAxis * (getMjrRadius() * std::cos(a)) + m_minorAxis * (m_minorRadius * std::sin(a));
}

// One sine-cosine pair serves every derivative; orders above 3 repeat.
void ZaGeEllipImpl2d::evaluate(double t, int n, ZaGeVector2d* v) const {
  if (v == nullptr) return;
  const double a = t + m_angleOffset, s = std::sin(a), c = std::cos(a);
  // Entry k mod 4 is the k-th derivative of the sine, and the entry after it is that of the
  // cosine. For k = 1 these are c and -s.
  const double cyc[4] = {s, c, -s, -c};
  const double R = getMjrRadius(), r = m_minorRadius;
  for (int k = 0; k <= std::min(n, 3); ++k) v[k] = m_majorAxis * (R * cyc[(k + 1) % 4]) + m_minorAxis * (r * cyc[k % 4]);
  for (int k = 4; k <= n; ++k) v[k] = v[k - 4];
  // The centre goes in last because v[4] is copied from v[0]; added earlier, it would leak into
  // the fourth derivative.
  v[0] += m_center.asVector();
}

double ZaGeEllipImpl2d::intoInterval(double a) const {
  const double lo = m_startParam, hi = m_endParam;
  if (a < lo) {
    a = lo - std::fmod(lo - a, k2Pi);
    if (a < lo) a += k2Pi;
  }
  if (a > hi) {
    a = hi + std::fmod(a - hi, k2Pi);
    if (a > hi) a -= k2Pi;
  }
  if (a < lo && lo - a > std::fabs(hi - a - k2Pi)) a += k2Pi;
  return a;
}

void ZaGeEllipImpl2d::getInterval(ZaGeInterval& range) const {
  range.set(m_startParam, m_endParam);
}

void ZaGeEllipImpl2d::getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const {
  getInterval(range);
  start = pointAt(range.lowerBound());
  end = pointAt(range.upperBound());
}

ZaGeCurve2dImpl& ZaGeEllipImpl2d::setInterval() {
  m_startParam = 0;
  m_endParam = k2Pi;
  return *this;
}

// An unbounded range is refused before anything is written. An upper bound below the lower one is
// raised by whole turns, so the stored end is not below the start.
bool ZaGeEllipImpl2d::setInterval(const ZaGeInterval& range) {
  if (!range.isBounded()) return false;
  m_startParam = range.lowerBound();
  m_endParam = zaGeRaisedEndAngle(m_startParam, range.upperBound());
  return true;
}

// X flips and the offset makes P'(t) = P(s + e - t).
ZaGeCurve2dImpl& ZaGeEllipImpl2d::reverseParam() {
  m_majorAxis = -m_majorAxis;
  // With the major axis negated, cos(pi - x) = -cos(x) and sin(pi - x) = sin(x) give this offset,
  // and the range itself stays as it is. For a range 0 to pi/2 with offset 0 the new offset is
  // pi/2, so parameter 0 now yields the old end point.
  double phi = kPi - m_startParam - m_endParam - m_angleOffset;
  // Large values are reduced in one step so that the loops below run at most a few dozen times. An
  // infinite value becomes NaN here, which ends both loops at once.
  if (std::fabs(phi) > 64 * kPi) phi = std::remainder(phi, k2Pi);
  while (phi > kPi) phi -= k2Pi;
  while (phi < -kPi) phi += k2Pi;
  m_angleOffset = phi;
  return *this;
}

ZaGeEntity2dImpl& ZaGeEllipImpl2d::translateBy(const ZaGeVector2d& v) {
  m_center += v;
  return *this;
}

// The semi-diameters are mapped; a mirror flips the sense of rotation and a
// shear leaves conjugate axes.
ZaGeEntity2dImpl& ZaGeEllipImpl2d::transformBy(const ZaGeMatrix2d& m) {
  const double R = getMjrRadius(), r = m_minorRadius;
  m_center.transformBy(m);
  // Each axis is scaled by its radius before mapping, so the new radius is simply the length of
  // the mapped vector: radius 2 under a scaling by 3 gives 6. The range and offset need no change,
  // because an affine map takes the point at t to the point at t of the mapped arc.
  ZaGeVector2d a = m_majorAxis * (R != 0 ? std::fabs(R) : 1.0);
  ZaGeVector2d b = m_minorAxis * (r != 0 ? std::fabs(r) : 1.0);
  a.transformBy(m);
  b.transformBy(m);
  if (R != 0) {
    m_majorAxis = a;
    setMjrRadius(m_majorAxis.normalizeGetLength(1e-300));
  }
  if (r != 0) {
    m_minorAxis = b;
    m_minorRadius = m_minorAxis.normalizeGetLength(1e-300);
  }
  return *this;
}

// Compares the defining data, not the set of points. Two full circles with ranges 0 to 2 pi and 2
// pi to 4 pi are unequal. The type test must come first, since the cast relies on it.
bool ZaGeEllipImpl2d::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const EllipImpl&>(other);
  const double ep = tol.equalPoint(), ev = tol.equalVector();
  return m_center.isEqualTo(o.m_center, tol) && m_majorAxis.isEqualTo(o.m_majorAxis, tol) &&
         std::fabs(getMjrRadius() - o.getMjrRadius()) <= ev && m_minorAxis.isEqualTo(o.m_minorAxis, tol) &&
         std::fabs(m_minorRadius - o.m_minorRadius) <= ev && std::fabs(m_startParam - o.m_startParam) <= ep &&
         std::fabs(m_endParam - o.m_endParam) <= ep && std::fabs(m_angleOffset - o.m_angleOffset) <= ep;
}

void ZaGeEllipImpl2d::setAxes(const ZaGeVector2d& major, const ZaGeVector2d& minor) {
  m_majorAxis = major;
  m_majorAxis.normalizeGetLength(1e-12);
  m_minorAxis = minor;
  m_minorAxis.normalizeGetLength(1e-12);
}

// Dividing the components along the axes by the radii turns the ellipse into a unit circle, where
// atan2 reads the angle. With radii 2 and 1, the offset (1, 0.866) gives atan2(0.866, 0.5), or 60
// degrees. A point off the curve also gets a parameter, which need not be that of the nearest
// curve point. The centre has no direction and yields 0.
double ZaGeEllipImpl2d::paramOf(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  if (p.isEqualTo(m_center, tol)) return 0;
  const double R = getMjrRadius(), r = m_minorRadius;
  if (R == 0 || r == 0) {
    GE_ERROR(eDegenerateGeometry);
    return 0;
  }
  const ZaGeVector2d d = p - m_center;
  return intoInterval(std::atan2(d.dotProduct(m_minorAxis) / r, d.dotProduct(m_majorAxis) / R) - m_angleOffset);
}

double ZaGeEllipImpl2d::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return paramOf(p, tol);
}

double ZaGeEllipImpl2d::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeInterval* range,
                                const ZaGeTol& tol) const {
  ZaGeInterval own;
  getInterval(own);
  const ZaGeInterval& w = range != nullptr ? *range : own;
  const double m = w.isBounded() ? (w.lowerBound() + w.upperBound()) / 2 : w.element();
  // The copy of the parameter nearest the middle of the window is taken first, so that clamping
  // cuts to the end that is closer around the circle.
  double t = ZaGePeriodUtils::getClosestToPoint(paramOf(p, tol), m, k2Pi);
  if (w.isBoundedAbove()) t = std::min(t, w.upperBound());
  if (w.isBoundedBelow()) t = std::max(w.lowerBound(), t);
  return t;
}

bool ZaGeEllipImpl2d::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  double param = 0;
  return isOn(p, param, tol);
}

// Inside the range the point must be met within a tolerance not finer than
// the rounding of the radius; outside, only the end points count.
bool ZaGeEllipImpl2d::isOn(const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const {
  param = paramOf(p, tol);
  if (param >= m_startParam - 1e-12 && param <= m_endParam + 1e-12) {
    ZaGeTol fine = tol;
    // At a radius of 1e9 the floor is about 8.9e-7, so a finer tolerance does not reject points
    // for rounding alone.
    fine.setEqualPoint(std::max(tol.equalPoint(), 8.881784197001252e-16 * m_minorRadius));
    return pointAt(param).isEqualTo(p, fine);
  }
  return p.distanceTo(pointAt(m_startParam)) < tol.equalPoint() || p.distanceTo(pointAt(m_endParam)) < tol.equalPoint();
}

bool ZaGeEllipImpl2d::isOn(const ZaGeCurve2d&, const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const {
  return isOn(p, param, tol);
}

// The representative of the parameter nearest to the range decides.
bool ZaGeEllipImpl2d::isOn(double param, const ZaGeTol& tol) const {
  const double s = m_startParam, e = m_endParam;
  double a = ZaGePeriodUtils::getClosestToInterval(param, s, e, k2Pi);
  // Here a is the lowest copy not below the start and b the highest not above the end. If neither
  // is inside, the smaller gap wins: for the range 0 to 1, parameter 3 stays 3 (gap 2 against
  // 3.283), while 5 becomes -1.283.
  if (a < s) a += k2Pi * std::ceil((s - a) / k2Pi);
  double b = a;
  if (b > e) b -= k2Pi * std::ceil((b - e) / k2Pi);
  double t = a > e ? b : a;
  if (b < s && a > e) t = a - e >= s - b ? b : a;
  return ZaGeCurve2dImpl::isOn(t, tol);
}

bool ZaGeEllipImpl2d::isClosed(const ZaGeTol& tol) const { return m_endParam - m_startParam >= k2Pi - tol.equalPoint(); }

bool ZaGeEllipImpl2d::isPeriodic(double& period) const {
  // The period is written even when the arc is open and the result is false.
  period = k2Pi;
  return isClosed(ZaGeContext::gTol);
}

bool ZaGeEllipImpl2d::hasStartPoint(ZaGePoint2d& p) const {
  p = pointAt(m_startParam);
  return true;
}

bool ZaGeEllipImpl2d::hasEndPoint(ZaGePoint2d& p) const {
  p = pointAt(m_endParam);
  return true;
}

// The 3D twin's length: the closed form for a circle, else the adaptive
// Gauss integration of the speed.
double ZaGeEllipImpl2d::length(double from, double to, double tol) const {
  ZaGeEllipArc3dImpl twin;
  // The twin keeps the same range and offset, so `from` and `to` mean the same points on it.
  convertTo3d(twin);
  return twin.length(from, to, tol);
}

bool ZaGeEllipImpl2d::area(const ZaGeCurve2d&, double from, double to, double& value, const ZaGeTol&) const {
  const double d = to - from;
  if (!(std::fabs(d) <= k2Pi)) return false;
  // This is the region between the arc and its chord, sector less triangle, scaled from the unit
  // circle by both radii. A half turn gives pi/2 * R * r and a full one pi * R * r; a negative
  // sweep gives a negative value.
  value = (d - std::sin(d)) / 2 * getMjrRadius() * m_minorRadius;
  return true;
}

bool ZaGeEllipImpl2d::isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const {
  const double R = getMjrRadius(), r = m_minorRadius;
  const bool c = m_center.isEqualTo(m_center + m_majorAxis * R, tol);
  const bool o = m_center.isEqualTo(m_center + m_minorAxis * r, ZaGeContext::gTol);
  // Dividing by the largest radius makes the angular tolerance stand for a length along the curve:
  // 1e-10 at radius 100 allows 1e-12 radians. The floor of 1 keeps small radii from loosening it.
  if ((c && o) || std::fabs(m_startParam - m_endParam) <= tol.equalPoint() / std::max({1.0, R, r})) {
    kind = ZaGe::kPosition2d;
    return true;
  }
  if (!c && !o) return false;
  kind = ZaGe::kLineSeg2d;
  return true;
}

// Both pieces stay null when the parameter is at an end or cannot be shifted strictly inside the
// range. Otherwise the caller owns two copies that differ from this arc in their range.
void ZaGeEllipImpl2d::getSplitCurves(double t, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const {
  piece1 = piece2 = nullptr;
  const double lo = m_startParam, hi = m_endParam;
  if (!std::isfinite(t) || std::fabs(t - lo) <= 1e-10 || std::fabs(t - hi) <= 1e-10) return;
  if (lo > t) t += k2Pi * std::ceil((lo - t) / k2Pi);
  if (t > hi) {
    const double q = (t - hi) / k2Pi, k = std::floor(q);
    // When the excess is a whole number of turns, k turns bring t onto the end, where the test
    // below rejects it; one more would put it a full turn lower. For the range 0 to 1.571, t =
    // 7.283 has an excess of 0.909 turns, so one turn is removed and t becomes 1.
    t -= k2Pi * (std::fabs(q - k) > 1e-10 ? k + 1 : k);
  }
  if (!(t > std::min(lo, hi) && t < std::max(lo, hi))) return;
  std::unique_ptr<ZaGeCurve2d> first(newHandle(static_cast<EllipImpl*>(copy())));
  std::unique_ptr<ZaGeCurve2d> second(newHandle(static_cast<EllipImpl*>(copy())));
  first->setInterval(ZaGeInterval(lo, t));
  second->setInterval(ZaGeInterval(t, hi));
  piece1 = first.release();
  piece2 = second.release();
}

ZaGeEntity3dImpl* ZaGeEllipImpl2d::convertTo3d() const {
  std::unique_ptr<ZaGeCurve3dImpl> twin(newTwin3d());
  convertTo3d(*twin);
  return twin.release();
}

void ZaGeEllipImpl2d::convertTo3d(ZaGeCurve3dImpl& target) const {
  const ZaGe::EntityId to = target.type();
  // A circle fits either 3D kind, but an ellipse may not go into a circular target. The check also
  // guards the cast below.
  const bool allowed = to == ZaGe::kEllipArc3d || (type() == ZaGe::kCircArc2d && to == ZaGe::kCircArc3d);
  if (!allowed) throw ZaError(eNotThatKindOfClass);
  auto& arc = static_cast<EllipImpl<ZaGeEllip3dTraits>&>(target);
  arc.m_center.set(m_center.x, m_center.y, 0.0);
  arc.m_majorAxis.set(m_majorAxis.x, m_majorAxis.y, 0.0);
  arc.m_minorAxis.set(m_minorAxis.x, m_minorAxis.y, 0.0);
  arc.setMjrRadius(getMjrRadius());
  arc.m_minorRadius = m_minorRadius;
  arc.m_startParam = m_startParam;
  arc.m_endParam = m_endParam;
  arc.m_angleOffset = m_angleOffset;
}

// Against the full curve: inside the circle of the minor radius at once,
// else compared with the ellipse point on the same ray.
bool ZaGeEllipImpl2d::isInside(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  const double R = getMjrRadius(), r = m_minorRadius, eps = tol.equalPoint();
  const ZaGeVector2d d = p - m_center;
  const double len = d.length();
  if (len < r + eps) return true;
  if (len >= R + eps) return false;
  const double a = d.angleTo(m_majorAxis);
  // This turns the ray's angle into the ellipse parameter whose point lies on that ray. With radii
  // 2 and 1 and a ray at 45 degrees, t is 63.4 degrees and the point is (0.894, 0.894), so the
  // limit is a length of 1.265.
  double t = std::atan2(std::sin(a), (r / R) * std::cos(a));
  t = ZaGePeriodUtils::getClosestToPoint(t, a, k2Pi);
  const ZaGeVector2d q = m_majorAxis * (R * std::cos(t)) + m_minorAxis * (r * std::sin(t));
  return q.length() + eps > len;
}
