// The 2D arc core's extents, bounding blocks and sample points.
#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "basics/ZaGeAngleConstants.h"
#include "geometry/arcs/ZaGeEllipImpl2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;
// Margin added on each side of a block, so that rounding does not leave points of the arc just
// outside.
constexpr double kEllip2dSwell = 1e-8;
constexpr int kEllip2dMaxSampleSegments = 1500;

ZaGePoint3d lift(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
ZaGeVector3d lift(const ZaGeVector2d& v) { return ZaGeVector3d(v.x, v.y, 0.0); }

// The 2D affine map acting on the plane z = 0.
ZaGeMatrix3d lift(const ZaGeMatrix2d& m) {
  ZaGeMatrix3d r;
  for (unsigned i = 0; i < 2; ++i) {
    r[i][0] = m[i][0];
    r[i][1] = m[i][1];
    // The translation sits in the third column in 2D and in the fourth in 3D. Entries not set here
    // keep their default values.
    r[i][3] = m[i][2];
  }
  return r;
}

// C + R cos(t) X + r sin(t) Y between the angles a and b, after `inverse`.
ZaGeExtents2d ellipseExtents(const ZaGePoint2d& c, const ZaGeVector2d& x, const ZaGeVector2d& y, double R,
                             double r, double a, double b, const ZaGeMatrix2d* inverse) {
  const ZaGeMatrix3d m = inverse != nullptr ? lift(*inverse) : ZaGeMatrix3d();
  const ZaGeExtents3d box = ZaGeAnalyticalUtils::getEllipseGeomExtents(lift(c), lift(x), lift(y), R, r, a, b,
                                                                       inverse != nullptr ? &m : nullptr);
  return ZaGeExtents2d(ZaGePoint2d(box.minPoint().x, box.minPoint().y),
                       ZaGePoint2d(box.maxPoint().x, box.maxPoint().y));
}

// v turned by +pi/2 (left) or -pi/2 (right).
ZaGeVector2d turned(const ZaGeVector2d& v, bool left) { return left ? ZaGeVector2d(-v.y, v.x) : ZaGeVector2d(v.y, -v.x); }

double sign(double v) { return v < 0 ? -1.0 : 1.0; }

// The principal semi-axes of the conjugate semi-diameters a and b.
void principalAxes(ZaGeVector2d& a, ZaGeVector2d& b, double R, double r, double eps) {
  ZaGeVector2d a2, b2;
  // Equal lengths would make the divisor of K zero. The turn is then 45 degrees, and the sum and
  // difference of two equally long vectors are perpendicular.
  if (std::fabs(R - r) <= eps) {
    a2 = (a + b) / std::sqrt(2.0);
    b2 = (b - a) / std::sqrt(2.0);
  } else {
    // K is the tangent of twice the parameter shift that makes the two semi-diameters
    // perpendicular; the half-angle formulas give its cosine and sine. For a = (2, 0) and b = (1,
    // 1), K is 2, c is 0.851 and s is 0.526, which gives (2.227, 0.526) and (-0.201, 0.851), whose
    // dot product is zero.
    const double K = 2 * a.dotProduct(b) / (a.lengthSqrd() - b.lengthSqrd());
    const double q = 0.5 / std::sqrt(1 + K * K);
    const double c = std::sqrt(0.5 + q), s = (K < 0 ? -1 : 1) * std::sqrt(0.5 - q);
    a2 = a * c + b * s;
    b2 = b * c - a * s;
  }
  a = a2;
  b = b2;
}

ZaGeBoundBlock2d swollenBox(const ZaGeExtents2d& box) {
  ZaGeBoundBlock2d block(box.minPoint(), box.maxPoint());
  block.swell(kEllip2dSwell);
  return block;
}

bool tooShort(const ZaGeVector2d& a, const ZaGeVector2d& b, double eps) {
  // The negated comparisons make a NaN length count as too short as well.
  return !(a.lengthSqrd() > eps * eps) || !(b.lengthSqrd() > eps * eps);
}

}  // namespace

