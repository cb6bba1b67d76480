// The curve base: registration, the defaults built from the abstract
// queries, the hand-over to an attached curve extension, offsets through
// the geometry library and curves made from geometry curves.
#include "entities/curves/ZaDbCurve.h"

#include <memory>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/basics/ZaGeContext.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbCurve, ZaDbEntity, ZaDbFileLiterals::kCurveClassName)
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbCurvePE, ZaRxObject, ZaDbFileLiterals::kCurvePEClassName)

ZaDbCurve::ZaDbCurve() : ZaDbEntity(new ZaDbCurveImpl) {}
ZaDbCurve::ZaDbCurve(ZaDbCurveImpl* impl) : ZaDbEntity(impl) {}

namespace {
// The extension attached to the curve, found by its class descriptor. Null means there is none,
// also when the extension class has no descriptor; the methods below turn that into
// eNotImplementedYet.
const ZaDbCurvePE* zaCurvePEOf(const ZaDbCurve* curve) {
  if (!curve || !ZaDbCurvePE::desc()) return nullptr;
  return static_cast<const ZaDbCurvePE*>(curve->queryX(ZaDbCurvePE::desc()));
}
}  // namespace

// A curve class that has a plane must override this. Otherwise getOffsetCurves stops with this
// code once the extension has declined.
ZaResult ZaDbCurve::getPlane(ZaGePlane&, ZaDb::Planarity&) const { return eNotApplicable; }
// Closed means that the two ends coincide within the default point tolerance. A curve that cannot
// give one of its ends counts as open.
bool ZaDbCurve::isClosed() const {
  ZaGePoint3d a, b;
  if (getStartPoint(a) != eOk || getEndPoint(b) != eOk) return false;
  return a.isEqualTo(b);
}

// Goes through the parameter: the point is turned into a parameter and that into a distance. An
// error of the first query is returned at once and dist is not touched. getPointAtDist does the
// same the other way round.
ZaResult ZaDbCurve::getDistAtPoint(const ZaGePoint3d& point, double& dist) const {
  double param = 0.0;
  ZaResult r = getParamAtPoint(point, param);
  return r != eOk ? r : getDistAtParam(param, dist);
}

ZaResult ZaDbCurve::getPointAtDist(double dist, ZaGePoint3d& point) const {
  double param = 0.0;
  ZaResult r = getParamAtDist(dist, param);
  return r != eOk ? r : getPointAtParam(param, point);
}

ZaResult ZaDbCurve::getFirstDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const {
  double param = 0.0;
  ZaResult r = getParamAtPoint(point, param);
  // The double argument selects the parameter overload, which the concrete class supplies.
  return r != eOk ? r : getFirstDeriv(param, deriv);
}

// The point overload below ends here too, so a class that overrides only this one gets both.
ZaResult ZaDbCurve::getSecondDeriv(double, ZaGeVector3d&) const { return eNotImplementedYet; }

ZaResult ZaDbCurve::getSecondDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const {
  double param = 0.0;
  ZaResult r = getParamAtPoint(point, param);
  return r != eOk ? r : getSecondDeriv(param, deriv);
}

// ----- Hand-over to the extension -----
ZaResult ZaDbCurve::getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& point, bool ext) const {
  // eNotImplementedYet tells the caller that nobody answered, so it can try another way; the
  // object snaps then ask the geometry curve for the nearest point.
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getClosestPointTo(this, given, point, ext) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getClosestPointTo(const ZaGePoint3d& given, const ZaGeVector3d& dir, ZaGePoint3d& point,
                                      bool ext) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getClosestPointTo(this, given, dir, point, ext) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getSpline(ZaSmartPtr<ZaDbEntity>& spline) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getSpline(this, spline) : eNotImplementedYet;
}
ZaResult ZaDbCurve::extend(double newParam) {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->extend(this, newParam) : eNotImplementedYet;
}
ZaResult ZaDbCurve::extend(bool extendStart, const ZaGePoint3d& toPoint) {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->extend(this, extendStart, toPoint) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getArea(double&) const { return eNotImplementedYet; }
ZaResult ZaDbCurve::getOrthoProjectedCurve(const ZaGePlane& plane, ZaSmartPtr<ZaDbCurve>& curve) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getOrthoProjectedCurve(this, plane, curve) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getProjectedCurve(const ZaGePlane& plane, const ZaGeVector3d& dir,
                                      ZaSmartPtr<ZaDbCurve>& curve) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getProjectedCurve(this, plane, dir, curve) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getSplitCurves(this, params, curves) : eNotImplementedYet;
}
ZaResult ZaDbCurve::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getSplitCurves(this, points, curves) : eNotImplementedYet;
}
ZaResult ZaDbCurve::reverseCurve() { return eNotImplementedYet; }
// Offsets through the geometry library begin with this query, so a class without an override gets
// eNotImplementedYet from them unless an extension does the work.
ZaResult ZaDbCurve::getZaGeCurve(ZaGeCurve3d*&, double) const { return eNotImplementedYet; }
ZaResult ZaDbCurve::setFromZaGeCurve(const ZaGeCurve3d&, const ZaGeVector3d*, double) { return eNotImplementedYet; }

