/*
 * Forwards the public surface queries to the implementation, handing over the surface itself as an
 * extra argument. Projection and closest-point queries first ask ZaReplayManager whether their
 * operator is enabled, and if so run the same implementation call between startOperator and
 * stopOperator while recording input and result. Either way the answer comes from the
 * implementation.
 */
#include "geometry/surfaces/ZaGeSurface.h"

#include <memory>

#include "geometry/surfaces/ZaGePointOnSurface.h"
#include "geometry/basics/ZaGeReplay.h"

ZaGeSurface& ZaGeSurface::operator=(const ZaGeSurface& other) {
  if (this == &other) return *this;
  if (impl().type() == ZaGe::kSurface && other.impl().type() == ZaGe::kSurface) {
    impl() = other.impl();
    return *this;
  }
  ZaGeEntity3d::operator=(other);
  return *this;
}

ZaGePoint2d ZaGeSurface::paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  if (!ZaReplayManager::isOperatorEnabled("ProjectPoint", nullptr)) return impl().paramOf(*this, p, tol);
  // The operator is owned here and the manager gets a bare pointer, so stopOperator has to run
  // before this scope ends.
  std::unique_ptr<ZaGeReplayProjectPoint> op(ZaGeReplayProjectPoint::create(*this, p, tol.equalPoint(), true));
  ZaReplayManager::startOperator(op.get());
  const ZaGePoint2d uv = impl().paramOf(*this, p, tol);
  op->appendProjection(p);
  op->setPoint2d(uv);
  op->setHasPoint(false);
  op->setCoords(2);
  op->setOutputPresent();
  ZaReplayManager::stopOperator(op.get());
  return uv;
}

ZaGePoint3d ZaGeSurface::closestPointTo(const ZaGePoint3d& p, ZaGePoint2d* param, const ZaGeUvBox* box,
                                        const ZaGeTol& tol) const {
  // The implementation takes the parameter by reference, so a caller passing null is served by
  // this throwaway.
  ZaGePoint2d scratch(0, 0);
  return impl().closestPointTo(*this, p, param ? *param : scratch, box, tol);
}

ZaGePoint3d ZaGeSurface::closestPointTo(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  if (!ZaReplayManager::isOperatorEnabled("closestpoint", nullptr)) return impl().closestPointTo(*this, p, tol);
  std::unique_ptr<ZaGeReplayClosestPointTo> op(ZaGeReplayClosestPointTo::create(*this, p, tol, false));
  ZaReplayManager::startOperator(op.get());
  const ZaGePoint3d result = impl().closestPointTo(*this, p, tol);
  op->setPoint(result);
  ZaReplayManager::stopOperator(op.get());
  return result;
}

void ZaGeSurface::getClosestPointTo(const ZaGePoint3d& p, ZaGePointOnSurface& result, const ZaGeTol& tol) const {
  // Must come first: the default implementation writes only the parameter into result, which would
  // otherwise still refer to its earlier surface or to none.
  result.setSurface(*this);
  if (!ZaReplayManager::isOperatorEnabled("closestpoint", nullptr)) {
    impl().getClosestPointTo(*this, p, result, tol);
    return;
  }
  std::unique_ptr<ZaGeReplayClosestPointTo> op(ZaGeReplayClosestPointTo::create(*this, p, tol, true));
  ZaReplayManager::startOperator(op.get());
  impl().getClosestPointTo(*this, p, result, tol);
  op->setParams(result.parameter().x, result.parameter().y);
  ZaReplayManager::stopOperator(op.get());
}

ZaGeCurve3d* ZaGeSurface::makeIsoparamCurve(bool byU, double param) const {
  ZaGeInterval u, v;
  getEnvelope(u, v);
  // With byU the parameter fixes u and the curve runs along v, hence the v interval.
  return impl().makeIsoparamCurve(byU, param, byU ? v : u);
}
