// The bounded 3D segment's implementation: its interval and end points, its
// point tests and its own queries (length, distance, join).
#include "geometry/curves/ZaGeLineSeg3dImpl.h"

#include <cmath>

#include "curves/ZaGeLinearEnt3dProject.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Stores a segment as an origin, a direction vector and a parameter range, where t stands for
// origin + t * direction. The point-based set methods put the range back to [0, 1], so the origin
// is then the start and the vector reaches to the end. setInterval can later move the range
// without touching origin or vector, so code has to ask startPoint and endPoint for the ends
// instead of reading the fields. The point tests, the distances and the join build on those two.
ZaGeLineSeg3dImpl::ZaGeLineSeg3dImpl(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector) {
  set(startPoint, vector);
}

ZaGeLineSeg3dImpl::ZaGeLineSeg3dImpl(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint) {
  set(startPoint, endPoint);
}

ZaGeLineSeg3dImpl::ZaGeLineSeg3dImpl(const ZaGeLineSeg3dImpl& other) : ZaGeLinearEnt3dImpl() {
  *this = other;
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::operator=(const ZaGeLineSeg3dImpl& other) {
  if (this == &other) return *this;
  ZaGeLinearEnt3dImpl::operator=(other);
  m_lowerParam = other.m_lowerParam;
  m_upperParam = other.m_upperParam;
  return *this;
}

bool ZaGeLineSeg3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLineSeg3d || ZaGeLinearEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLineSeg3dImpl::type() const { return ZaGe::kLineSeg3d; }

ZaGeEntity3dImpl* ZaGeLineSeg3dImpl::copy() const { return geHeapNew<ZaGeLineSeg3dImpl>(*this); }

bool ZaGeLineSeg3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  // The base comparison has to come first, since the cast below is valid only for another segment.
  // The bounds are then compared exactly, without tol.
  if (!ZaGeLinearEnt3dImpl::isEqualTo(other, tol)) return false;
  const auto& o = static_cast<const ZaGeLineSeg3dImpl&>(other);
  return m_lowerParam == o.m_lowerParam && m_upperParam == o.m_upperParam;
}

ZaGeEntity3dImpl& ZaGeLineSeg3dImpl::transformBy(const ZaGeMatrix3d& m) {
  m_origin.transformBy(m);
  // A vector that counts as zero under gTol is left as it is, and only the origin moves.
  if (!m_direction.isZeroLength(ZaGeContext::gTol)) m_direction.transformBy(m);
  return *this;
}

void ZaGeLineSeg3dImpl::getInterval(ZaGeInterval& interval) const {
  interval.set(m_lowerParam, m_upperParam);
}

void ZaGeLineSeg3dImpl::getInterval(ZaGeInterval& interval, ZaGePoint3d& start,
                                    ZaGePoint3d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

ZaGeCurve3dImpl& ZaGeLineSeg3dImpl::reverseParam() {
  // Shifts the origin so that the same range runs the other way. On one axis, with range [2, 5],
  // origin 0 and direction 1, the origin becomes 7 and the direction -1, so t = 2 now gives 5 and
  // t = 5 gives 2.
  m_origin += m_direction * (m_lowerParam + m_upperParam);
  m_direction.negate();
  return *this;
}

ZaGeCurve3dImpl& ZaGeLineSeg3dImpl::setInterval() {
  m_lowerParam = 0.0;
  m_upperParam = 1.0;
  return *this;
}

bool ZaGeLineSeg3dImpl::setInterval(const ZaGeInterval& interval) {
  m_lowerParam = interval.lowerBound();
  m_upperParam = interval.upperBound();
  return true;
}

bool ZaGeLineSeg3dImpl::hasStartPoint(ZaGePoint3d& point) const {
  point = startPoint();
  return true;
}

bool ZaGeLineSeg3dImpl::hasEndPoint(ZaGePoint3d& point) const {
  point = endPoint();
  return true;
}

ZaGePoint3d ZaGeLineSeg3dImpl::startPoint() const {
  // At a bound of exactly 0 the stored origin is returned as it is, with no rounding from an
  // evaluation.
  return m_lowerParam == 0.0 ? m_origin : evalPoint(m_lowerParam);
}

ZaGePoint3d ZaGeLineSeg3dImpl::endPoint() const {
  return m_upperParam == 1.0 ? m_origin + m_direction : evalPoint(m_upperParam);
}

ZaGePoint3d ZaGeLineSeg3dImpl::baryComb(double blendCoeff) const {
  return evalPoint(m_lowerParam + blendCoeff * (m_upperParam - m_lowerParam));
}

void ZaGeLineSeg3dImpl::getBisector(ZaGePlane& plane) const { plane.set(midPoint(0.5), direction()); }

ZaGeVector3d ZaGeLineSeg3dImpl::direction() const {
  // A copy is normalised because the length of m_direction sets the scale of the parameters. The
  // status in flag is not passed on to the caller.
  ZaGeVector3d unit = m_direction;
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  unit.normalize(ZaGeContext::gZeroTol, flag);
  return unit;
}

bool ZaGeLineSeg3dImpl::isOn(double param, const ZaGeTol& tol) const {
  const double len = m_direction.length();
  // Turns the distance tolerance into a parameter tolerance: a vector of length 10 and a tolerance
  // of 0.01 give 0.001. A zero vector gets no slack.
  const double c = len == 0.0 ? 0.0 : tol.equalPoint() / len;
  return m_lowerParam - c <= param && param <= m_upperParam + c;
}

bool ZaGeLineSeg3dImpl::isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  if (!isOnCarrier(point, tol)) return false;
  const ZaGePoint3d s = startPoint();
  const ZaGePoint3d e = endPoint();
  if (point.isEqualTo(s, tol) || point.isEqualTo(e, tol)) return true;
  // The vectors to the two ends oppose each other only between them: with ends at 0 and 4, point 1
  // gives 1 * -3 = -3, while point 5 gives 5 * 1 = 5.
  return (point - s).dotProduct(point - e) < 0.0;
}

