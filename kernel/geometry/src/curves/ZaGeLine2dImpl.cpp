// Implementation objects of the 2D line, segment and ray: intervals,
// setting, end points, on-tests by parameter and point, copies.
#include "geometry/curves/ZaGeLine2dImpl.h"

#include <cmath>

#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"

// ---- line -------------------------------------------------------------------------

ZaGeLine2dImpl::~ZaGeLine2dImpl() = default;

bool ZaGeLine2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLine2d || ZaGeLinearEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLine2dImpl::type() const { return ZaGe::kLine2d; }

ZaGeEntity2dImpl* ZaGeLine2dImpl::copy() const { return geHeapNew<ZaGeLine2dImpl>(*this); }

// Writes bounds and flags; the caller's tolerance stays.
void ZaGeLine2dImpl::getInterval(ZaGeInterval& range) const { range = ZaGeInterval(range.tolerance()); }

// An infinite line has no parameter limits.
bool ZaGeLine2dImpl::isOn(double, const ZaGeTol&) const { return true; }

// The vector is stored without normalizing, so its length sets the scale of the parameter.
ZaGeLine2dImpl& ZaGeLine2dImpl::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

// Puts p at parameter 0 and q at parameter 1: (1,1) and (4,5) give the vector (3,4).
ZaGeLine2dImpl& ZaGeLine2dImpl::set(const ZaGePoint2d& p, const ZaGePoint2d& q) { return set(p, q - p); }

// ---- segment ------------------------------------------------------------------------

ZaGeLineSeg2dImpl::~ZaGeLineSeg2dImpl() = default;

bool ZaGeLineSeg2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLineSeg2d || ZaGeLinearEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLineSeg2dImpl::type() const { return ZaGe::kLineSeg2d; }

ZaGeEntity2dImpl* ZaGeLineSeg2dImpl::copy() const { return geHeapNew<ZaGeLineSeg2dImpl>(*this); }

// The cast depends on the base comparison having rejected other kinds, so it must run first. The
// bounds are compared exactly; tol does not apply to them.
bool ZaGeLineSeg2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (!ZaGeLinearEnt2dImpl::isEqualTo(other, tol)) return false;
  const auto& o = static_cast<const ZaGeLineSeg2dImpl&>(other);
  return m_lower == o.m_lower && m_upper == o.m_upper;
}

void ZaGeLineSeg2dImpl::getInterval(ZaGeInterval& range) const { range.set(m_lower, m_upper); }

ZaGeCurve2dImpl& ZaGeLineSeg2dImpl::setInterval() {
  m_lower = 0.0;
  m_upper = 1.0;
  return *this;
}

// Moves the ends along the same carrier: point and vector stay, so parameters keep their
// positions.
bool ZaGeLineSeg2dImpl::setInterval(const ZaGeInterval& range) {
  m_lower = range.lowerBound();
  m_upper = range.upperBound();
  return true;
}

// Keeps the interval and maps parameter t to the old lower + upper - t. On [1, 3], parameter 1 now
// gives the old point at 3. The point has to be shifted before the vector is negated.
ZaGeCurve2dImpl& ZaGeLineSeg2dImpl::reverseParam() {
  m_point += m_vector * (m_lower + m_upper);
  m_vector.negate();
  return *this;
}

// A lower bound of exactly 0 returns the stored point without evaluating; endPoint has the
// matching shortcut for 1.
ZaGePoint2d ZaGeLineSeg2dImpl::startPoint() const { return m_lower == 0.0 ? m_point : evalPoint(m_lower); }

ZaGePoint2d ZaGeLineSeg2dImpl::endPoint() const { return m_upper == 1.0 ? m_point + m_vector : evalPoint(m_upper); }

bool ZaGeLineSeg2dImpl::hasStartPoint(ZaGePoint2d& p) const {
  p = startPoint();
  return true;
}

bool ZaGeLineSeg2dImpl::hasEndPoint(ZaGePoint2d& p) const {
  p = endPoint();
  return true;
}

// Fraction 0 is the start and 1 the end; on [2, 6], 0.25 gives parameter 3. Fractions outside [0,
// 1] are not clamped and extend past the ends.
ZaGePoint2d ZaGeLineSeg2dImpl::baryComb(double fraction) const {
  return evalPoint(m_lower + fraction * (m_upper - m_lower));
}

bool ZaGeLineSeg2dImpl::isOn(double param, const ZaGeTol& tol) const {
  const double e = paramTolerance(tol);
  return m_lower - e <= param && param <= m_upper + e;
}

// On the carrier and at an end, or strictly between the ends.
bool ZaGeLineSeg2dImpl::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  if (!isOnCarrier(p, tol)) return false;
  const ZaGePoint2d a = startPoint(), b = endPoint();
  // The ends are tested first because the product below is zero at an end and positive just
  // outside it.
  if (p.isEqualTo(a, tol) || p.isEqualTo(b, tol)) return true;
  // Negative when the ends lie on opposite sides of p. With ends at 0 and 4, p = 1 gives 1 * -3 =
  // -3, while p = 5 gives 5 * 1 = 5.
  return (p - a).dotProduct(p - b) < 0.0;
}

// Compares the end points, so a zero vector and an empty parameter span both count. The type is
// written only on a true result.
bool ZaGeLineSeg2dImpl::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  if (!startPoint().isEqualTo(endPoint(), tol)) return false;
  degenerateType = ZaGe::kPosition2d;
  return true;
}

// Closed form, so the tolerance is not needed.
double ZaGeLineSeg2dImpl::length(double) const { return m_vector.length() * (m_upper - m_lower); }

