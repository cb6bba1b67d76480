// The ray and the construction line: registration, accessors, curve
// queries, splitting, transformation, drawing and filing.
#include "entities/curves/ZaDbRay.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/curves/ZaDbLine.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGeRay3d.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbRay, ZaDbCurve, 40)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbXline, ZaDbCurve, 41)

namespace ZaDbRayDetail {
ZaRxObjectPtr newLine(const ZaDbEntity* from, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(a, b), kZaRxObjAttach);
  line->setPropertiesFrom(from, true);
  return ZaRxObjectPtr(line.get());
}
ZaRxObjectPtr newRay(const ZaDbEntity* from, const ZaGePoint3d& base, const ZaGeVector3d& dir) {
  ZaSmartPtr<ZaDbRay> ray(new ZaDbRay, kZaRxObjAttach);
  ray->setPropertiesFrom(from, true);
  ray->setBasePoint(base);
  ray->setUnitDir(dir);
  return ZaRxObjectPtr(ray.get());
}
}  // namespace ZaDbRayDetail

// ----- Implementation record -----

ZaResult ZaDbRayImpl::paramAtPoint(const ZaGePoint3d& p, double& param, bool bothWays) const {
  const ZaGeVector3d d = p - m_basePoint;
  if (std::fabs(m_unitDir.x) > 1e-10) param = d.x / m_unitDir.x;
  else if (std::fabs(m_unitDir.y) > 1e-10) param = d.y / m_unitDir.y;
  else if (std::fabs(m_unitDir.z) > 1e-10) param = d.z / m_unitDir.z;
  const bool on = bothWays ? m_unitDir.isParallelTo(d) : m_unitDir.isCodirectionalTo(d);
  if (on) return eOk;
  if (d.length() <= ZaGeContext::gTol.equalVector()) {
    param = 0.0;
    return eOk;
  }
  return eInvalidInput;
}

bool ZaDbRayImpl::isOn(const ZaGePoint3d& p, bool bothWays) const {
  double unused = 0.0;
  return paramAtPoint(p, unused, bothWays) == eOk;
}

// ----- Shared -----

ZaGePoint3d ZaDbRayBase::basePoint() const {
  assertReadEnabled();
  return rayImpl()->m_basePoint;
}
void ZaDbRayBase::setBasePoint(const ZaGePoint3d& p) {
  assertWriteEnabled();
  rayImpl()->m_basePoint = p;
}
ZaGeVector3d ZaDbRayBase::unitDir() const {
  assertReadEnabled();
  return rayImpl()->m_unitDir;
}
void ZaDbRayBase::setUnitDir(const ZaGeVector3d& v) {
  assertWriteEnabled();
  rayImpl()->m_unitDir = v.normal(ZaGeContext::gTol);
}

ZaResult ZaDbRayBase::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(rayImpl()->m_basePoint, rayImpl()->m_unitDir.perpVector());
  planarity = ZaDb::kLinear;
  return eOk;
}

ZaResult ZaDbRayBase::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbRayImpl* r = rayImpl();
  r->m_basePoint.transformBy(m);
  r->m_unitDir.transformBy(m);
  r->m_unitDir.normalize(ZaGeContext::gTol);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbRayBase::subGetGeomExtents(ZaGeExtents3d&) const {
  assertReadEnabled();
  return eInvalidExtents;
}

ZaResult ZaDbRayBase::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  rayImpl()->m_basePoint = filer->rdPoint3d();
  rayImpl()->m_unitDir = filer->rdVector3d();
  return eOk;
}

ZaResult ZaDbRayBase::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  filer->wrPoint3d(rayImpl()->m_basePoint);
  filer->wrVector3d(rayImpl()->m_unitDir);
  return eOk;
}

ZaResult ZaDbRayBase::dxfOutRay(ZaDbDxfFiler* filer, const wchar_t* className) const {
  assertReadEnabled();
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(className);
  filer->wrPoint3d(10, rayImpl()->m_basePoint);
  filer->wrVector3d(11, rayImpl()->m_unitDir, 16);
  return eOk;
}

ZaResult ZaDbRayBase::dxfInRay(ZaDbDxfFiler* filer, const wchar_t* className, bool otherToEntity) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(className)) return eOk;
  ZaDbRayImpl* r = rayImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 10: filer->rdPoint3d(r->m_basePoint); return true;
      case 11: filer->rdVector3d(r->m_unitDir); return true;
      default: return !otherToEntity;
    }
  });
  return eOk;
}

ZaResult ZaDbRayBase::getEndParam(double&) const {
  assertReadEnabled();
  return eNotApplicable;
}
ZaResult ZaDbRayBase::getEndPoint(ZaGePoint3d&) const {
  assertReadEnabled();
  return eNotApplicable;
}
ZaResult ZaDbRayBase::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  dist = std::fabs(param);
  return eOk;
}
ZaResult ZaDbRayBase::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  param = dist;
  return eOk;
}
ZaResult ZaDbRayBase::getFirstDeriv(double, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = rayImpl()->m_unitDir;
  return eOk;
}
ZaResult ZaDbRayBase::getSecondDeriv(double, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = ZaGeVector3d(0, 0, 0);
  return eOk;
}
ZaResult ZaDbRayBase::getArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  return eOk;
}

bool ZaDbRayBase::pointsOf(const ZaArray<double>& params, ZaArray<ZaGePoint3d>& points) const {
  for (unsigned i = 0; i < params.length(); ++i) {
    ZaGePoint3d p;
    if (getPointAtParam(params[i], p) != eOk) return false;
    points.append(p);
  }
  return true;
}

// ----- Ray -----