bool ZaGeLineSeg3dImpl::isOn(const ZaGePlane& plane, const ZaGeTol& tol) const {
  return plane.isOn(startPoint(), tol) && plane.isOn(endPoint(), tol);
}

// The result is signed: it is negative when toParam is below fromParam. The parameters are not
// clamped to the segment's range.
double ZaGeLineSeg3dImpl::length(double fromParam, double toParam, double) const {
  return m_direction.length() * (toParam - fromParam);
}

double ZaGeLineSeg3dImpl::length(double) const {
  return m_direction.length() * (m_upperParam - m_lowerParam);
}

bool ZaGeLineSeg3dImpl::isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const {
  if (!startPoint().isEqualTo(endPoint(), tol)) return false;
  kind = ZaGe::kPosition3d;
  return true;
}

double ZaGeLineSeg3dImpl::distanceTo(const ZaGePoint3d& point, const ZaGeTol&) const {
  const double l2 = m_direction.lengthSqrd();
  // A zero vector has no carrier line: every point of the segment is its
  // start point.
  if (l2 == 0.0) return point.distanceTo(startPoint());
  // Parameter of the foot of the perpendicular. For origin (0,0,0), direction (2,0,0) and point
  // (5,3,0), t is 10 / 4 = 2.5; above an upper bound of 1, so the end point is the nearest.
  const double t = (point - m_origin).dotProduct(m_direction) / l2;
  if (t < m_lowerParam) return point.distanceTo(startPoint());
  if (t > m_upperParam) return point.distanceTo(endPoint());
  return point.distanceTo(pointAt(t));
}

double ZaGeLineSeg3dImpl::distanceTo(const ZaGeCurve3d&, const ZaGePoint3d& point,
                                     const ZaGeTol& tol) const {
  return distanceTo(point, tol);
}

double ZaGeLineSeg3dImpl::getDistanceToVector(const ZaGePoint3d& point, const ZaGeTol&) const {
  const double k = (startPoint() - point).length();
  const double l = (endPoint() - point).length();
  const double m = (startPoint() - endPoint()).length();
  const double eps = 1e-10;
  if (std::fabs(k) <= eps || std::fabs(l) <= eps || std::fabs(m) <= eps ||
      std::fabs(k + l - m) <= eps)
    return 0.0;
  // Law of cosines for the angle at the start point; k times its sine is then the distance to the
  // carrier line, even beyond the ends. With k = 3, l = 5 and m = 4, cosA is 0 and the result is
  // 3.
  const double cosA = (m * m + k * k - l * l) / (2 * m * k);
  if (cosA >= 1.0 || cosA <= -1.0 || std::fabs(1 - cosA) <= eps || std::fabs(1 + cosA) <= eps)
    return 0.0;
  return std::sqrt(std::fabs(k * k * (1 - cosA * cosA)));
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::joinWith(const ZaGeLineSeg3dImpl& segment, const ZaGeTol& tol) {
  if (!isParallelTo(segment, tol)) return *this;
  if (!endPoint().isEqualTo(segment.startPoint(), tol)) return *this;
  // A segment that ends on this one adds no length, so nothing changes.
  if (isOn(segment.endPoint(), tol)) return *this;
  // Going through set also puts the parameter range back to [0, 1].
  return set(startPoint(), segment.endPoint());
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::set(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector) {
  m_origin = startPoint;
  m_direction = vector;
  setInterval();
  return *this;
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::set(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint) {
  return set(startPoint, endPoint - startPoint);
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::set(const ZaGeCurve3d&, const ZaGeCurve3d&, double&, double&,
                                          bool&) {
  notImplemented("set");
  return *this;
}

ZaGeLineSeg3dImpl& ZaGeLineSeg3dImpl::set(const ZaGeCurve3d&, const ZaGePoint3d&, double&, bool&) {
  notImplemented("set");
  return *this;
}

ZaGeEntity3d* ZaGeLineSeg3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                                         const ZaGeTol& tol) const {
  return projectLinear(*this, plane, projDir, tol, [this](const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
    auto* seg = new ZaGeLineSeg3d(p1, p2);
    // A segment built from two points starts with the range [0, 1], so this segment's own range is
    // put on it afterwards.
    static_cast<ZaGeLineSeg3dImpl*>(ZaGeEntity3dImpl::getImpl(seg))
        ->setInterval(ZaGeInterval(m_lowerParam, m_upperParam));
    return seg;
  });
}

void ZaGeLineSeg3dImpl::getPropertiesAsIs(ZaGePoint3d& origin, ZaGeVector3d& vector,
                                          double& lowerParam, double& upperParam) const {
  origin = m_origin;
  vector = m_direction;
  lowerParam = m_lowerParam;
  upperParam = m_upperParam;
}

// Unlike set, this stores the range as given and does not put it back to [0, 1].
void ZaGeLineSeg3dImpl::setPropertiesAsIs(const ZaGePoint3d& origin, const ZaGeVector3d& vector,
                                          double lowerParam, double upperParam) {
  m_origin = origin;
  m_direction = vector;
  m_lowerParam = lowerParam;
  m_upperParam = upperParam;
}
