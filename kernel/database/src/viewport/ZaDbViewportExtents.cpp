// The view and plot extents of viewport entities: measured through a
// temporary graphics view of the graphics system, with the layout's
// extents standing in, and the overall viewport's plot extents taking in
// the layout's other viewports.
#include <cstdint>
#include <iterator>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/viewport/ZaDbGsServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbObjectId.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

void zaDbSetToBoxOrtho(ZaGeBoundBlock3d& block);

namespace zadb_vpextents {

bool isOverall(const ZaDbViewport* vp) { return ZaDbViewportImpl::getImpl(vp)->isOverallVport(); }

const ZaDbViewport* viewportOf(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  if (!vp) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewport::desc());
  return vp.get();  // the caller holds the object
}

// The layout whose extents stand in: the overall viewport's own, else the
// model layout.
ZaDbObjectId fallbackLayout(const ZaDbViewport* vp) {
  if (isOverall(vp)) return ZaDbViewportImpl::layoutId(vp->ownerId());
  ZaDbDatabase* db = vp->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
  if (!model) throw ZaError(eNotThatKindOfClass);
  return model->getLayoutId();
}

// The counted viewports: a visible one also when off, an invisible one
// only when on.
bool counts(const ZaDbViewport& vp) { return vp.visibility() != ZaDb::kInvisible || vp.isOn(); }

void addRectangle(const ZaDbViewport& vp, const ZaGeMatrix3d& toEye, ZaGeBoundBlock3d& extents, bool& valid) {
  const ZaGePoint3d c = vp.centerPoint();
  const ZaGeVector3d x = ZaGeVector3d::kXAxis * (0.5 * vp.width()), y = ZaGeVector3d::kYAxis * (0.5 * vp.height());
  const ZaGePoint3d corners[4] = {c - x - y, c - x + y, c + x - y, c + x + y};
  for (int i = 0; i < 4; ++i) {
    ZaGePoint3d p = corners[i];
    p.transformBy(toEye);
    if (i == 0 && !valid) {
      extents.set(p, p);
      extents.setToBox(false);
      valid = true;
    } else {
      extents.extend(p);
    }
  }
}

}  // namespace zadb_vpextents

namespace zadb_vpextents {

void addPoint(std::vector<double>& out, const ZaGePoint3d& p) { out.insert(out.end(), {p.x, p.y, p.z}); }

// What of a view its measured extents depend on: the eye system, the
// projection, the clipping, the look and the layers it freezes. Empty for
// an object that is no view.
std::vector<double> measuredState(const ZaDbObject* source) {
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(source);
  if (!pe) return {};
  const ZaRxObject* v = source;
  std::vector<double> out;
  const ZaGeMatrix3d toEye = pe->worldToEye(v);
  for (const auto& row : toEye.entry) out.insert(out.end(), std::begin(row), std::end(row));
  addPoint(out, pe->target(v));
  out.insert(out.end(), {pe->fieldWidth(v), pe->fieldHeight(v), pe->isPerspective(v) ? 1.0 : 0.0, pe->lensLength(v),
                         pe->isFrontClipOn(v) ? 1.0 : 0.0, pe->isBackClipOn(v) ? 1.0 : 0.0,
                         pe->isFrontClipAtEyeOn(v) ? 1.0 : 0.0, pe->frontClipDistance(v), pe->backClipDistance(v),
                         double(pe->renderMode(v)), double(reinterpret_cast<std::uintptr_t>(pe->visualStyle(v)))});
  ZaArray<ZaDbStub*> frozen;
  pe->frozenLayers(v, frozen);
  for (ZaDbStub* layer : frozen) out.push_back(double(reinterpret_cast<std::uintptr_t>(layer)));
  return out;
}

// A drawable of the database closed for write draws as it did while the
// database announces no change, seen by a view in the same state.
bool memoizable(const std::vector<double>& view, const ZaDbObject* source, const ZaDbObject* drawable) {
  return !view.empty() && source->isDBRO() && drawable && drawable->isDBRO() && !drawable->isWriteEnabled();
}

bool sameMeasure(const ZaDbDatabaseImpl::ViewExtentsMemo& memo, const ZaDbDatabaseImpl::ViewExtentsMemo& now) {
  return memo.valid && memo.stamp == now.stamp && memo.services == now.services && memo.source == now.source &&
         memo.drawable == now.drawable && memo.view == now.view;
}

}  // namespace zadb_vpextents