ZaDbRay::ZaDbRay() : ZaDbRayBase(new ZaDbRayImpl) {}

ZaResult ZaDbRay::dxfInFields(ZaDbDxfFiler* filer) {
  return dxfInRay(filer, ZaDbFileLiterals::kRayClassName, false);
}
ZaResult ZaDbRay::dxfOutFields(ZaDbDxfFiler* filer) const { return dxfOutRay(filer, ZaDbFileLiterals::kRayClassName); }

ZaResult ZaDbRay::getStartParam(double& param) const {
  assertReadEnabled();
  param = 0.0;
  return eOk;
}
ZaResult ZaDbRay::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = rayImpl()->m_basePoint;
  return eOk;
}
ZaResult ZaDbRay::getPointAtParam(double param, ZaGePoint3d& point) const {
  if (param < -1e-10) return eInvalidInput;
  assertReadEnabled();
  point = rayImpl()->m_basePoint + rayImpl()->m_unitDir * param;
  return eOk;
}
ZaResult ZaDbRay::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  return rayImpl()->paramAtPoint(point, param, false);
}

ZaResult ZaDbRay::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  ZaArray<ZaGePoint3d> points;
  if (params.isEmpty() || !pointsOf(params, points)) return eInvalidInput;
  return getSplitCurves(points, curves);
}

ZaResult ZaDbRay::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.isEmpty()) return eInvalidInput;
  const ZaDbRayImpl* r = rayImpl();
  ZaArray<ZaRxObjectPtr> pieces;
  ZaGePoint3d start = r->m_basePoint;
  for (unsigned i = 0; i < points.length(); ++i) {
    if (!r->isOn(points[i], false)) return eInvalidInput;
    if (i == 0 && points[i].isEqualTo(r->m_basePoint)) continue;
    pieces.append(ZaDbRayDetail::newLine(this, start, points[i]));
    start = points[i];
  }
  ZaSmartPtr<ZaDbRay> rest = ZaDbRay::cast(clone().get());
  rest->setBasePoint(start);
  pieces.append(ZaRxObjectPtr(rest.get()));
  for (unsigned i = 0; i < pieces.length(); ++i) curves.append(pieces[i]);
  return eOk;
}

ZaResult ZaDbRay::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  curve = new ZaGeRay3d(rayImpl()->m_basePoint, rayImpl()->m_unitDir);
  return eOk;
}

ZaResult ZaDbRay::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  if (curve.type() != ZaGe::kRay3d) return eWrongObjectType;
  const ZaGeRay3d& ray = static_cast<const ZaGeRay3d&>(curve);
  rayImpl()->m_basePoint = ray.pointOnLine();
  rayImpl()->m_unitDir = ray.direction().normal();
  return eOk;
}

bool ZaDbRay::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  wd->geometry().ray(rayImpl()->m_basePoint, rayImpl()->m_basePoint + rayImpl()->m_unitDir);
  return true;
}

// ----- Construction line -----

ZaDbXline::ZaDbXline() : ZaDbRayBase(new ZaDbXlineImpl) {}

ZaResult ZaDbXline::dxfInFields(ZaDbDxfFiler* filer) {
  return dxfInRay(filer, ZaDbFileLiterals::kXlineClassName, true);
}
ZaResult ZaDbXline::dxfOutFields(ZaDbDxfFiler* filer) const {
  return dxfOutRay(filer, ZaDbFileLiterals::kXlineClassName);
}

ZaResult ZaDbXline::getStartParam(double&) const {
  assertReadEnabled();
  return eNotApplicable;
}
ZaResult ZaDbXline::getStartPoint(ZaGePoint3d&) const {
  assertReadEnabled();
  return eNotApplicable;
}
ZaResult ZaDbXline::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  point = rayImpl()->m_basePoint + rayImpl()->m_unitDir * param;
  return eOk;
}
ZaResult ZaDbXline::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  return rayImpl()->paramAtPoint(point, param, true);
}

ZaResult ZaDbXline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  ZaArray<ZaGePoint3d> points;
  if (params.isEmpty() || !pointsOf(params, points)) return eInvalidInput;
  return getSplitCurves(points, curves);
}

ZaResult ZaDbXline::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  const ZaDbRayImpl* r = rayImpl();
  if (points.isEmpty()) return eInvalidInput;
  ZaArray<ZaRxObjectPtr> pieces;
  pieces.append(ZaDbRayDetail::newRay(this, points.first(), -r->m_unitDir));
  for (unsigned i = 0; i < points.length(); ++i) {
    if (!r->isOn(points[i], true)) return eInvalidInput;
    if (i > 0) pieces.append(ZaDbRayDetail::newLine(this, points[i - 1], points[i]));
  }
  pieces.append(ZaDbRayDetail::newRay(this, points.last(), r->m_unitDir));
  for (unsigned i = 0; i < pieces.length(); ++i) curves.append(pieces[i]);
  return eOk;
}

ZaResult ZaDbXline::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  curve = new ZaGeLine3d(rayImpl()->m_basePoint, rayImpl()->m_unitDir);
  return eOk;
}

ZaResult ZaDbXline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  if (curve.type() != ZaGe::kLine3d) return eWrongObjectType;
  const ZaGeLine3d& line = static_cast<const ZaGeLine3d&>(curve);
  rayImpl()->m_basePoint = line.pointOnLine();
  rayImpl()->m_unitDir = line.direction().normal();
  return eOk;
}

bool ZaDbXline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  wd->geometry().xline(rayImpl()->m_basePoint, rayImpl()->m_basePoint + rayImpl()->m_unitDir);
  return true;
}
