// Operations of the 2D curve implementation base whose generic algorithms
// belong to other parts of the geometry library: projection of points onto
// the curve's 3D form, lengths by quadrature, polyline approximation, chain
// offsets, extents, splitting, conversion to a surface curve and the
// recovery of parameter-space curves.
//
// MINIMAL VERSION: until those parts are present each operation reports
// itself through the not-implemented error under its own name (with a
// returning hook: outputs untouched, false, null or 0). A concrete curve that
// overrides an operation is not affected.
#include "ZaGeCurve2dImpl.h"

#include "ZaGeBoundingUtils.h"
#include "ZaGeExtents2d.h"
#include "ZaGeNotImplemented.h"

double ZaGeCurve2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d&, const ZaGeInterval*,
                                const ZaGeTol&) const {
  notImplemented("paramOf");
  return 0.0;
}

ZaGePoint2d ZaGeCurve2dImpl::closestPointTo(const ZaGeCurve2d&, const ZaGePoint2d&, double&, const ZaGeInterval*,
                                            const ZaGeTol&) const {
  notImplemented("closestPointTo");
  return ZaGePoint2d::kOrigin;
}

void ZaGeCurve2dImpl::getClosestPointTo(const ZaGeCurve2d&, const ZaGeCurve2d&, ZaGePointOnCurve2d&,
                                        ZaGePointOnCurve2d&, const ZaGeTol&) const {
  notImplemented("getClosestPointTo");
}

ZaResult ZaGeCurve2dImpl::getTrimmedOffset(const ZaGeCurve2d&, double, ZaGeCurve2dPtrArray&,
                                           ZaGe::OffsetCrvExtType, const ZaGeTol&) const {
  notImplemented("getTrimmedOffset");
  return eNotImplementedYet;
}

bool ZaGeCurve2dImpl::isLinear(ZaGeLine2dImpl&, const ZaGeTol&) const {
  notImplemented("isLinear");
  return false;
}

double ZaGeCurve2dImpl::length(double, double, double) const {
  notImplemented("length");
  return 0.0;
}

double ZaGeCurve2dImpl::paramAtLength(double datumParam, double, bool, double) const {
  notImplemented("paramAtLength");
  return datumParam;
}

bool ZaGeCurve2dImpl::area(const ZaGeCurve2d&, double, double, double&, const ZaGeTol&) const {
  notImplemented("area");
  return false;
}

ZaGeExtents2d ZaGeCurve2dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const {
  return ZaGeBoundingUtils::getGeomExtentsGeneric(*this, range, transform);
}

void ZaGeCurve2dImpl::getSplitCurves(double, ZaGeCurve2d*&, ZaGeCurve2d*&) const {
  notImplemented("getSplitCurves");
}

ZaGeEntity3dImpl* ZaGeCurve2dImpl::convertTo3d() const {
  notImplemented("convertTo3d");
  return nullptr;
}

// A static operation has no kind of its own; it reports as the curve base.
ZaGeCurve2d* ZaGeCurve2dImpl::restoreUvCurve(const ZaGeCurve3d* curve, const ZaGeSurface* surface,
                                             const ZaGeTol&) {
  if (!curve || !surface) throw ZaError(eInvalidInput);
  geNotImplemented("restoreUvCurve", ZaGe::kCurve2d);
  return nullptr;
}
