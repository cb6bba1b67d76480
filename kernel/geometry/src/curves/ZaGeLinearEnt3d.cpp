// The public straight 3D curve: forwards to its implementation.
#include "geometry/curves/ZaGeLinearEnt3d.h"

#include "geometry/curves/ZaGeLinearEnt3dImpl.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"

// Gives callers the straight 3D curve as a thin public object: nearly every query casts the
// implementation pointer to ZaGeLinearEnt3dImpl and forwards to it. The casts are static and
// unchecked, so they hold only while an implementation of that family is connected. For the other
// operand, some calls unwrap the implementation first, while others pass the public object on and
// leave that to the implementation. Copying and assignment do more than forward, because they
// decide who owns an implementation and how its contents are replaced.
const ZaGeLinearEnt3dImpl& ZaGeLinearEnt3d::linearImpl() const {
  return *static_cast<const ZaGeLinearEnt3dImpl*>(m_pImpl);
}

namespace {

const ZaGeLinearEnt3dImpl& implOf(const ZaGeLinearEnt3d& line) {
  return *static_cast<const ZaGeLinearEnt3dImpl*>(ZaGeEntity3dImpl::getImpl(&line));
}

}  // namespace

ZaGeLinearEnt3d* ZaGeLinearEnt3d::copy() const {
  ZaGeEntity3dImpl* implCopy = m_pImpl->copy();
  // No public object holds the copied implementation while new runs, so a throw there would leak
  // it without the delete below.
  try {
    auto* result = new ZaGeLinearEnt3d;
    result->connectTo(implCopy);
    return result;
  } catch (...) {
    delete implCopy;
    throw;
  }
}

ZaGeLinearEnt3d& ZaGeLinearEnt3d::operator=(const ZaGeLinearEnt3d& other) {
  // Only two entities whose type is exactly kLinearEnt3d are assigned in place, into the
  // implementation already connected. A more specific kind on either side, and self-assignment, go
  // to the base class.
  if (this != &other && type() == ZaGe::kLinearEnt3d && other.type() == ZaGe::kLinearEnt3d) {
    *static_cast<ZaGeLinearEnt3dImpl*>(m_pImpl) = implOf(other);
    return *this;
  }
  ZaGeEntity3d::operator=(other);
  return *this;
}

bool ZaGeLinearEnt3d::intersectWith(const ZaGeLinearEnt3d& line, ZaGePoint3d& point,
                                    const ZaGeTol& tol) const {
  return linearImpl().intersectWith(implOf(line), point, tol);
}

bool ZaGeLinearEnt3d::intersectWith(const ZaGePlanarEnt& plane, ZaGePoint3d& point,
                                    const ZaGeTol& tol) const {
  // The static form takes both public objects and unwraps them itself, which is why this entity is
  // passed as an argument.
  return ZaGeLinearEnt3dImpl::intersectWith(*this, plane, point, tol);
}

bool ZaGeLinearEnt3d::isParallelTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return linearImpl().isParallelTo(implOf(line), tol);
}

bool ZaGeLinearEnt3d::isParallelTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol) const {
  return linearImpl().isParallelTo(
      *static_cast<const ZaGePlanarEntImpl*>(ZaGeEntity3dImpl::getImpl(&plane)), tol);
}

bool ZaGeLinearEnt3d::isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return linearImpl().isPerpendicularTo(line, tol);
}

bool ZaGeLinearEnt3d::isPerpendicularTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol) const {
  return linearImpl().isPerpendicularTo(plane, tol);
}

bool ZaGeLinearEnt3d::isColinearTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return linearImpl().isColinearTo(line, tol);
}

bool ZaGeLinearEnt3d::isOn(const ZaGePlane& plane, const ZaGeTol& tol) const {
  return linearImpl().isOn(plane, tol);
}

ZaGePoint3d ZaGeLinearEnt3d::pointOnLine() const { return linearImpl().pointOnLine(); }

ZaGeVector3d ZaGeLinearEnt3d::direction() const { return linearImpl().direction(); }

void ZaGeLinearEnt3d::getLine(ZaGeLine3d& line) const { linearImpl().getLine(line); }

void ZaGeLinearEnt3d::getPerpPlane(const ZaGePoint3d& point, ZaGePlane& plane) const {
  linearImpl().getPerpPlane(point, plane);
}

bool ZaGeLinearEnt3d::projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir,
                                        ZaGePoint3d& pntOnThisLine, ZaGePoint3d& pntOnOtherLine,
                                        const ZaGeTol& tol) const {
  return linearImpl().projIntersectWith(line, projDir, pntOnThisLine, pntOnOtherLine, tol);
}

bool ZaGeLinearEnt3d::overlap(const ZaGeLinearEnt3d& line, ZaGeLinearEnt3d*& overlap,
                              const ZaGeTol& tol) const {
  return linearImpl().overlap(implOf(line), overlap, tol);
}