// Yields an ordered range that starts near the arc's own interval and keeps the requested span. An
// unbounded request means the whole arc.
void ZaGeEllipImpl2d::reducedRange(const ZaGeInterval& range, double& lo, double& hi) const {
  lo = m_startParam;
  hi = m_endParam;
  if (range.isBounded()) {
    lo = std::min(range.lowerBound(), range.upperBound());
    hi = std::max(range.lowerBound(), range.upperBound());
  }
  const double span = hi - lo;
  lo = intoInterval(lo);
  // A start that falls on the arc's end is moved back one turn, unless the span is empty. On a
  // full circle from 0 to 2 pi, the request 2 pi to 3 pi becomes 0 to pi.
  if (std::fabs(lo - m_endParam) < 1e-13 && std::fabs(span) > 1e-13) lo -= k2Pi;
  hi = lo + span;
}

ZaGeExtents2d ZaGeEllipImpl2d::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* m) const {
  double lo = 0, hi = 0;
  reducedRange(range, lo, hi);
  // The box is wanted in the coordinates of m, so the curve is taken there by the inverse. Without
  // a matrix the box is in the arc's own coordinates.
  const ZaGeMatrix2d inv = m != nullptr ? m->inverse() : ZaGeMatrix2d();
  return ellipseExtents(m_center, m_majorAxis, m_minorAxis, getMjrRadius(), m_minorRadius, lo + m_angleOffset,
                        hi + m_angleOffset, m != nullptr ? &inv : nullptr);
}

ZaGeBoundBlock2d ZaGeEllipImpl2d::orthoBoundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  return swollenBox(getGeomExtents(range, nullptr));
}

ZaGeBoundBlock2d ZaGeEllipImpl2d::boundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw static_cast<ZaGe::ErrorCondition>(465);
  // The aligned block uses the axes as box sides and reads the radii as half widths, which holds
  // only for perpendicular axes.
  if (!m_majorAxis.isPerpendicularTo(m_minorAxis, ZaGeContext::gTol)) return skewedBoundBlock(range);
  return alignedBoundBlock(range);
}

// Conjugate axes: the block of a temporary arc on the principal axes that
// passes through the same points.
ZaGeBoundBlock2d ZaGeEllipImpl2d::skewedBoundBlock(const ZaGeInterval& range) const {
  std::unique_ptr<EllipImpl> tmp(newSameKind());
  const double R = std::fabs(getMjrRadius()), r = std::fabs(m_minorRadius);
  const double eps = ZaGeContext::gTol.equalPoint();
  *tmp = *this;
  tmp->setMjrRadius(R);
  tmp->m_minorRadius = r;
  tmp->m_startParam = range.lowerBound();
  tmp->m_endParam = range.upperBound();
  // The first point is taken while the temporary arc still has the old axes; it later ties the new
  // parameters to the old ones.
  const ZaGePoint2d p0 = tmp->pointAt(tmp->m_startParam);
  ZaGeVector2d a = m_majorAxis * R, b = m_minorAxis * r;
  if (tooShort(a, b, eps)) {
    GE_ERROR(eDegenerateGeometry);
    return swollenBox(getGeomExtents(range, nullptr));
  }
  // Axes that are already perpendicular in the right order of length need no new ones, so the
  // temporary arc is used as it stands.
  if (std::fabs(a.dotProduct(b)) <= R * eps * r && R >= r - 1e-10) return tmp->alignedBoundBlock(range);
  principalAxes(a, b, R, r, eps);
  // The longer semi-axis has to come first to serve as the major one.
  if (b.lengthSqrd() > a.lengthSqrd()) std::swap(a, b);
  if (sign(a.crossProduct(b)) != sign(m_majorAxis.crossProduct(m_minorAxis))) b = -b;
  if (tooShort(a, b, eps)) {
    GE_ERROR(eDegenerateGeometry);
    return swollenBox(getGeomExtents(range, nullptr));
  }
  tmp->setMjrRadius(a.length());
  tmp->m_minorRadius = b.length();
  tmp->m_majorAxis = a / a.length();
  // The minor axis is rebuilt from the major one on the side given by this arc's sense, so the two
  // are exactly perpendicular and the temporary arc runs the same way round.
  tmp->m_minorAxis = turned(tmp->m_majorAxis, !isClockWise());
  const double s = tmp->m_startParam;
  // On the new axes the range start must meet p0 again, so the offset absorbs the difference
  // between the parameter found there and s. This needs the new axes and radii in place and the
  // old offset still set, since paramOf subtracts it.
  double phi = m_angleOffset + (tmp->paramOf(p0, ZaGeContext::gTol) - s);
  // Whole turns are added until the starting angle lies between 0 and 2 pi; an angle of -1 gains
  // one turn and becomes 5.283.
  if (std::isfinite(s + phi)) phi += k2Pi * -std::floor((s + phi) / k2Pi);
  tmp->m_angleOffset = phi;
  return tmp->alignedBoundBlock(range);
}

