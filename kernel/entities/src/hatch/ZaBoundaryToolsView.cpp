// Boundary tools: the editing context of a drawing, the block that editing
// goes to and the normal of the current UCS, read from the active layout
// and its active viewport; the entities its active view shows.
#include "entities/hatch/ZaBoundaryTools.h"

#include <memory>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaResBuf.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaBoundaryToolsViewDetail {
/// A view and the viewport object it was made of.
struct ActiveView {
  ZaDbObjectId viewport;
  std::unique_ptr<MemoryGsView> view;
};

/// The view of the layout's active viewport (record or entity); none when
/// the layout or the viewport does not open or keeps no view.
ActiveView layoutView(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object;
  if (db->getActiveLayoutBTRId().openObject(object, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbBlockTableRecord::desc());
  if (block->getLayoutId().openObject(object, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
  if (!layout) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbLayout::desc());
  const ZaDbObjectId id = layout->activeViewportId();
  if (id.openObject(object, ZaDb::kForRead) != eOk || !ZaAbstractViewPE::cast(object.get())) return {};
  return {id, MemoryGsView::createView(db, object.get())};
}

/// The view of the active viewport, else of the active layout's.
ActiveView activeView(ZaDbDatabase* db) {
  const ZaDbObjectId id = db->activeViewportId();
  if (id.isNull()) return layoutView(db);
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  return {id, MemoryGsView::createView(db, object.get())};
}

/// "PICKBOX" of the drawing, 3 when it has none.
int pickBox(ZaDbDatabase* db) {
  try {
    ZaSmartPtr<ZaResBuf> rb = db->getSysVar(L"PICKBOX");
    return rb ? int(rb->getInt16()) : 3;
  } catch (const ZaError&) {
    return 3;
  }
}

/// A device point of the view as a world point on the view's target plane
/// (eye z 0): the device matrix is the eye matrix followed by the screen
/// mapping, so undoing it and dropping z leaves the eye point.
ZaGePoint3d toEyeToWorld(const ZaDbSelectionView& view, double x, double y) {
  const ZaGeMatrix3d toEye = view.viewingMatrix();
  ZaGePoint3d eye = toEye * (view.worldToDeviceMatrix().inverse() * ZaGePoint3d(x, y, 0.0));
  eye.z = 0.0;
  return toEye.inverse() * eye;
}
}  // namespace ZaBoundaryToolsViewDetail

using namespace ZaBoundaryToolsViewDetail;

ZaResult ZaBoundaryTools::getEntitiesInViewWindow(ZaDbDatabase* db, ZaSmartPtr<ZaDbSelectionSet>& set,
                                                  const ZaDbSelectionFilter* filter) {
  if (!db) return eInvalidInput;
  const ActiveView active = activeView(db);
  if (!active.view) return eInvalidView;
  const double inset = pickBox(db) + 1.0;
  const ZaGePoint3d corners[2] = {
      toEyeToWorld(*active.view, inset, inset),
      toEyeToWorld(*active.view, MemoryGsView::kDeviceWidth - inset, MemoryGsView::kDeviceHeight - inset)};
  // Selection only asks the filter to judge; it never changes it.
  set = ZaDbSelectionSet::select(active.viewport, 2, corners, ZaDbVisualSelection::kCrossing, 0,
                                 const_cast<ZaDbSelectionFilter*>(filter));
  return eOk;
}

ZaArray<ZaSmartPtr<ZaDbEntity>> ZaBoundaryTools::getEntityArr(const ZaDbSelectionSet* set) {
  ZaArray<ZaSmartPtr<ZaDbEntity>> entities;
  if (!set) return entities;
  const ZaArray<ZaDbObjectId> ids = set->objectIdArray();
  entities.setPhysicalLength(ids.length());
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object.get());
    if (!entity) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbEntity::desc());
    entities.append(entity);
  }
  return entities;
}

ZaDbObjectId ZaBoundaryTools::activeBlockTableRecord(ZaDbDatabase* db) {
  const ZaDbObjectId block = db->getActiveLayoutBTRId();
  if (block != db->paperSpaceId()) return block;
  ZaSmartPtr<ZaDbObject> object = db->activeViewportId().safeOpenObject();
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
  if (!viewport) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbViewport::desc());
  // A floating viewport active: editing goes to model space.
  return viewport->number() > 1 ? db->modelSpaceId() : block;
}

ZaGeVector3d ZaBoundaryTools::ucsNormal(ZaDbDatabase* db) {
  if (activeBlockTableRecord(db) != db->modelSpaceId()) return ZaGeVector3d::kZAxis;
  ZaSmartPtr<ZaDbObject> viewport;
  if (db->activeViewportId().openObject(viewport, ZaDb::kForRead) != eOk || !viewport)
    return ZaGeVector3d::kZAxis;
  ZaSmartPtr<ZaDbAbstractViewportData> view =
      ZaDbAbstractViewportData::cast(viewport);
  if (!view) throw ZaError_NotThatKindOfClass(viewport->isA(), ZaDbAbstractViewportData::desc());
  ZaGePoint3d origin;
  ZaGeVector3d xAxis, yAxis;
  view->getUcs(viewport.get(), origin, xAxis, yAxis);
  return xAxis.crossProduct(yAxis).normal(ZaGeContext::gTol);
}
