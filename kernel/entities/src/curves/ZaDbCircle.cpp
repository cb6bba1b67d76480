// The circle: registration, accessors, filing, drawing and transformation.
#include "entities/curves/ZaDbCircle.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "entities/curves/ZaDbEllipse.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/curves/ZaDbLine.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/object/ZaResBuf.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbCircle, ZaDbCurve, 18)

ZaDbCircle::ZaDbCircle() : ZaDbCurve(new ZaDbCircleImpl) {}
// The delegated constructor supplies the implementation object. setNormal stores a unit vector and
// throws for one of nearly zero length, which ends the construction.
ZaDbCircle::ZaDbCircle(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius) : ZaDbCircle() {
  circleImpl()->m_center = center;
  circleImpl()->setNormal(normal);
  circleImpl()->m_radius = radius;
}

ZaGePoint3d ZaDbCircle::center() const {
  assertReadEnabled();
  return circleImpl()->m_center;
}
// The centre is held in world coordinates, so no conversion by the normal takes place here or in
// center().
void ZaDbCircle::setCenter(const ZaGePoint3d& c) {
  assertWriteEnabled();
  circleImpl()->m_center = c;
}
double ZaDbCircle::radius() const {
  assertReadEnabled();
  return circleImpl()->m_radius;
}
void ZaDbCircle::setRadius(double r) {
  assertWriteEnabled();
  circleImpl()->m_radius = r;
}
double ZaDbCircle::thickness() const {
  assertReadEnabled();
  return circleImpl()->m_thickness;
}
void ZaDbCircle::setThickness(double t) {
  assertWriteEnabled();
  circleImpl()->m_thickness = t;
}
ZaGeVector3d ZaDbCircle::normal() const {
  assertReadEnabled();
  return circleImpl()->m_normal;
}
// Goes through the implementation's setter instead of assigning, which keeps the stored normal at
// unit length. The other setters store their values unchecked.
void ZaDbCircle::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  circleImpl()->setNormal(v);
}

ZaResult ZaDbCircle::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(circleImpl()->m_center, circleImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
ZaGeMatrix3d ZaDbCircle::getEcs() const {
  assertReadEnabled();
  return circleImpl()->ecs();
}

// ----- Filing -----
ZaResult ZaDbCircle::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  circleImpl()->dwgOutCircle(filer);
  return eOk;
}
// Reads the common entity data before the circle's own, in the order dwgOutFields writes it.
ZaResult ZaDbCircle::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  ZaDbCircleImpl* r = circleImpl();
  r->dwgInCircle(filer, objectId());
  // The centre is filed in the entity coordinate system and held in world coordinates. The
  // conversion uses the normal, so it must come after dwgInCircle; for a normal along Z it changes
  // nothing.
  r->m_center = r->toWcs(r->m_center);
  return eOk;
}
ZaResult ZaDbCircle::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  circleImpl()->dxfOutCircle(filer);
  return eOk;
}
ZaResult ZaDbCircle::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // The circle section is optional: when the filer is not at its marker, the fields keep their
  // values and the read still succeeds.
  if (filer->atSubclassData(ZaDbFileLiterals::kCircleClassName)) circleImpl()->dxfInCircle(filer, objectId());
  return eOk;
}
void ZaDbCircle::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  // Null angle pointers tell the shared R12 code that this is a full circle; ZaDbArc passes its
  // two angles instead.
  circleImpl()->dxfOutR12(filer, nullptr, nullptr);
}
ZaResult ZaDbCircle::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  circleImpl()->dxfInR12(filer, objectId(), nullptr, nullptr);
  return eOk;
}

// ----- Drawing and transformation -----
bool ZaDbCircle::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbCircleImpl* r = circleImpl();
  wd->geometry().circle(r->m_center, r->m_radius, r->m_normal);
  return true;
}

ZaResult ZaDbCircle::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaResult r = circleImpl()->transformBy(m);
  // The extended data is left alone when the geometry refuses the matrix, so the two cannot drift
  // apart.
  if (r == eOk) xDataTransformBy(m);
  return r;
}

// Falls back to unevenCopy when the ordinary copy fails or yields no entity, as under a scale that
// differs by axis. The full range of 0 to 2π asks for a whole ellipse. Both line points are the
// centre, so the fallback line has no length. The code of a ZaError is returned as it is, whereas
// the arc replaces it.
ZaResult ZaDbCircle::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  ZaResult r = ZaDbEntity::subGetTransformedCopy(m, copy);
  if (r == eOk && copy) return eOk;
  const ZaDbCircleImpl* c = circleImpl();
  try {
    return c->unevenCopy(this, m, 0.0, 6.283185307179586, c->m_center, c->m_center, copy);
  } catch (const ZaError& e) {
    return e.code();
  }
}

// Builds an ellipse equal to this circle or arc, then transforms that, because an ellipse can take
// an uneven scale where a circle cannot. The result reaches `copy` only after the transformation
// succeeds; on failure `copy` is not assigned.
ZaResult ZaDbCircleImpl::unevenCopy(const ZaDbEntity* source, const ZaGeMatrix3d& m, double startAngle,
                                    double endAngle, const ZaGePoint3d& lineFrom, const ZaGePoint3d& lineTo,
                                    ZaSmartPtr<ZaDbEntity>& copy) const {
  ZaSmartPtr<ZaDbEntity> made;
  try {
    ZaSmartPtr<ZaDbEllipse> e(new ZaDbEllipse, kZaRxObjAttach);
    // With ratio 1 and the major axis along the entity's x axis at radius length, the ellipse
    // coincides with the circle and its angles mean the same.
    e->set(m_center, m_normal, ecs().getCsXAxis().normal() * m_radius, 1.0, startAngle, endAngle);
    made = e;
  } catch (const ZaError&) {
    // When the ellipse refuses the data, a line between the supplied points stands in for it.
    made = ZaSmartPtr<ZaDbEntity>(new ZaDbLine(lineFrom, lineTo), kZaRxObjAttach);
  }
  // Properties and extended data are put on before the transformation, so that the new entity is
  // complete when the matrix is applied to it.
  made->setPropertiesFrom(source, false);
  ZaSmartPtr<ZaResBuf> xdata = source->xData();
  if (xdata) made->setXData(xdata.get());
  ZaResult r = made->transformBy(m);
  if (r != eOk) return r;
  copy = made;
  return eOk;
}
