// Boundary tools: the editing context of a drawing, the block that editing
// goes to and the normal of the current UCS, read from the active layout
// and its active viewport.
#include "ZaBoundaryTools.h"

#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbLayout.h"
#include "ZaDbSymbolTables.h"
#include "ZaDbViewport.h"
#include "ZaDbViewportViewPE.h"
#include "ZaGeContext.h"
#include "ZaGeVector3d.h"

namespace ZaBoundaryToolsViewDetail {
/// The id of the drawing's active viewport: the viewport table's current
/// record in model space, the active layout's viewport in paper space.
ZaDbObjectId activeViewportId(ZaDbDatabase* db) {
  if (db->getTILEMODE()) {
    ZaSmartPtr<ZaDbObject> table = db->getViewportTableId().safeOpenObject();
    ZaSmartPtr<ZaDbViewportTable> viewports = ZaDbViewportTable::cast(table.get());
    if (!viewports) throw ZaError_NotThatKindOfClass(table->isA(), ZaDbViewportTable::desc());
    return viewports->getActiveViewportId();
  }
  ZaSmartPtr<ZaDbObject> block = db->paperSpaceId().safeOpenObject();
  ZaSmartPtr<ZaDbBlockTableRecord> paper = ZaDbBlockTableRecord::cast(block.get());
  if (!paper) throw ZaError_NotThatKindOfClass(block->isA(), ZaDbBlockTableRecord::desc());
  ZaSmartPtr<ZaDbObject> object = paper->getLayoutId().safeOpenObject();
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
  if (!layout) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbLayout::desc());
  return layout->activeViewportId();
}
}  // namespace ZaBoundaryToolsViewDetail

ZaDbObjectId ZaBoundaryTools::activeBlockTableRecord(ZaDbDatabase* db) {
  const ZaDbObjectId block = db->getActiveLayoutBTRId();
  if (block != db->paperSpaceId()) return block;
  ZaSmartPtr<ZaDbObject> object = ZaBoundaryToolsViewDetail::activeViewportId(db).safeOpenObject();
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
  if (!viewport) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbViewport::desc());
  // A floating viewport active: editing goes to model space.
  return viewport->number() > 1 ? db->modelSpaceId() : block;
}

ZaGeVector3d ZaBoundaryTools::ucsNormal(ZaDbDatabase* db) {
  if (activeBlockTableRecord(db) != db->modelSpaceId()) return ZaGeVector3d::kZAxis;
  ZaSmartPtr<ZaDbObject> viewport;
  if (ZaBoundaryToolsViewDetail::activeViewportId(db).openObject(viewport, ZaDb::kForRead) != eOk || !viewport)
    return ZaGeVector3d::kZAxis;
  ZaSmartPtr<ZaDbAbstractViewportData> view =
      ZaDbAbstractViewportData::cast(viewport->queryX(ZaDbAbstractViewportData::desc()));
  if (!view) throw ZaError_NotThatKindOfClass(viewport->isA(), ZaDbAbstractViewportData::desc());
  ZaGePoint3d origin;
  ZaGeVector3d xAxis, yAxis;
  view->getUcs(viewport.get(), origin, xAxis, yAxis);
  return xAxis.crossProduct(yAxis).normal(ZaGeContext::gTol);
}
