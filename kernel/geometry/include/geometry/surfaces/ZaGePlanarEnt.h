// The public base of planes and bounded planes.
#pragma once

#include "geometry/surfaces/ZaGePlanarEntImpl.h"
#include "geometry/surfaces/ZaGeSurface.h"

class ZaGeLinearEnt3d;

/// Handle over a ZaGePlanarEntImpl; attaches no implementation itself (the
/// derived classes do). Operations forward to the implementation object and
/// fail as it does.
class ZaGePlanarEnt : public ZaGeSurface {
 public:
  /// Implementation-to-implementation when both are kPlanarEnt, else a copy
  /// of the other's implementation object.
  ZaGePlanarEnt& operator=(const ZaGePlanarEnt& other);

  /// The line's direction lies in the plane's directions.
  bool isParallelTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isParallelTo(const ZaGePlanarEnt& other, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().isParallelTo(other.pimpl(), tol);
  }
  /// The line runs along the normal.
  bool isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGePlanarEnt& other, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().isPerpendicularTo(other.pimpl(), tol);
  }
  bool isCoplanarTo(const ZaGePlanarEnt& other, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().isCoplanarTo(other.pimpl(), tol);
  }
  void get(ZaGePoint3d& origin, ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const {
    pimpl().get(origin, uAxis, vAxis);
  }
  void get(ZaGePoint3d& uPnt, ZaGePoint3d& origin, ZaGePoint3d& vPnt) const { pimpl().get(uPnt, origin, vPnt); }
  ZaGePoint3d pointOnPlane() const { return pimpl().pointOnPlane(); }
  ZaGeVector3d normal() const { return pimpl().normal(); }
  void getCoefficients(double& a, double& b, double& c, double& d) const { pimpl().getCoefficients(a, b, c, d); }
  void getCoordSystem(ZaGePoint3d& origin, ZaGeVector3d& axis1, ZaGeVector3d& axis2) const {
    pimpl().getCoordSystem(origin, axis1, axis2);
  }
  bool project(const ZaGePoint3d& p, const ZaGeVector3d& direction, ZaGePoint3d& result,
               const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().project(p, direction, result, tol);
  }
  using ZaGeSurface::project;
  bool isOnPlane(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().isOnPlane(p, tol);
  }
  /// The crossing with a line, ray or segment within the envelope; false
  /// when it misses, or lies in the plane.
  bool intersectWith(const ZaGeLinearEnt3d& line, ZaGePoint3d& point,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The crossing when there is one, else the projection of the line's point
  /// nearest the plane (see ZaGePlanarEntImpl::closestPointToLinearEnt).
  ZaGePoint3d closestPointToLinearEnt(const ZaGeLinearEnt3d& line, ZaGePoint3d& pointOnLine,
                                      const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGePoint3d closestPointToPlanarEnt(const ZaGePlanarEnt& other, ZaGePoint3d& pointOnOther,
                                      const ZaGeTol& tol = ZaGeContext::gTol) const {
    return pimpl().closestPointToPlanarEnt(other.pimpl(), pointOnOther, tol);
  }

 protected:
  ZaGePlanarEnt() = default;
  ZaGePlanarEnt(const ZaGePlanarEnt& other) : ZaGeSurface(other) {}
  explicit ZaGePlanarEnt(ZaGeEntity3dImpl* impl) : ZaGeSurface(impl) {}

  ZaGePlanarEntImpl& pimpl() const { return *static_cast<ZaGePlanarEntImpl*>(m_pImpl); }
};