// Kept apart from getOffsetCurves so that the extension can be asked without starting the built-in
// offset. The answer eNotImplementedYet covers both a curve without extension and an extension
// that declines.
ZaResult ZaDbCurve::peOffset(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getOffsetCurves(this, distance, curves) : eNotImplementedYet;
}
ZaResult ZaDbCurve::peOffsetGivenNormal(const ZaGeVector3d& normal, double distance,
                                        ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDbCurvePE* pe = zaCurvePEOf(this);
  return pe ? pe->getOffsetCurvesGivenPlaneNormal(this, normal, distance, curves) : eNotImplementedYet;
}

// ----- Offsets -----
ZaResult ZaDbCurve::getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  // The extension has the first word, and any answer but eNotImplementedYet is final, errors
  // included. After that the curve's plane supplies the normal and the work passes to
  // getOffsetCurvesGivenPlaneNormal, which asks the extension once more, now with that normal.
  ZaResult r = peOffset(distance, curves);
  if (r != eNotImplementedYet) return r;
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  r = getPlane(plane, planarity);
  if (r != eOk) return r;
  if (planarity == ZaDb::kNonPlanar) return eNonCoplanarGeometry;
  // A straight curve lies in many planes, so the world z axis settles which one is meant: a line
  // along x is offset along y.
  ZaGeVector3d normal = planarity == ZaDb::kLinear ? ZaGeVector3d::kZAxis : plane.normal();
  return getOffsetCurvesGivenPlaneNormal(normal, distance, curves);
}

// Takes the geometry curve, lets the library offset and trim it, and makes one entity from each
// resulting piece. The new entities are appended to what the array already holds.
ZaResult ZaDbCurve::getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double distance,
                                                    ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult r = peOffsetGivenNormal(normal, distance, curves);
  if (r != eNotImplementedYet) return r;
  assertReadEnabled();
  ZaGeCurve3d* raw = nullptr;
  r = getZaGeCurve(raw, 1e-6);
  if (r != eOk) return r;
  // The geometry curve belongs to this method from here on; the pointer frees it on every return
  // and when the offset throws.
  std::unique_ptr<ZaGeCurve3d> geom(raw);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  try {
    r = geom->getTrimmedOffset(distance, normal, pieces, ZaGe::OffsetCrvExtType(2), ZaGeTol(1e-6));
  } catch (const ZaError& e) {
    // The geometry library reports what it cannot do through its error hook.
    return e.code();
  }
  if (r != eOk) return r;
  // The old length is the point to return to, which makes the call all or nothing: with 2 entries
  // in the array and 3 pieces of which the last fails, the array is cut back to 2.
  const auto before = curves.length();
  curves.reserve(before + pieces.length());
  for (const auto& piece : pieces) {
    ZaSmartPtr<ZaDbCurve> made;
    r = makeOffsetPiece(*piece, made);
    if (r != eOk) {
      curves.setLogicalLength(before);
      return r;
    }
    // The geometry says nothing about entity properties, so each piece takes them from the source
    // curve.
    made->entityImpl()->setPropertiesFrom(entityImpl(), false);
    curves.append(ZaRxObjectPtr(made.get()));
  }
  return eOk;
}

