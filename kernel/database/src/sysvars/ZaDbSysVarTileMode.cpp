// Tile mode, the active viewport and the current UCS: TILEMODE switches
// between the model layout and the paper-space layout, the active viewport
// is the one the current space shows through, and the current UCS is set on
// it (the drawing's UCS variables follow when the viewport closes).
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"

namespace zadb_sysvartilemode {

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbObject> opened = id.safeOpenObject(mode);
  ZaSmartPtr<T> object = T::cast(opened.get());
  if (!object) throw ZaError_NotThatKindOfClass(opened->isA(), T::desc());
  return object;
}

/// Runs `set` on the active viewport open for write through its viewport
/// protocol; a viewport that did not keep a UCS of its own does not keep
/// one afterwards either.
template <class Set>
void setActiveUcs(ZaDbDatabase* db, Set set) {
  ZaSmartPtr<ZaDbObject> viewport = db->activeViewportId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(viewport);
  if (!pe) throw ZaError_NotThatKindOfClass(viewport->isA(), ZaDbAbstractViewportData::desc());
  const bool saved = pe->isUcsSavedWithViewport(viewport.get());
  set(*pe, viewport.get());
  if (!saved) pe->setUcsPerViewport(viewport.get(), false);
}

}  // namespace zadb_sysvartilemode

void ZaDbDatabase::setTILEMODE(bool tileMode) {
  using zadb_sysvartilemode::openAs;
  if (tileMode == getTILEMODE()) return;
  const ZaDbObjectId blockId = tileMode ? modelSpaceId() : paperSpaceId();
  const ZaDbObjectId layoutId = openAs<ZaDbBlockTableRecord>(blockId)->getLayoutId();
  setCurrentLayout(layoutId);
}

ZaDbObjectId ZaDbDatabase::activeViewportId() const {
  using zadb_sysvartilemode::openAs;
  if (getTILEMODE()) return openAs<ZaDbViewportTable>(getViewportTableId())->getActiveViewportId();
  const ZaDbObjectId layoutId = const_cast<ZaDbDatabase*>(this)->currentLayoutId();
  return openAs<ZaDbLayout>(layoutId)->activeViewportId();
}

void ZaDbDatabase::setCurrentUCS(ZaDb::OrthographicView view) {
  zadb_sysvartilemode::setActiveUcs(
      this, [view](ZaDbAbstractViewportData& pe, ZaDbObject* vp) { pe.setUcs(vp, view, nullptr); });
}

void ZaDbDatabase::setCurrentUCS(const ZaDbObjectId& ucsId) {
  zadb_sysvartilemode::setActiveUcs(
      this, [&ucsId](ZaDbAbstractViewportData& pe, ZaDbObject* vp) { pe.setUcs(vp, static_cast<ZaDbStub*>(ucsId)); });
}

void ZaDbDatabase::setCurrentUCS(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis) {
  zadb_sysvartilemode::setActiveUcs(
      this, [&](ZaDbAbstractViewportData& pe, ZaDbObject* vp) { pe.setUcs(vp, origin, xAxis, yAxis); });
}
