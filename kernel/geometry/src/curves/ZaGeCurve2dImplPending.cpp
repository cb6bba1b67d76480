// Operations of the 2D curve implementation base whose generic algorithms
// belong to other parts of the geometry library: projection of points onto
// the curve's 3D form, lengths by quadrature, polyline approximation,
// extents, splitting, conversion to a surface curve and the
// recovery of parameter-space curves. Points, closest points of two curves
// and splitting are wired through the 3D form (the curve's convertTo3d); a
// curve without one reports under the operation's own name.
//
// MINIMAL VERSION: until those parts are present each other operation reports
// itself through the not-implemented error under its own name (with a
// returning hook: outputs untouched, false, null or 0). A concrete curve that
// overrides an operation is not affected.
#include "geometry/curves/ZaGeCurve2dImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurveLengthUtils.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

namespace {

// A 3D form handed out by convertTo3d; null when there is none or it is no
// curve.
std::unique_ptr<ZaGeCurve3d> asCurve(ZaGeEntity3d* form) {
  if (form != nullptr && !form->isKindOf(ZaGe::kCurve3d)) {
    delete form;
    return nullptr;
  }
  return std::unique_ptr<ZaGeCurve3d>(static_cast<ZaGeCurve3d*>(form));
}

// The curve placed in the XY plane. A kind without its own conversion has
// none: its missing convertTo3d is reported, but the caller reports again
// under the name of the operation that was asked for.
std::unique_ptr<ZaGeCurve3d> form3d(const ZaGeCurve2d& curve) {
  try {
    return asCurve(curve.convertTo3d());
  } catch (const ZaError_GeNotImplemted&) {
    return nullptr;
  }
}

ZaGePoint3d lift(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

// A 3D piece of a split turned back into a new 2D curve (null for none).
ZaGeCurve2d* flatten(const ZaGeCurve3d* piece) {
  if (piece == nullptr) return nullptr;
  return static_cast<ZaGeCurve2d*>(piece->convertTo2d(false, ZaGeContext::gTol));
}

}  // namespace

double ZaGeCurve2dImpl::paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                                const ZaGeTol& tol) const {
  const std::unique_ptr<ZaGeCurve3d> form = form3d(curve);
  if (!form) {
    notImplemented("paramOf");
    return 0.0;
  }
  return ZaGeProjectionUtils::paramOfGeneric(*form, lift(p), range, tol);
}

ZaGePoint2d ZaGeCurve2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                                            const ZaGeInterval* range, const ZaGeTol& tol) const {
  const std::unique_ptr<ZaGeCurve3d> form = form3d(curve);
  if (!form) {
    notImplemented("closestPointTo");
    return ZaGePoint2d::kOrigin;
  }
  return ZaGeProjectionUtils::closestPointToGeneric(*form, lift(p), param, range, false, tol).convert2d();
}

void ZaGeCurve2dImpl::getClosestPointTo(const ZaGeCurve2d& curve, const ZaGeCurve2d& other,
                                        ZaGePointOnCurve2d& resultThis, ZaGePointOnCurve2d& resultOther,
                                        const ZaGeTol& tol) const {
  const std::unique_ptr<ZaGeCurve3d> form = form3d(curve), otherForm = form3d(other);
  if (!form || !otherForm) {
    notImplemented("getClosestPointTo");
    return;
  }
  ZaGePointOnCurve3d onThis, onOther;
  form->getClosestPointTo(*otherForm, onThis, onOther, tol);
  resultThis.setCurve(curve).setParameter(onThis.parameter());
  resultOther.setCurve(other).setParameter(onOther.parameter());
}

bool ZaGeCurve2dImpl::isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const {
  ZaGeInterval whole;
  getInterval(whole);
  if (!whole.isBounded()) return false;
  return ZaGePolyline2dImpl(*this, tol.equalPoint()).isLinear(line, tol);
}

double ZaGeCurve2dImpl::length(double fromParam, double toParam, double tol) const {
  bool converged = false;
  return ZaGeCurveLengthUtils::length(this, fromParam, toParam, tol, true, converged);
}

double ZaGeCurve2dImpl::paramAtLength(double datumParam, double length, bool forward, double tol) const {
  return ZaGeCurveLengthUtils::paramAtLength(this, datumParam, length, forward, tol);
}

bool ZaGeCurve2dImpl::area(const ZaGeCurve2d& curve, double startParam, double endParam, double& value,
                           const ZaGeTol& tol) const {
  if (!std::isfinite(startParam) || !std::isfinite(endParam)) return false;
  double from = std::min(startParam, endParam), to = std::max(startParam, endParam);
  if (startParam == endParam) {
    ZaGeInterval whole;
    getInterval(whole);
    if (!whole.isBounded()) return false;
    from = whole.lowerBound();
    to = whole.upperBound();
  }
  // The polyline of samples within the tolerance, closed by its chord.
  ZaGePoint2dArray samples;
  appendSamplePoints(from, to, tol.equalPoint(), samples, nullptr);
  const ZaGePolyline2dImpl polyline(samples);
  return polyline.area(curve, 0.0, 0.0, value, tol);
}

ZaGeExtents2d ZaGeCurve2dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const {
  return ZaGeBoundingUtils::getGeomExtentsGeneric(*this, range, transform);
}

void ZaGeCurve2dImpl::getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const {
  std::unique_ptr<ZaGeEntity2dImpl> dup(copy());
  if (!dup) return;
  const ZaGeCurve2d handle(static_cast<ZaGeCurve2dImpl*>(dup.release()));
  const std::unique_ptr<ZaGeCurve3d> form = form3d(handle);
  if (!form) {
    notImplemented("getSplitCurves");
    return;
  }
  ZaGeCurve3d *first = nullptr, *second = nullptr;
  form->getSplitCurves(param, first, second);
  const std::unique_ptr<ZaGeCurve3d> owner1(first), owner2(second);
  piece1 = flatten(first);
  piece2 = flatten(second);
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
