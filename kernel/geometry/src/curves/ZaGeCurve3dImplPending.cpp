// Operations of the 3D curve implementation base whose generic algorithms
// belong to other parts of the geometry library: projection of points and
// extents and lengths (wired to ZaGeProjectionUtils, ZaGeBoundingUtils and
// ZaGeCurveLengthUtils), coplanarity (from isPlanar), orthogonal projection
// (from project), polyline approximation, planes and NURBS conversion.
//
// MINIMAL VERSION: until those parts are present each other operation reports
// itself through the not-implemented error under its own name (with a
// returning hook: outputs untouched, false, null or 0). A concrete curve that
// overrides an operation is not affected.
#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve3dImpl.h"

#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurveLengthUtils.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

double ZaGeCurve3dImpl::paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeInterval* range,
                                const ZaGeTol& tol) const {
  return ZaGeProjectionUtils::paramOfGeneric(curve, p, range, tol);
}

bool ZaGeCurve3dImpl::isPlanar(ZaGePlane&, const ZaGeTol&) const {
  notImplemented("isPlanar");
  return false;
}

bool ZaGeCurve3dImpl::isLinear(ZaGeLine3dImpl&, const ZaGeTol&) const {
  notImplemented("isLinear");
  return false;
}

bool ZaGeCurve3dImpl::isCoplanarWith(const ZaGeCurve3d& other, ZaGePlane& plane, const ZaGeTol& tol) const {
  ZaGePlane own, others;
  if (!isPlanar(own, tol) || !other.isPlanar(others, tol) || !own.isCoplanarTo(others, tol)) return false;
  plane = own;
  return true;
}

double ZaGeCurve3dImpl::length(double fromParam, double toParam, double tol) const {
  bool converged = false;
  return ZaGeCurveLengthUtils::length(this, fromParam, toParam, tol, true, converged);
}

double ZaGeCurve3dImpl::paramAtLength(double datumParam, double length, bool forward, double tol) const {
  return ZaGeCurveLengthUtils::paramAtLength(this, datumParam, length, forward, tol);
}

bool ZaGeCurve3dImpl::area(const ZaGeCurve3d&, double startParam, double endParam, double& value,
                           const ZaGeTol& tol) const {
  ZaGePlane plane;
  if (!std::isfinite(startParam) || !std::isfinite(endParam) || !isPlanar(plane, tol)) return false;
  double from = std::min(startParam, endParam), to = std::max(startParam, endParam);
  if (startParam == endParam) {
    ZaGeInterval whole;
    getInterval(whole);
    if (!whole.isBounded()) return false;
    from = whole.lowerBound();
    to = whole.upperBound();
  }
  // The polygon of samples within the tolerance, closed by its chord.
  ZaGePoint3dArray samples;
  appendSamplePoints(from, to, tol.equalPoint(), samples, nullptr);
  return ZaGePolyline3d(samples).area(0.0, 0.0, value, tol);
}

ZaGeExtents3d ZaGeCurve3dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const {
  return ZaGeBoundingUtils::getGeomExtentsGeneric(*this, range, transform);
}

ZaGeEntity3d* ZaGeCurve3dImpl::project(const ZaGePlane&, const ZaGeVector3d&, const ZaGeTol&) const {
  notImplemented("project");
  return nullptr;
}

ZaGeEntity3d* ZaGeCurve3dImpl::orthoProject(const ZaGePlane& plane, const ZaGeTol& tol) const {
  return project(plane, plane.normal(), tol);
}

ZaGeEntity2dImpl* ZaGeCurve3dImpl::convertTo2d(const ZaGeCurve3d&, bool, const ZaGeTol&) const {
  notImplemented("convertTo2d");
  return nullptr;
}
