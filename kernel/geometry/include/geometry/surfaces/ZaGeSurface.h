// The public handle of every surface: forwards each query and edit to its
// implementation object.
#pragma once

#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/surfaces/ZaGeSurfaceImpl.h"

/// Thin handle over a ZaGeSurfaceImpl (no fields, no virtual functions).
/// Failures come from the implementation object: the base primitives raise
/// the not-implemented error until a concrete surface overrides them.
class ZaGeSurface : public ZaGeEntity3d {
 public:
  /// Adopts `impl` without copying it (global objects over static
  /// implementation objects, wrappers of implementation copies).
  explicit ZaGeSurface(ZaGeEntity3dImpl* impl) : ZaGeEntity3d(impl) {}
  ~ZaGeSurface() = default;
  /// Implementation-to-implementation when both are plain kSurface objects,
  /// else a copy of the other's implementation object.
  ZaGeSurface& operator=(const ZaGeSurface& other);

  bool isLeftHanded() const { return impl().isLeftHanded(); }
  /// Recorded for replay as "ProjectPoint" when the recorder asks for it.
  ZaGePoint2d paramOf(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGePoint2d paramOf(const ZaGePoint3d& p, const ZaGeUvBox* box, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return impl().paramOf(*this, p, box, tol);
  }
  bool isOn(const ZaGePoint3d& p, ZaGePoint2d& param, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return impl().isOn(*this, p, param, tol);
  }
  bool isOn(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return impl().isOn(*this, p, tol);
  }
  /// Writes the parameter through `param` when it is not null.
  ZaGePoint3d closestPointTo(const ZaGePoint3d& p, ZaGePoint2d* param, const ZaGeUvBox* box,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded for replay as "closestpoint" when the recorder asks for it.
  ZaGePoint3d closestPointTo(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Sets `result`'s surface to this one and its parameter to the closest
  /// point's; recorded for replay as "closestpoint".
  void getClosestPointTo(const ZaGePoint3d& p, ZaGePointOnSurface& result,
                         const ZaGeTol& tol = ZaGeContext::gTol) const;
  double distanceTo(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return impl().distanceTo(*this, p, tol);
  }
  bool isNormalReversed() const { return impl().isNormalReversed(); }
  ZaGeSurface& reverseNormal() {
    impl().reverseNormal();
    return *this;
  }
  void getEnvelope(ZaGeInterval& uRange, ZaGeInterval& vRange) const { impl().getEnvelope(uRange, vRange); }
  void getEnvelope(ZaGeUvBox& box) const { getEnvelope(box.u, box.v); }
  bool isClosedInU(const ZaGeTol& tol = ZaGeContext::gTol) const { return impl().isClosedInU(tol); }
  bool isClosedInV(const ZaGeTol& tol = ZaGeContext::gTol) const { return impl().isClosedInV(tol); }
  ZaGePoint3d evalPoint(const ZaGePoint2d& param) const { return impl().evalPoint(param); }
  ZaGePoint3d evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivatives) const {
    return impl().evalPoint(param, order, derivatives);
  }
  ZaGePoint3d evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivatives,
                        ZaGeVector3d& normal) const {
    return impl().evalPoint(param, order, derivatives, normal);
  }
  ZaGeExtents3d getGeomExtents(const ZaGeUvBox& box, const ZaGeMatrix3d* frame = nullptr) const {
    return impl().getGeomExtents(box, frame);
  }
  bool project(const ZaGePoint3d& p, ZaGePoint3d& projected, const ZaGeTol& tol = ZaGeContext::gTol) const {
    return impl().project(*this, p, projected, tol);
  }
  bool setEnvelope(const ZaGeInterval& uRange, const ZaGeInterval& vRange) {
    return impl().setEnvelope(uRange, vRange);
  }
  /// The isoline at `param` over the envelope's interval of the other
  /// parameter (or over `range`); a new curve owned by the caller, or null.
  ZaGeCurve3d* makeIsoparamCurve(bool byU, double param) const;
  ZaGeCurve3d* makeIsoparamCurve(bool byU, double param, const ZaGeInterval& range) const {
    return impl().makeIsoparamCurve(byU, param, range);
  }
  bool getPoles(ZaGeDoubleArray* uParams, ZaGeDoubleArray* vParams, ZaGePoint3dArray* uPoints,
                ZaGePoint3dArray* vPoints, double tol) const {
    return impl().getPoles(*this, uParams, vParams, uPoints, vPoints, tol);
  }

 protected:
  ZaGeSurface() = default;
  ZaGeSurface(const ZaGeSurface& other) : ZaGeEntity3d(other) {}

  ZaGeSurfaceImpl& impl() const { return *static_cast<ZaGeSurfaceImpl*>(m_pImpl); }
};
