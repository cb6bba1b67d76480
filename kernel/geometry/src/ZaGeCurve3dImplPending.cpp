// Operations of the 3D curve implementation base whose generic algorithms
// belong to other parts of the geometry library: projection of points,
// lengths, extents, polyline approximation, planes, NURBS
// conversion and offsets.
//
// MINIMAL VERSION: until those parts are present each operation reports
// itself through the not-implemented error under its own name (with a
// returning hook: outputs untouched, false, null or 0). A concrete curve that
// overrides an operation is not affected.
#include "ZaGeCurve3dImpl.h"

#include "ZaGeExtents3d.h"

double ZaGeCurve3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeInterval*,
                                const ZaGeTol&) const {
  notImplemented("paramOf");
  return 0.0;
}

ZaResult ZaGeCurve3dImpl::getTrimmedOffset(const ZaGeCurve3d&, double, const ZaGeVector3d&, ZaGeCurve3dPtrArray&,
                                           ZaGe::OffsetCrvExtType, const ZaGeTol&) const {
  notImplemented("getTrimmedOffset");
  return eNotImplementedYet;
}

bool ZaGeCurve3dImpl::isPlanar(ZaGePlane&, const ZaGeTol&) const {
  notImplemented("isPlanar");
  return false;
}

bool ZaGeCurve3dImpl::isLinear(ZaGeLine3dImpl&, const ZaGeTol&) const {
  notImplemented("isLinear");
  return false;
}

bool ZaGeCurve3dImpl::isCoplanarWith(const ZaGeCurve3d&, ZaGePlane&, const ZaGeTol&) const {
  notImplemented("isCoplanarWith");
  return false;
}

double ZaGeCurve3dImpl::length(double, double, double) const {
  notImplemented("length");
  return 0.0;
}

double ZaGeCurve3dImpl::paramAtLength(double datumParam, double, bool, double) const {
  notImplemented("paramAtLength");
  return datumParam;
}

bool ZaGeCurve3dImpl::area(const ZaGeCurve3d&, double, double, double&, const ZaGeTol&) const {
  notImplemented("area");
  return false;
}

ZaGeExtents3d ZaGeCurve3dImpl::getGeomExtents(const ZaGeInterval&, const ZaGeMatrix3d*) const {
  notImplemented("getGeomExtents");
  return ZaGeExtents3d();
}

ZaGeEntity3d* ZaGeCurve3dImpl::project(const ZaGePlane&, const ZaGeVector3d&, const ZaGeTol&) const {
  notImplemented("project");
  return nullptr;
}

ZaGeEntity3d* ZaGeCurve3dImpl::orthoProject(const ZaGePlane&, const ZaGeTol&) const {
  notImplemented("orthoProject");
  return nullptr;
}

ZaGeEntity2dImpl* ZaGeCurve3dImpl::convertTo2d(const ZaGeCurve3d&, bool, const ZaGeTol&) const {
  notImplemented("convertTo2d");
  return nullptr;
}