bool zadbAbstractViewportDataViewExtents(const ZaRxObject* object, ZaGeBoundBlock3d& extents,
                                         ZaGeMatrix3d& worldToEye, const ZaDbObjectId& drawableId) {
  ZaSmartPtr<ZaDbObject> source = ZaDbObject::cast(object);
  if (!source) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbObject::desc());
  ZaDbDatabase* db = source->database();
  if (!db) throw ZaError(eNoDatabase);
  const ZaDbGsServices* services = zadbGsServices();
  if (!services) return false;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(db, false);
  ZaSmartPtr<ZaDbObject> drawable = drawableId.safeOpenObject();
  // The page set-up and the export ask for the same extents several
  // times, and each measure draws the whole space.
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbDatabaseImpl::ViewExtentsMemo now;
  now.view = zadb_vpextents::measuredState(source.get());
  now.valid = zadb_vpextents::memoizable(now.view, source.get(), drawable.get());
  now.stamp = impl->changeStamp();
  now.services = services;
  now.source = source->objectId();
  now.drawable = drawableId;
  ZaDbDatabaseImpl::ViewExtentsMemo& memo = impl->viewExtentsMemo();
  if (now.valid && zadb_vpextents::sameMeasure(memo, now)) {
    extents = memo.extents;
    worldToEye = memo.worldToEye;
    return memo.found;
  }
  now.found = services->measureViewExtents(source.get(), &context, drawable.get(), extents, worldToEye);
  now.extents = extents;
  now.worldToEye = worldToEye;
  // A measure that changed the drawing (a field evaluated, say) is not kept.
  now.valid = now.valid && impl->changeStamp() == now.stamp;
  memo = std::move(now);
  return memo.found;
}

bool zadbAbstractViewportDataForDbViewportViewExtents(const ZaDbViewport* viewport, ZaGeBoundBlock3d& extents,
                                                      ZaGeMatrix3d& worldToEye) {
  ZaDbDatabase* db = viewport->database();
  if (!db) throw ZaError(eNoDatabase);
  // The overall viewport shows its own layout's block, current or not.
  const ZaDbObjectId space = zadb_vpextents::isOverall(viewport) ? viewport->ownerId() : db->modelSpaceId();
  return zadbAbstractViewportDataViewExtents(viewport, extents, worldToEye, space);
}

void zadbAbstractViewportDataForDbViewportSetLimits(const ZaDbViewport* viewport, ZaGeBoundBlock3d& extents,
                                                   const ZaGeMatrix3d& worldToEye) {
  ZaSmartPtr<ZaDbLayout> layout =
      ZaDbLayout::cast(zadb_vpextents::fallbackLayout(viewport).safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  ZaGeExtents3d geom;
  if (layout->getGeomExtents(geom) != eOk) return;
  extents.set(geom.minPoint(), geom.maxPoint());
  extents.setToBox(false);
  extents.transformBy(worldToEye);
  zaDbSetToBoxOrtho(extents);
}

bool zadbExtendPlotExtentsForOverallViewport(const ZaAbstractViewPE* view, const ZaRxObject* object,
                                             const ZaRxObject* candidate, ZaGeBoundBlock3d& extents, bool& valid,
                                             const ZaGeMatrix3d* worldToEye) {
  ZaSmartPtr<ZaDbViewport> overall = ZaDbViewport::cast(candidate);
  if (!overall || !zadb_vpextents::isOverall(overall.get())) return true;
  ZaSmartPtr<ZaDbObject> opened;
  ZaDbViewportImpl::layoutId(overall->ownerId()).openObject(opened, ZaDb::kForRead);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(opened.get());
  if (!layout) return false;
  const std::vector<ZaDbObjectId> ids = layout->getViewportArray();
  if (ids.size() <= 1) return true;
  extents.setToBox(false);
  const ZaGeMatrix3d toEye = worldToEye ? *worldToEye : view->worldToEye(object);
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> vpObject;
    id.openObject(vpObject, ZaDb::kForRead);
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpObject.get());
    if (!vp || vp.get() == overall.get() || !zadb_vpextents::counts(*vp)) continue;
    zadb_vpextents::addRectangle(*vp, toEye, extents, valid);
  }
  zaDbSetToBoxOrtho(extents);
  return true;
}

bool ZaDbAbstractViewportDataForDbViewport::viewExtents(const ZaRxObject* v, ZaGeBoundBlock3d& extents) const {
  const ZaDbViewport* vp = zadb_vpextents::viewportOf(v);
  ZaGeMatrix3d worldToEye;
  if (!zadbAbstractViewportDataForDbViewportViewExtents(vp, extents, worldToEye))
    zadbAbstractViewportDataForDbViewportSetLimits(vp, extents, worldToEye);
  return true;
}

bool ZaDbAbstractViewportDataForDbViewport::plotExtents(const ZaRxObject* v, ZaGeBoundBlock3d& extents, bool filled,
                                                        bool filledValid, const ZaGeMatrix3d* worldToEye) const {
  if (filled) {
    zadbExtendPlotExtentsForOverallViewport(this, v, v, extents, filledValid, worldToEye);
    return filledValid;
  }
  const ZaDbViewport* vp = zadb_vpextents::viewportOf(v);
  ZaGeMatrix3d measured;
  bool valid = zadbAbstractViewportDataForDbViewportViewExtents(vp, extents, measured);
  zadbExtendPlotExtentsForOverallViewport(this, v, v, extents, valid, nullptr);
  if (!valid) zadbAbstractViewportDataForDbViewportSetLimits(vp, extents, measured);
  return true;
}
