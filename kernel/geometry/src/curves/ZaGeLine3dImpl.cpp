// The infinite 3D line's implementation and its static axes.
#include "geometry/curves/ZaGeLine3dImpl.h"

#include "curves/ZaGeLinearEnt3dProject.h"

// Keeps an infinite 3D line as an origin and a direction vector in the base class's fields, and
// adds no state of its own. The two-point constructor goes through the two-point set, which
// reduces to the point-and-vector set, and the copy constructor goes through assignment. The
// vector is stored as given, without being normalised.
ZaGeLine3dImpl::ZaGeLine3dImpl(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  m_origin = point;
  m_direction = vector;
}

ZaGeLine3dImpl::ZaGeLine3dImpl(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  set(point1, point2);
}

ZaGeLine3dImpl::ZaGeLine3dImpl(const ZaGeLine3dImpl& other) : ZaGeLinearEnt3dImpl() {
  *this = other;
}

ZaGeLine3dImpl& ZaGeLine3dImpl::operator=(const ZaGeLine3dImpl& other) {
  ZaGeLinearEnt3dImpl::operator=(other);
  return *this;
}

bool ZaGeLine3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLine3d || ZaGeLinearEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLine3dImpl::type() const { return ZaGe::kLine3d; }

ZaGeEntity3dImpl* ZaGeLine3dImpl::copy() const { return geHeapNew<ZaGeLine3dImpl>(*this); }

// The caller's interval loses its bounds but keeps its tolerance, which is read before the object
// is replaced.
void ZaGeLine3dImpl::getInterval(ZaGeInterval& interval) const {
  const double tol = interval.tolerance();
  interval = ZaGeInterval(tol);
}

// An infinite line has no ends, so this and hasEndPoint leave the output point untouched.
bool ZaGeLine3dImpl::hasStartPoint(ZaGePoint3d&) const { return false; }

bool ZaGeLine3dImpl::hasEndPoint(ZaGePoint3d&) const { return false; }

bool ZaGeLine3dImpl::isOn(double, const ZaGeTol&) const { return true; }

ZaGeEntity3d* ZaGeLine3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                                      const ZaGeTol& tol) const {
  return projectLinear(*this, plane, projDir, tol, [](const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
    return new ZaGeLine3d(p1, p2);
  });
}

ZaGeLine3dImpl& ZaGeLine3dImpl::set(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  m_origin = point;
  m_direction = vector;
  return *this;
}

ZaGeLine3dImpl& ZaGeLine3dImpl::set(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  // point1 gets parameter 0 and point2 parameter 1; equal points store a zero direction, which is
  // not rejected here.
  return set(point1, point2 - point1);
}