// Signed: with a vector of length 5, going from 1 to 0 gives -5. The segment's own bounds do not
// limit the parameters.
double ZaGeLineSeg2dImpl::length(double fromParam, double toParam, double) const {
  return m_vector.length() * (toParam - fromParam);
}

ZaGeLineSeg2dImpl& ZaGeLineSeg2dImpl::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  // Without this reset, a reused segment would keep its old bounds and no longer run from `point`
  // to `point + vector`.
  setInterval();
  return *this;
}

ZaGeLineSeg2dImpl& ZaGeLineSeg2dImpl::set(const ZaGePoint2d& p, const ZaGePoint2d& q) { return set(p, q - p); }

ZaGeLineSeg2dImpl& ZaGeLineSeg2dImpl::set(const ZaGeCurve2dImpl&, const ZaGeCurve2dImpl&, double&, double&, bool&) {
  notImplemented("set");
  return *this;
}

ZaGeLineSeg2dImpl& ZaGeLineSeg2dImpl::set(const ZaGeCurve2dImpl&, const ZaGePoint2d&, double&, bool&) {
  notImplemented("set");
  return *this;
}

void ZaGeLineSeg2dImpl::getBisector(ZaGeLine2d& line) const {
  // acos(-1) is pi, so the direction is turned by a quarter turn; the line passes through the
  // middle of the current interval.
  line.set(midPoint(0.5), direction().rotateBy(std::acos(-1.0) / 2.0));
}

// Hands out the raw fields, which setPropertiesAsIs can restore unchanged.
void ZaGeLineSeg2dImpl::getPropertiesAsIs(ZaGePoint2d& point, ZaGeVector2d& vector, double& lower,
                                          double& upper) const {
  point = m_point;
  vector = m_vector;
  lower = m_lower;
  upper = m_upper;
}

// Unlike set(), this takes the bounds from the caller instead of resetting them to [0, 1].
void ZaGeLineSeg2dImpl::setPropertiesAsIs(const ZaGePoint2d& point, const ZaGeVector2d& vector, double lower,
                                          double upper) {
  m_point = point;
  m_vector = vector;
  m_lower = lower;
  m_upper = upper;
}

// ---- ray ----------------------------------------------------------------------------

ZaGeRay2dImpl::~ZaGeRay2dImpl() = default;

bool ZaGeRay2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kRay2d || ZaGeLinearEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeRay2dImpl::type() const { return ZaGe::kRay2d; }

ZaGeEntity2dImpl* ZaGeRay2dImpl::copy() const { return geHeapNew<ZaGeRay2dImpl>(*this); }

void ZaGeRay2dImpl::getInterval(ZaGeInterval& range) const {
  // Clears both bounds first, so a bound left in the caller's interval cannot survive on the open
  // side; its tolerance is kept.
  range = ZaGeInterval(range.tolerance());
  // The flag selects the bounded side: below for a normal ray, above for a reversed one.
  range.set(!m_reversed, m_bound);
}

bool ZaGeRay2dImpl::setInterval(const ZaGeInterval& range) {
  // A ray needs exactly one bound. An interval with both or neither is refused and leaves the ray
  // as it was.
  if (range.isBoundedBelow() == range.isBoundedAbove()) return false;
  m_reversed = range.isBoundedAbove();
  m_bound = m_reversed ? range.upperBound() : range.lowerBound();
  return true;
}

// The same points, traversed the other way.
ZaGeCurve2dImpl& ZaGeRay2dImpl::reverseParam() {
  // Parameter t becomes -t with the base point fixed: a ray on [2, inf) turns into one on (-inf,
  // -2], and -2 still gives the same bound point.
  m_vector.negate();
  m_reversed = !m_reversed;
  m_bound = -m_bound;
  return *this;
}

ZaGePoint2d ZaGeRay2dImpl::boundPoint() const { return m_bound == 0.0 ? m_point : evalPoint(m_bound); }

// A normal ray has a start and no end, a reversed one the opposite; p is untouched when the answer
// is false.
bool ZaGeRay2dImpl::hasStartPoint(ZaGePoint2d& p) const {
  if (m_reversed) return false;
  p = boundPoint();
  return true;
}

bool ZaGeRay2dImpl::hasEndPoint(ZaGePoint2d& p) const {
  if (!m_reversed) return false;
  p = boundPoint();
  return true;
}

bool ZaGeRay2dImpl::isOn(double param, const ZaGeTol& tol) const {
  const double e = paramTolerance(tol);
  // Only the bounded side is tested, widened by the parameter tolerance.
  return m_reversed ? param <= m_bound + e : param >= m_bound - e;
}

bool ZaGeRay2dImpl::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  if (!isOnCarrier(p, tol)) return false;
  const ZaGePoint2d q = boundPoint();
  if (p.isEqualTo(q, tol)) return true;
  // The sign tells which side of the bound point p is on. With bound point (2,0) and vector (1,0),
  // p = (5,0) gives 3: on a normal ray, off a reversed one.
  const double s = (p - q).dotProduct(m_vector);
  return m_reversed ? s <= 0.0 : s >= 0.0;
}

// Also clears an earlier bound and reversal, so the ray starts at `point` and runs along `vector`.
ZaGeRay2dImpl& ZaGeRay2dImpl::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  m_bound = 0.0;
  m_reversed = false;
  return *this;
}

// q fixes the direction and the parameter scale; the ray continues past it.
ZaGeRay2dImpl& ZaGeRay2dImpl::set(const ZaGePoint2d& p, const ZaGePoint2d& q) { return set(p, q - p); }