ZaGeBoundBlock2d ZaGeEllipImpl2d::alignedBoundBlock(const ZaGeInterval& range) const {
  const double R = getMjrRadius(), r = m_minorRadius;
  // From a full turn on, the block is the rectangle on the arc's own axes around the centre. The
  // chord methods below would have no chord direction there, since the end points coincide.
  if (range.upperBound() - range.lowerBound() >= 6.283185307079586) {
    const ZaGePoint2d base = m_center - m_majorAxis * (R + kEllip2dSwell) - m_minorAxis * (r + kEllip2dSwell);
    return ZaGeBoundBlock2d(base, m_majorAxis * (2 * (R + kEllip2dSwell)), m_minorAxis * (2 * (r + kEllip2dSwell)));
  }
  double lo = range.lowerBound() + m_angleOffset, hi = range.upperBound() + m_angleOffset;
  if (lo > hi) std::swap(lo, hi);
  // The angles already include the offset and pointAt adds it again, so it is taken off first.
  const ZaGePoint2d p0 = pointAt(lo - m_angleOffset), p1 = pointAt(hi - m_angleOffset);
  if (R != r) return ellipseBoundBlock(lo, hi, p0, p1);
  return circleBoundBlock(range.upperBound() - range.lowerBound(), p0, p1);
}

// The extents in the frame of the chord and the side the arc bulges to.
ZaGeBoundBlock2d ZaGeEllipImpl2d::ellipseBoundBlock(double lo, double hi, const ZaGePoint2d& p0,
                                                    const ZaGePoint2d& p1) const {
  const ZaGeVector2d v = p1 - p0, n = v.normal(ZaGeContext::gTol);
  // A clockwise arc bulges to the left of its chord and a counterclockwise one to the right.
  const ZaGeVector2d u = turned(v, isClockWise()).normal(ZaGeContext::gTol);
  ZaGeMatrix2d frame;
  frame.setCoordSystem(p0, n, u);
  const ZaGeMatrix2d inv = frame.inverse();
  const ZaGeExtents2d box =
      ellipseExtents(m_center, m_majorAxis, m_minorAxis, getMjrRadius(), m_minorRadius, lo, hi, &inv);
  const ZaGePoint2d mn = box.minPoint(), mx = box.maxPoint();
  // The box is measured from p0 along n and u, so its corner is carried back to the arc's
  // coordinates with the same two vectors.
  const ZaGePoint2d base = p0 + n * (mn.x - kEllip2dSwell) + u * (mn.y - kEllip2dSwell);
  return ZaGeBoundBlock2d(base, n * (mx.x - mn.x + 2 * kEllip2dSwell), u * (mx.y - mn.y + 2 * kEllip2dSwell));
}

