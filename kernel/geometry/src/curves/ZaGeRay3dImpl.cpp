// The 3D ray's implementation: its one-sided interval, its point tests and
// its relation to planes.
#include "geometry/curves/ZaGeRay3dImpl.h"

#include "curves/ZaGeLinearEnt3dProject.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeUvBox.h"

ZaGeRay3dImpl::ZaGeRay3dImpl(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  set(point, vector);
}

ZaGeRay3dImpl::ZaGeRay3dImpl(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  set(point1, point2);
}

ZaGeRay3dImpl::ZaGeRay3dImpl(const ZaGeRay3dImpl& other) : ZaGeLinearEnt3dImpl() { *this = other; }

ZaGeRay3dImpl& ZaGeRay3dImpl::operator=(const ZaGeRay3dImpl& other) {
  if (this == &other) return *this;
  ZaGeLinearEnt3dImpl::operator=(other);
  m_boundParam = other.m_boundParam;
  m_reversed = other.m_reversed;
  return *this;
}

bool ZaGeRay3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kRay3d || ZaGeLinearEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeRay3dImpl::type() const { return ZaGe::kRay3d; }

ZaGeEntity3dImpl* ZaGeRay3dImpl::copy() const { return geHeapNew<ZaGeRay3dImpl>(*this); }

void ZaGeRay3dImpl::getInterval(ZaGeInterval& interval) const { interval.set(!m_reversed, m_boundParam); }

ZaGeCurve3dImpl& ZaGeRay3dImpl::reverseParam() {
  m_direction.negate();
  m_reversed = !m_reversed;
  m_boundParam = -m_boundParam;
  return *this;
}

bool ZaGeRay3dImpl::setInterval(const ZaGeInterval& interval) {
  if (interval.isBoundedBelow() == interval.isBoundedAbove()) return false;
  m_reversed = interval.isBoundedAbove();
  m_boundParam = m_reversed ? interval.upperBound() : interval.lowerBound();
  return true;
}

bool ZaGeRay3dImpl::isOn(double param, const ZaGeTol& tol) const {
  const double len = m_direction.length();
  const double c = len == 0.0 ? 0.0 : tol.equalPoint() / len;
  return m_reversed ? param <= m_boundParam + c : param >= m_boundParam - c;
}

bool ZaGeRay3dImpl::hasStartPoint(ZaGePoint3d& point) const {
  if (m_reversed) return false;
  point = pointAt(m_boundParam);
  return true;
}

bool ZaGeRay3dImpl::hasEndPoint(ZaGePoint3d& point) const {
  if (!m_reversed) return false;
  point = pointAt(m_boundParam);
  return true;
}

bool ZaGeRay3dImpl::isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  if (!isOnCarrier(point, tol)) return false;
  const ZaGePoint3d b = m_boundParam == 0.0 ? m_origin : pointAt(m_boundParam);
  if (point.isEqualTo(b, tol)) return true;
  const double s = (point - b).dotProduct(m_direction);
  return m_reversed ? s <= 0.0 : s >= 0.0;
}

namespace {

// Whether a ray running along `w` from a point of the plane stays inside the
// side of `range` that runs along `b` (a is the other in-plane axis).
bool staysInside(const ZaGeInterval& range, const ZaGeVector3d& normal, const ZaGeVector3d& a,
                 const ZaGeVector3d& b, const ZaGeVector3d& w, const ZaGeTol& tol) {
  if (!range.isBoundedBelow() && !range.isBoundedAbove()) return true;
  if (w.isParallelTo(a, tol)) return true;
  ZaGeVector3d c = normal.crossProduct(a);
  if (c.dotProduct(b) < 0.0) c.negate();
  if (range.isBoundedBelow() && c.dotProduct(w) < 0.0) return false;
  if (range.isBoundedAbove() && c.dotProduct(w) > 0.0) return false;
  return true;
}

}  // namespace

bool ZaGeRay3dImpl::isOn(const ZaGePlane& plane, const ZaGeTol& tol) const {
  if (!plane.isOn(pointAt(m_boundParam), tol)) return false;
  const ZaGeVector3d normal = plane.normal();
  if (!normal.isPerpendicularTo(direction(), tol)) return false;
  ZaGeUvBox envelope;
  plane.getEnvelope(envelope);
  ZaGePoint3d origin;
  ZaGeVector3d uAxis, vAxis;
  plane.get(origin, uAxis, vAxis);
  const ZaGeVector3d w = m_reversed ? -direction() : direction();
  return staysInside(envelope.u, normal, vAxis, uAxis, w, tol) &&
         staysInside(envelope.v, normal, uAxis, vAxis, w, tol);
}

ZaGeEntity3d* ZaGeRay3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                                     const ZaGeTol& tol) const {
  return projectLinear(*this, plane, projDir, tol, [this](const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
    auto* ray = new ZaGeRay3d(p1, p2);
    static_cast<ZaGeRay3dImpl*>(ZaGeEntity3dImpl::getImpl(ray))->setBound(m_boundParam, m_reversed);
    return ray;
  });
}

ZaGeRay3dImpl& ZaGeRay3dImpl::set(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  m_origin = point;
  m_direction = vector;
  m_boundParam = 0.0;
  m_reversed = false;
  return *this;
}

ZaGeRay3dImpl& ZaGeRay3dImpl::set(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  return set(point1, point2 - point1);
}
