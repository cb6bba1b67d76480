// The point: registration, accessors, transformation, drawing of the dot and
// the point figure; the join protocol extension's one defined operation.
#include "entities/curves/ZaDbPoint.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbCurve.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntRx.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint2d.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPoint, ZaDbEntity, 27)
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbJoinEntityPE, ZaRxObject, ZaDbFileLiterals::kJoinEntityPEClassName)

namespace ZaDbPointDetail {
/// Display mode and size of the point figure: PDMODE and PDSIZE of the
/// draw context's database, 0 and 0 without one.
bool displaySettings(const ZaGiCommonDraw* draw, int& mode, double& size) {
  return ZaDbCurveDrawSettings::pointSettings(draw, mode, size);
}
/// Whether `point` lies on the "Defpoints" layer of `db` (never created here).
bool onDefpoints(const ZaDbPoint* point, ZaDbDatabase* db) {
  if (!db) return false;
  const ZaDbObjectId defpoints = db->layerIdOf(ZaDbFileLiterals::kLayerDefpoints);
  return !defpoints.isNull() && defpoints == point->layerId();
}
void segment(ZaGiGeometry& g, double x0, double y0, double x1, double y1) {
  ZaGePoint3d pts[2] = {ZaGePoint3d(x0, y0, 0), ZaGePoint3d(x1, y1, 0)};
  g.polyline(2, pts, &ZaGeVector3d::kZAxis, -1);
}
}  // namespace ZaDbPointDetail

// ----- Implementation record -----

ZaGeMatrix3d ZaDbPointImpl::figureFrame() const {
  const ZaGePoint3d p = ZaGeMatrix3d::worldToPlane(m_normal) * m_position;
  return ZaGeMatrix3d::planeToWorld(m_normal) * ZaGeMatrix3d::translation(p.asVector()) *
         ZaGeMatrix3d::rotation(-m_ecsRotation, ZaGeVector3d::kZAxis);
}

void ZaDbPointImpl::drawPoint(ZaGiGeometry& g, double s, int m) const {
  using ZaDbPointDetail::segment;
  g.pushModelTransform(figureFrame());
  if (m > 63) {
    const double h = s / 2;
    ZaGePoint3d square[5] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
    g.polyline(5, square, &ZaGeVector3d::kZAxis, -1);
    m -= 64;
  }
  if (m > 31) {
    g.circle(ZaGePoint3d::kOrigin, s / 2, ZaGeVector3d::kZAxis);
    m -= 32;
  }
  const double k = s * std::sqrt(2.0) / 2;
  switch (m) {
    case 0: segment(g, 0, 0, 0, 0); break;
    case 2: segment(g, -s, 0, s, 0), segment(g, 0, -s, 0, s); break;
    case 3: segment(g, -k, -k, k, k), segment(g, -k, k, k, -k); break;
    case 4: segment(g, 0, 0, 0, s / 2); break;
    default: break;
  }
  g.popModelTransform();
}

// ----- Entity -----

ZaDbPoint::ZaDbPoint() : ZaDbEntity(new ZaDbPointImpl) {}
ZaDbPoint::ZaDbPoint(const ZaGePoint3d& position) : ZaDbPoint() { pointImpl()->m_position = position; }

ZaGePoint3d ZaDbPoint::position() const {
  assertReadEnabled();
  return pointImpl()->m_position;
}
void ZaDbPoint::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  pointImpl()->m_position = p;
}
double ZaDbPoint::thickness() const {
  assertReadEnabled();
  return pointImpl()->m_thickness;
}
void ZaDbPoint::setThickness(double t) {
  assertWriteEnabled();
  pointImpl()->m_thickness = t;
}
ZaGeVector3d ZaDbPoint::normal() const {
  assertReadEnabled();
  return pointImpl()->m_normal;
}
void ZaDbPoint::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  pointImpl()->setNormal(v);
}
double ZaDbPoint::ecsRotation() const {
  assertReadEnabled();
  return pointImpl()->m_ecsRotation;
}
void ZaDbPoint::setEcsRotation(double angle) {
  assertWriteEnabled();
  pointImpl()->m_ecsRotation = angle;
}

