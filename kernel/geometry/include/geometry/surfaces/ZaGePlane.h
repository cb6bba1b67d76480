// The infinite plane and its three global instances through the origin.
#pragma once

#include "geometry/surfaces/ZaGePlanarEnt.h"

class ZaGeBoundedPlane;
class ZaGeLine3d;
class ZaGeLineSeg3d;

/// Implementation of ZaGePlane: the planar entity with its four
/// definitions as virtual operations. The default is the XY plane.
class ZaGePlaneImpl : public ZaGePlanarEntImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePlaneImpl)

  /// Origin (0,0,0), U = x axis, V = y axis, N = z axis, unbounded.
  ZaGePlaneImpl();
  ZaGePlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& normal);
  ZaGePlaneImpl(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  ZaGePlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  /// a^2 + b^2 + c^2 < 1e-50 reports eInvalidInput (the default hook throws).
  ZaGePlaneImpl(double a, double b, double c, double d);
  ZaGePlaneImpl(const ZaGePlaneImpl&) = default;
  ZaGePlaneImpl& operator=(const ZaGePlaneImpl&) = default;
  ~ZaGePlaneImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;

  virtual ZaGePlaneImpl& set(const ZaGePoint3d& point, const ZaGeVector3d& normal);
  virtual ZaGePlaneImpl& set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  virtual ZaGePlaneImpl& set(double a, double b, double c, double d);
  virtual ZaGePlaneImpl& set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);

  static const ZaGePlaneImpl kXYPlane;
  static const ZaGePlaneImpl kYZPlane;
  static const ZaGePlaneImpl kZXPlane;
};

/// An infinite plane; unbounded unless setEnvelope restricts it.
class ZaGePlane : public ZaGePlanarEnt {
 public:
  ZaGePlane();
  ZaGePlane(const ZaGePoint3d& origin, const ZaGeVector3d& normal);
  ZaGePlane(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  ZaGePlane(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  /// a^2 + b^2 + c^2 < 1e-50 reports eInvalidInput; with the default hook
  /// the ZaError leaves the constructor and the pooled block is released.
  ZaGePlane(double a, double b, double c, double d);
  ZaGePlane(const ZaGePlane& other);
  /// Attaches `impl` without copying it (the global planes).
  explicit ZaGePlane(ZaGeEntity3dImpl* impl) : ZaGePlanarEnt(impl) {}
  ZaGePlane& operator=(const ZaGePlane& other);

  ZaGePlane& set(const ZaGePoint3d& point, const ZaGeVector3d& normal);
  ZaGePlane& set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  ZaGePlane& set(double a, double b, double c, double d);
  ZaGePlane& set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  /// (p - O) . N
  double signedDistanceTo(const ZaGePoint3d& p) const { return pimpl().signedDistanceTo(p); }
  /// The common line of the two planes. False, with `line` unchanged, for
  /// parallel or coincident planes and for envelopes that do not share a
  /// piece of the common line.
  bool intersectWith(const ZaGePlane& plane, ZaGeLine3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The piece of the common line inside both envelopes. False, with
  /// `segment` unchanged, when there is none or it is not bounded at both
  /// ends (an unbounded bounded plane).
  bool intersectWith(const ZaGeBoundedPlane& plane, ZaGeLineSeg3d& segment,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  using ZaGePlanarEnt::intersectWith;

  static const ZaGePlane kXYPlane;
  static const ZaGePlane kYZPlane;
  static const ZaGePlane kZXPlane;

 private:
  ZaGePlaneImpl& plimpl() const { return *static_cast<ZaGePlaneImpl*>(m_pImpl); }
};
