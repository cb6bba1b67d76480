// The implementation root of every surface: the normal-reversed flag, the
// generic algorithms concrete surfaces inherit, and the primitives they must
// provide.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeUvBox.h"

class ZaGeCurve3d;
class ZaGeSurface;
class ZaGePointOnSurface;


/// Base of surface implementation objects. Defaults built on other slots:
/// points and derivative lists from `evaluate`, projection and on-surface
/// tests from `paramOf` and `evalPoint`, distance from `closestPointTo`.
/// `getEnvelope`, `setEnvelope`, `isClosedInU/V`, `evaluate` and `copy` only
/// a concrete surface can answer: here they raise the not-implemented error
/// (ZaError_GeNotImplemted under the default hook) and, when a host hook
/// returns, leave outputs untouched and answer false or null.
class ZaGeSurfaceImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeSurfaceImpl)
  // Made only by geHeapNew: a plain new would hand pool-freed memory to the C heap.
  static void* operator new(std::size_t) = delete;

  ZaGeSurfaceImpl() = default;
  ZaGeSurfaceImpl(const ZaGeSurfaceImpl&) = default;
  ZaGeSurfaceImpl& operator=(const ZaGeSurfaceImpl&) = default;
  ~ZaGeSurfaceImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Treats `entity` as the owning surface.
  bool isOn(const ZaGeEntity3d& entity, const ZaGePoint3d& p, const ZaGeTol& tol) const override;

  virtual bool isLeftHanded() const;
  virtual ZaGePoint2d paramOf(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  /// Minimal numerical projection (see the source) limited to `box` or the
  /// envelope.
  virtual ZaGePoint2d paramOf(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeUvBox* box,
                              const ZaGeTol& tol) const;
  /// Parameter inside the envelope, or mapping to the same point as its
  /// clamped copy.
  virtual bool isWithinEnvelope(const ZaGePoint2d& param, const ZaGeTol& tol) const;
  /// Writes the projection's parameter; true when the point lies within
  /// equalPoint of the surface and the parameter within the envelope.
  virtual bool isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                    const ZaGeTol& tol) const;
  virtual ZaGePoint3d closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                                     const ZaGeUvBox* box, const ZaGeTol& tol) const;
  virtual ZaGePoint3d closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  /// The box-free closestPointTo; stores the parameter in `result`.
  virtual void getClosestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePointOnSurface& result,
                                 const ZaGeTol& tol) const;
  virtual double distanceTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual bool isNormalReversed() const;
  virtual ZaGeSurfaceImpl& reverseNormal();
  virtual void getEnvelope(ZaGeInterval& uRange, ZaGeInterval& vRange) const;
  virtual bool isClosedInU(const ZaGeTol& tol) const;
  virtual bool isClosedInV(const ZaGeTol& tol) const;
  virtual ZaGePoint3d evalPoint(const ZaGePoint2d& param) const;
  /// Order 1 gives [du, dv]; order 2 [du, duu, dv, dvv, duv]; other orders
  /// none. The list is emptied first.
  virtual ZaGePoint3d evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivatives) const;
  virtual ZaGePoint3d evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivatives,
                                ZaGeVector3d& normal) const;
  /// Writes at index i*(n+1)+j the derivative of order i in u and j in v for
  /// every i+j <= n (index 0: the point); the normal when asked.
  virtual void evaluate(const ZaGePoint2d& param, int order, ZaGeVector3d* derivatives,
                        ZaGeVector3d* normal) const;
  virtual ZaGeExtents3d getGeomExtents(const ZaGeUvBox& box, const ZaGeMatrix3d* frame) const;
  virtual bool isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  /// The point at paramOf; always true.
  virtual bool project(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint3d& projected,
                       const ZaGeTol& tol) const;
  virtual bool setEnvelope(const ZaGeInterval& uRange, const ZaGeInterval& vRange);
  /// A new curve owned by the caller: the line of constant u (`byU`) or of
  /// constant v at `param` over `range` of the other parameter; null for a
  /// range not bounded on both sides. MINIMAL VERSION: the generic curve on
  /// the surface needs the 2D-to-3D surface curves, not built yet, so the
  /// base then reports not-implemented; surfaces with straight isolines
  /// override it.
  virtual ZaGeCurve3d* makeIsoparamCurve(bool byU, double param, const ZaGeInterval& range) const;
  /// Poles of a surface. MINIMAL VERSION: the generic pole detector is not
  /// built yet; the base reports the operation as not implemented and
  /// surfaces that know their poles override it.
  virtual bool getPoles(const ZaGeSurface& surf, ZaGeDoubleArray* uParams, ZaGeDoubleArray* vParams,
                        ZaGePoint3dArray* uPoints, ZaGePoint3dArray* vPoints, double tol) const;

  void getEnvelope(ZaGeUvBox& box) const { getEnvelope(box.u, box.v); }

 private:
  bool m_normalReversed = false;
};
