// The line: registration, accessors, transformation, drawing and extents.
#include "entities/curves/ZaDbLine.h"

#include "runtime/gi/GiCommonDraw.h"
#include "common/ZaDbEntRx.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Registers the line entity and gives access to its endpoints, thickness and normal, along with
// its transformation, drawing and extents. All of it works on fields of one implementation object,
// guarded by a read or write check at the start of each public accessor.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbLine, ZaDbCurve, 19)

ZaResult ZaDbLineImpl::transformBy(const ZaGeMatrix3d& m) {
  m_start.transformBy(m);
  m_end.transformBy(m);
  // The endpoints are handled here, and the base implementation does the rest and decides the
  // result.
  return ZaDb2dEntityImpl::transformBy(m);
}

ZaDbLine::ZaDbLine() : ZaDbCurve(new ZaDbLineImpl) {}
// Delegating to the default constructor creates the implementation object before the endpoints are
// stored in it.
ZaDbLine::ZaDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end) : ZaDbLine() {
  lineImpl()->m_start = start;
  lineImpl()->m_end = end;
}

ZaGePoint3d ZaDbLine::startPoint() const {
  assertReadEnabled();
  return lineImpl()->m_start;
}
ZaGePoint3d ZaDbLine::endPoint() const {
  assertReadEnabled();
  return lineImpl()->m_end;
}
double ZaDbLine::thickness() const {
  assertReadEnabled();
  return lineImpl()->m_thickness;
}
ZaGeVector3d ZaDbLine::normal() const {
  assertReadEnabled();
  return lineImpl()->m_normal;
}
void ZaDbLine::setStartPoint(const ZaGePoint3d& p) {
  assertWriteEnabled();
  lineImpl()->m_start = p;
}
void ZaDbLine::setEndPoint(const ZaGePoint3d& p) {
  assertWriteEnabled();
  lineImpl()->m_end = p;
}
void ZaDbLine::setThickness(double t) {
  assertWriteEnabled();
  lineImpl()->m_thickness = t;
}
void ZaDbLine::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  lineImpl()->setNormal(v);
}

ZaResult ZaDbLine::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(lineImpl()->m_start, lineImpl()->m_normal);
  // A line fits many planes, so the one returned is a choice: it passes through the start point
  // with the stored normal, and need not contain the end.
  planarity = ZaDb::kLinear;
  return eOk;
}

ZaGeMatrix3d ZaDbLine::getEcs() const {
  assertReadEnabled();
  return lineImpl()->ecs();
}

ZaResult ZaDbLine::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaResult r = lineImpl()->transformBy(m);
  // Extended data follows only a successful transformation.
  if (r == eOk) xDataTransformBy(m);
  return r;
}

ZaResult ZaDbLine::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbLineImpl* r = lineImpl();
  ZaGeExtents3d box;
  box.addPoint(r->m_start);
  box.addPoint(r->m_end);
  // Thickness extrudes the line along its normal, in either direction. A line along X with normal
  // Z and thickness 2 gets a box reaching z 2.
  if (std::fabs(r->m_thickness) > 1e-10) {
    ZaGeVector3d t = r->m_normal * r->m_thickness;
    box.addPoint(r->m_start + t);
    box.addPoint(r->m_end + t);
  }
  extents = box;
  return eOk;
}

bool ZaDbLine::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbLineImpl* r = lineImpl();
  ZaGePoint3d pts[2] = {r->m_start, r->m_end};
  wd->geometry().polyline(2, pts, &r->m_normal, -1);
  return true;
}
