// Boundary tools: the editing context of a drawing, the block that editing
// goes to and the normal of the current UCS, read from the active layout
// and its active viewport.
#include "entities/hatch/ZaBoundaryTools.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeVector3d.h"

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
