// Trace and solid: registration, corners, transformation, drawing.
#include "entities/curves/ZaDbTrace.h"

#include "runtime/gi/GiPathNode.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiPathNode.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "runtime/gi/GiShellData.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntRx.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Holds and draws the four-cornered trace and solid, which share one base class and differ here in
// the record their constructors pass to it. Corners are kept in world coordinates, and ocsPoint
// and toWcsPoints convert them for filing. Drawing has two stages: subWorldDraw answers extents
// requests itself and returns false for other regenerations, leaving them to subViewportDraw,
// because the fill depends on the view direction. There the fill mode, the owning block and the
// normal decide whether the shell is filled.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbTrace, ZaDbEntity, 32)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbSolid, ZaDbEntity, 31)

ZaDbTrace::ZaDbTrace() : ZaDbTraceBase(new ZaDbTraceImpl) {}
ZaDbSolid::ZaDbSolid() : ZaDbTraceBase(new ZaDbSolidImpl) {}

// ----- Record -----
ZaResult ZaDbTraceImpl::transformBy(const ZaGeMatrix3d& m) {
  ZaDb2dEntityImpl::transformBy(m);
  // Corners are world points, so the matrix applies to them directly, with no trip through entity
  // coordinates.
  for (ZaGePoint3d& p : m_corners) p.transformBy(m);
  return eOk;
}

ZaGePoint3d ZaDbTraceImpl::ocsPoint(std::uint16_t index) const {
  if (index > 3) throw ZaError_InvalidIndex();
  return toOcs(m_corners[index]);
}

// Meant for readers that have just put entity coordinates into the corners. Call it once, after
// the normal is set; a second call would convert world points again.
void ZaDbTraceImpl::toWcsPoints() {
  for (ZaGePoint3d& p : m_corners) p = toWcs(p);
}

std::vector<ZaGePoint3d> ZaDbTraceImpl::outline() const {
  const ZaGePoint3d* c = m_corners;
  if (c[3].isEqualTo(c[0])) return {c[0], c[1], c[2]};
  // The last two corners are stored crosswise, so they swap to make a ring. Corners (0,0), (1,0),
  // (0,1), (1,1) give (0,0), (1,0), (1,1), (0,1); in stored order the outline would cross itself.
  return {c[0], c[1], c[3], c[2]};
}

// In a dimension block the fill shows from every direction; elsewhere the view must look along the
// normal. Fill mode off overrides both.
bool zaDbTraceFilled(bool fillMode, bool inDimensionBlock, const ZaGeVector3d& normal, const ZaGeVector3d& viewDir) {
  if (!fillMode) return false;
  return inDimensionBlock || normal.isParallelTo(viewDir, ZaGeTol(1e-8));
}

// ----- Accessors -----
ZaGePoint3d ZaDbTraceBase::getPointAt(int index) const {
  assertReadEnabled();
  // The cast turns a negative index into a large number, so one test covers both ends.
  if (unsigned(index) > 3) throw ZaError_InvalidIndex();
  return traceImpl()->m_corners[index];
}
void ZaDbTraceBase::setPointAt(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  if (unsigned(index) > 3) throw ZaError_InvalidIndex();
  traceImpl()->m_corners[index] = point;
}
double ZaDbTraceBase::thickness() const {
  assertReadEnabled();
  return traceImpl()->m_thickness;
}
void ZaDbTraceBase::setThickness(double t) {
  assertWriteEnabled();
  traceImpl()->m_thickness = t;
}
ZaGeVector3d ZaDbTraceBase::normal() const {
  assertReadEnabled();
  return traceImpl()->m_normal;
}
void ZaDbTraceBase::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  traceImpl()->setNormal(v);
}
ZaResult ZaDbTraceBase::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(traceImpl()->m_corners[0], traceImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
ZaGeMatrix3d ZaDbTraceBase::getEcs() const {
  assertReadEnabled();
  return traceImpl()->ecs();
}
ZaResult ZaDbTraceBase::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaResult r = traceImpl()->transformBy(m);
  // The extended data moves only after the corners did, so the two stay in step.
  if (r == eOk) xDataTransformBy(m);
  return r;
}