// Half, minor and major circular arcs: the chord and the sagitta, or the
// diameter and the far side.
ZaGeBoundBlock2d ZaGeEllipImpl2d::circleBoundBlock(double sweep, const ZaGePoint2d& p0, const ZaGePoint2d& p1) const {
  const double r = m_minorRadius;
  const ZaGeVector2d v = p1 - p0, n = v.normal(ZaGeContext::gTol);
  const ZaGePoint2d mid = p0 + v * 0.5;
  ZaGePoint2d base = p0;
  ZaGeVector2d side1 = v, side2, u;
  if (std::fabs(sweep - kPi) <= 1e-10) {
    // The chord of a half circle passes through the centre, so centre to midpoint has no
    // direction. The radius to p1, turned by a right angle, supplies both the direction and the
    // depth.
    side2 = turned(p1 - m_center, isClockWise());
    u = side2.normal(ZaGeContext::gTol);
  } else if (sweep < kPi) {
    u = mid - m_center;
    const double g = u.normalizeGetLength(1e-300);
    // The depth is the sagitta, the radius less the distance from centre to chord. Radius 5 and
    // chord 6 give g = 4 and a depth of 1.
    side2 = u * (r - g);
  } else {
    // A major arc is wider than its chord, so the base widens to the full diameter. Radius 5 and
    // chord 6 give q = 2, a width of 10 and a depth of 4 + 5 = 9.
    const double q = r - v.length() / 2;
    base = p0 - n * q;
    side1 = v + n * (2 * q);
    u = m_center - mid;
    const double g = u.normalizeGetLength(1e-300);
    side2 = u * (g + r);
  }
  return ZaGeBoundBlock2d(base - (n + u) * kEllip2dSwell, side1 + n * (2 * kEllip2dSwell), side2 + u * (2 * kEllip2dSwell));
}

int ZaGeEllipImpl2d::sampleSegments(double sweep, double deviation) const {
  const double E = std::max(m_minorRadius, getMjrRadius());
  // A negative deviation, or one above the diameter, is replaced by half the larger radius.
  if (deviation < 0 || deviation > 2 * E) deviation = E / 2;
  if (std::fabs(E) <= 1e-10) return 32;
  const double theta = maxArcStepAngle(deviation / E);
  if (!(theta > 1e-10)) return 32;
  // Rounding down and adding one keeps each step within theta unless the cap applies: a sweep of
  // 6.283 with theta 0.5 gives 13 steps of 0.483. The cap is applied before the cast, so a huge
  // quotient cannot overflow the int.
  return int(std::min(std::floor(std::fabs(sweep) / theta) + 1, double(kEllip2dMaxSampleSegments)));
}

// A rotation recurrence: two sine-cosine pairs per call, each array grows
// once, never more than 1501 points.
void ZaGeEllipImpl2d::appendSamplePoints(double from, double to, double deviation, ZaGePoint2dArray& points,
                                         ZaGeDoubleArray* params) const {
  const double span = to - from;
  // The span is tested too, because the difference of two finite numbers can overflow. Rejected
  // input leaves both arrays untouched.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(span) || std::isnan(deviation)) {
    GE_ERROR(eInvalidInput);
    return;
  }
  const int segs = sampleSegments(span, deviation);
  const double step = span / segs;
  const unsigned count = unsigned(segs) + 1, base = points.length();
  points.resize(base + count);
  // The parameters get their own base index, as that array may already hold a different number of
  // entries than the points.
  const unsigned pbase = params != nullptr ? params->length() : 0;
  if (params != nullptr) params->resize(pbase + count);
  const double R = getMjrRadius(), r = m_minorRadius, cd = std::cos(step), sd = std::sin(step);
  double c = std::cos(from + m_angleOffset), s = std::sin(from + m_angleOffset), t = from;
  for (unsigned i = 0; i < count; ++i) {
    points[base + i] = m_center + m_majorAxis * (R * c) + m_minorAxis * (r * s);
    if (params != nullptr) (*params)[pbase + i] = t;
    // The addition formulas turn the pair by one step. The new cosine waits in c2 because the sine
    // line still needs the old one.
    const double c2 = c * cd - s * sd;
    s = s * cd + c * sd;
    c = c2;
    t += step;
  }
}