ZaResult ZaDbCurve::makeOffsetPiece(const ZaGeCurve3d& piece, ZaSmartPtr<ZaDbCurve>& out) const {
  // Polylines keep their own class; the classes derived from them do not.
  ZaRxClass* own = isA();
  // isA() gives the exact class, so the comparison fails for a derived polyline, which then gets
  // the entity kind that matches the piece's geometry.
  if (own != ZaDbPolyline::desc() && own != ZaDb2dPolyline::desc() && own != ZaDb3dPolyline::desc()) {
    return createFromZaGeCurve(piece, out, nullptr, 1e-6);
  }
  // A fresh object of the same polyline class is filled from the piece. If filling fails, out
  // still holds the object, and getOffsetCurvesGivenPlaneNormal drops it.
  out = ZaDbCurve::cast(own->create().get());
  return out->setFromZaGeCurve(piece, nullptr, 1e-6);
}

// ----- Curves from geometry curves -----
namespace {
// Chooses the entity class from the geometry type alone; the object comes back with its defaults
// and the caller fills it in. An empty pointer means that no entity matches.
ZaSmartPtr<ZaDbCurve> zaCurveOfKind(const ZaGeCurve3d& geCurve) {
  switch (geCurve.type()) {
    case ZaGe::kCircArc3d:
      // Circle and arc share one geometry type, so closedness decides between them.
      if (static_cast<const ZaGeCircArc3d&>(geCurve).isClosed()) return ZaDbCircle::createObject();
      return ZaDbArc::createObject();
    case ZaGe::kEllipArc3d: return ZaDbEllipse::createObject();
    case ZaGe::kLineSeg3d: return ZaDbLine::createObject();
    case ZaGe::kLine3d: return ZaDbXline::createObject();
    case ZaGe::kRay3d: return ZaDbRay::createObject();
    case ZaGe::kPolyline3d: return ZaDb3dPolyline::createObject();
    case ZaGe::kNurbCurve3d: return ZaDbSpline::createObject();
    default: return {};
  }
}
}  // namespace

namespace {
/// A composite becomes the first polyline kind that takes it: lightweight,
/// 2D, then 3D; only the last attempt sees the caller's normal and
/// tolerance.
ZaResult zaCurveFromComposite(const ZaGeCurve3d& geCurve, ZaSmartPtr<ZaDbCurve>& curve, const ZaGeVector3d* normal,
                              double tol) {
  const double global = ZaGeContext::gTol.equalPoint();
  ZaSmartPtr<ZaDbCurve> flat = ZaDbPolyline::createObject();
  // A refused attempt is dropped with its smart pointer, and the caller's curve is not set until a
  // polyline has taken the geometry.
  if (flat->setFromZaGeCurve(geCurve, nullptr, global) == eOk) {
    curve = flat;
    return eOk;
  }
  ZaSmartPtr<ZaDbCurve> old = ZaDb2dPolyline::createObject();
  if (old->setFromZaGeCurve(geCurve, nullptr, global) == eOk) {
    curve = old;
    return eOk;
  }
  // The last attempt is stored before it is filled, so on failure the caller holds a 3D polyline
  // along with the error code.
  curve = ZaDb3dPolyline::createObject();
  return curve->setFromZaGeCurve(geCurve, normal, tol);
}
}  // namespace

ZaResult ZaDbCurve::createFromZaGeCurve(const ZaGeCurve3d& geCurve, ZaSmartPtr<ZaDbCurve>& curve,
                                        const ZaGeVector3d* normal, double tol) {
  // Composites are taken out first because they may fit several polyline classes and have to be
  // tried in turn, while the other types map to a single class.
  if (geCurve.type() == ZaGe::kCompositeCrv3d) return zaCurveFromComposite(geCurve, curve, normal, tol);
  ZaSmartPtr<ZaDbCurve> made = zaCurveOfKind(geCurve);
  if (!made) return eNotImplementedYet;
  ZaResult r = made->setFromZaGeCurve(geCurve, normal, tol);
  // The object is handed over even when filling it failed, so callers must go by the result and
  // not by whether curve is set.
  curve = made;
  return r;
}