// ----- Drawing -----
bool ZaDbTraceBase::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  if (wd->regenType() != kZaGiForExtents) return false;
  const ZaDbTraceImpl* r = traceImpl();
  ZaGeExtents3d box;
  // The offset to the far face: with normal (0,0,1) and thickness 5, corners at z = 0 give a box
  // from z = 0 to 5. A negative thickness extends it the other way.
  ZaGeVector3d h = r->m_normal * r->m_thickness;
  for (const ZaGePoint3d& p : r->m_corners) {
    box.addPoint(p);
    if (std::fabs(r->m_thickness) > 1e-10) box.addPoint(p + h);
  }
  ZaGePoint3d ext[2] = {box.minPoint(), box.maxPoint()};
  wd->geometry().setExtents(ext);
  return true;
}

namespace {
bool zaDbTraceIsDimBlock(const ZaDbBlockTableRecord* block) {
  // The prefix must stand at the very start of the name; a match further in does not count.
  return block && block->getName().find(ZaDbFileLiterals::kDimBlockPrefix) == 0;
}
}  // namespace

// The owning block from the draw path: a transient block drawn around the
// entity, else the owner; an entity drawn at the root of a path has none.
bool ZaDbTraceBase::inDimensionBlock(const ZaGiCommonDraw* draw) const {
  const ZaGiPathNode* path = draw ? draw->currentGiPath() : nullptr;
  const ZaGiPathNode* parent = path ? path->parent() : nullptr;
  if (path && !parent) return false;
  // A transient parent decides alone, even when it is no block; the entity's owner is then not
  // looked at.
  if (parent && parent->transientDrawable()) {
    return zaDbTraceIsDimBlock(dynamic_cast<const ZaDbBlockTableRecord*>(parent->transientDrawable()));
  }
  ZaSmartPtr<ZaDbObject> owner;
  if (ownerId().isNull() || ownerId().openObject(owner, ZaDb::kForRead, false) != eOk) return false;
  return zaDbTraceIsDimBlock(ZaDbBlockTableRecord::cast(owner.get()).get());
}

void ZaDbTraceBase::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  const ZaDbTraceImpl* r = traceImpl();
  ZaDbDatabase* db = ZaDbCurveDrawSettings::database(this, vd);
  if (db) vd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  const bool fillMode = ZaDbCurveDrawSettings::fillMode(this, vd);
  // The owner may have to be opened for this test, so it is skipped when fill mode is off and the
  // answer cannot matter.
  const bool inDim = fillMode && inDimensionBlock(vd);
  const bool filled = zaDbTraceFilled(fillMode, inDim, r->m_normal, vd->viewport().viewDir());
  ZaGiSubEntityTraits& traits = vd->subEntityTraits();
  traits.setFillType(filled ? kZaGiFillAlways : kZaGiFillNever);
  const std::uint32_t kept = traits.drawFlags();
  if (filled) traits.setDrawFlags(kept | (inDim ? 0x100010u : 0x10u));
  ZaDbTraceShells s = r->shells();
  ZaGiEdgeData edges;
  // The edge data is given pointers into `s`, which must therefore outlive both shell calls.
  edges.setVisibility(s.visibility.data());
  edges.setSelectionMarkers(s.markers.data());
  const bool thick = std::fabs(r->m_thickness) > 1e-10;
  // A thick filled trace takes two passes: the first baseEntries of the face list with fill, then
  // the whole shell without, so the sides are not filled.
  if (thick && filled) {
    vd->geometry().shell(std::int32_t(s.vertices.size()), s.vertices.data(), std::int32_t(s.baseEntries),
                         s.faces.data(), &edges, nullptr, nullptr);
    traits.setFillType(kZaGiFillNever);
  }
  vd->geometry().shell(std::int32_t(s.vertices.size()), s.vertices.data(), std::int32_t(s.faces.size()),
                       s.faces.data(), &edges, nullptr, nullptr);
  if (filled) traits.setDrawFlags(kept);
}
