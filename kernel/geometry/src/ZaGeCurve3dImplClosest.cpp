// Distances and closest points of the 3D curve implementation base.
//
// MINIMAL VERSION: the generic closest-point searches are not built yet.
// Each operation reports itself through the not-implemented error under its
// own name, so a caller that needs one fails loudly; the searches replace
// this file with the same signatures.
#include "ZaGeCurve3dImpl.h"

#include "ZaGeNotImplemented.h"
#include "ZaGePointOnCurve3d.h"

// The 0.0 is reached only when notImplemented returns; it is no measured distance, so a caller
// must not read it as "the point lies on the curve".
double ZaGeCurve3dImpl::distanceTo(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeTol&) const {
  notImplemented("distanceTo");
  return 0.0;
}

// Reports under the same name as the point overload, so the message alone does not tell which of
// the two was called.
double ZaGeCurve3dImpl::distanceTo(const ZaGeCurve3d&, const ZaGeCurve3d&, const ZaGeTol&) const {
  notImplemented("distanceTo");
  return 0.0;
}

// After a returning report the result is the origin, whatever the curve and the point are.
ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeTol&) const {
  notImplemented("closestPointTo");
  return ZaGePoint3d::kOrigin;
}

// The parameter output is not written here, so it keeps the value the caller gave it.
ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGePoint3d&, double&, const ZaGeInterval*,
                                            const ZaGeTol&) const {
  notImplemented("closestPointTo");
  return ZaGePoint3d::kOrigin;
}

// Only the return value is set; the point reference for the other curve stays as passed in.
ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGeCurve3d&, ZaGePoint3d&,
                                            const ZaGeTol&) const {
  notImplemented("closestPointTo");
  return ZaGePoint3d::kOrigin;
}

// Has no return value to signal failure: after a returning report the only trace is that the
// output object is unchanged.
void ZaGeCurve3dImpl::getClosestPointTo(const ZaGeCurve3d&, const ZaGePoint3d&, ZaGePointOnCurve3d&,
                                        const ZaGeTol&) const {
  notImplemented("getClosestPointTo");
}

void ZaGeCurve3dImpl::getClosestPointTo(const ZaGeCurve3d&, const ZaGeCurve3d&, ZaGePointOnCurve3d&,
                                        ZaGePointOnCurve3d&, const ZaGeTol&) const {
  notImplemented("getClosestPointTo");
}

// The projection direction is not looked at, so a zero vector is reported no differently from a
// usable one.
ZaGePoint3d ZaGeCurve3dImpl::projClosestPointTo(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeVector3d&,
                                                const ZaGeTol&) const {
  notImplemented("projClosestPointTo");
  return ZaGePoint3d::kOrigin;
}

ZaGePoint3d ZaGeCurve3dImpl::projClosestPointTo(const ZaGeCurve3d&, const ZaGeCurve3d&, const ZaGeVector3d&,
                                                ZaGePoint3d&, const ZaGeTol&) const {
  notImplemented("projClosestPointTo");
  return ZaGePoint3d::kOrigin;
}

void ZaGeCurve3dImpl::getProjClosestPointTo(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeVector3d&,
                                            ZaGePointOnCurve3d&, const ZaGeTol&) const {
  notImplemented("getProjClosestPointTo");
}

void ZaGeCurve3dImpl::getProjClosestPointTo(const ZaGeCurve3d&, const ZaGeCurve3d&, const ZaGeVector3d&,
                                            ZaGePointOnCurve3d&, ZaGePointOnCurve3d&, const ZaGeTol&) const {
  notImplemented("getProjClosestPointTo");
}

// Both point objects and the optional ranges are left unread, so null ranges make no difference
// and the points keep their incoming state.
void ZaGeCurve3dImpl::getLocalClosestPoints(const ZaGeCurve3d&, ZaGePointOnCurve3d&, ZaGePointOnCurve3d&,
                                            const ZaGeInterval*, const ZaGeInterval*, const ZaGeTol&) const {
  notImplemented("getLocalClosestPoints");
}