ZaResult ZaDbPoint::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(pointImpl()->m_position, pointImpl()->m_normal);
  planarity = ZaDb::kLinear;
  return eOk;
}

ZaResult ZaDbPoint::subGetGeomExtents(ZaGeExtents3d& extents) const {
  ZaDbDatabase* db = database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->getPDMODE() == 1) {
    ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(ownerId().openObject(ZaDb::kForRead).get());
    if (owner && owner->blockImpl()->isExtentsReentered()) return eNullExtents;
  }
  return ZaDbEntity::subGetGeomExtents(extents);
}

ZaResult ZaDbPoint::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbPointImpl* r = pointImpl();
  r->m_position.transformBy(m);
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.rotateBy(r->m_ecsRotation, ZaGeVector3d::kZAxis);
  x.transformBy(ZaGeMatrix3d::planeToWorld(r->m_normal));
  r->ZaDb2dEntityImpl::transformBy(m);
  x.transformBy(m);
  x.transformBy(ZaGeMatrix3d::worldToPlane(r->m_normal));
  r->m_ecsRotation = ZaGeVector3d::kXAxis.angleTo(x, ZaGeVector3d::kZAxis);
  xDataTransformBy(m);
  return eOk;
}

std::uint32_t ZaDbPoint::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t flags = ZaDbEntity::subSetAttributes(traits);
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
  if (t && ZaDbPointDetail::onDefpoints(this, db)) t->setLayer(db->layerIdOf(ZaDbFileLiterals::kLayerZero));
  return flags;
}

bool ZaDbPoint::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbPointImpl* r = pointImpl();
  int mode = 0;
  double size = 0.0;
  bool plot = false;
  if (ZaDbPointDetail::displaySettings(wd, mode, size)) {
    plot = wd->regenType() != kZaGiStandardDisplay || wd->context()->isPlotGeneration();
    if (mode != 0 || plot) {
      // Definition points show as dots, and on their own layer when plotted.
      if (ZaDbPointDetail::onDefpoints(this, ZaDbCurveDrawSettings::contextDatabase(wd))) mode = 0;
      else plot = false;
    }
  }
  if (plot) wd->subEntityTraits().setLayer(layerId());
  wd->subEntityTraits().setLineWeight(ZaDb::kLnWt000);
  ZaGePoint3d dot[2] = {r->m_position, r->m_position};
  switch (wd->regenType()) {
    case kZaGiStandardDisplay:
    case kZaGiHideOrShadeCommand:
    case kZaGiRenderCommand:
      if (mode == 0) wd->geometry().polyline(2, dot, &r->m_normal, -1);
      return mode <= 1;
    case kZaGiSaveWorldDrawForProxy:
      if (size > 0) r->drawPoint(wd->geometry(), size, mode);
      else wd->geometry().polyline(2, dot, &r->m_normal, -1);
      return true;
    case kZaGiForExtents: wd->geometry().polyline(2, dot, &r->m_normal, -1); return true;
    default: return true;
  }
}

void ZaDbPoint::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  int mode = 0;
  double size = 0.0;
  if (!ZaDbPointDetail::displaySettings(vd, mode, size)) return;
  if (size == 0.0) size = -5.0;
  if (size < 0.0) {
    ZaGePoint2d lowerLeft, upperRight;
    vd->viewport().getViewportDcCorners(lowerLeft, upperRight);
    ZaGeVector3d h(0, upperRight.y - lowerLeft.y, 0);
    h.transformBy(vd->viewport().getEyeToModelTransform());
    size = std::fabs(size) * h.length() / 100.0 / 2.0;
  }
  vd->subEntityTraits().setLineType(nullptr);
  pointImpl()->drawPoint(vd->geometry(), size, mode);
}

ZaResult ZaDbJoinEntityPE::joinEntity(ZaDbEntity* primary, ZaDbEntity* secondary) const {
  ZaArray<ZaDbEntity*> others;
  others.append(secondary);
  ZaArray<std::int32_t> joined;
  return joinEntityArray(primary, others, joined);
}
