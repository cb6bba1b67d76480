// The viewport's orthographic and named UCS: an orthographic view of the
// drawing's base UCS (the paper-space base for the sheet's own viewport,
// the model-space base for the others), or the origin and axes of a UCS
// record, with the view type, base and name kept for the UCS variables.
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vpucs {

/// The viewport's own database when it has one or when none is given.
const ZaDbDatabase* chosenDatabase(const ZaDbViewport* viewport, const ZaDbDatabase* db) {
  return viewport->isDBRO() || !db ? viewport->database() : db;
}

/// The base UCS an orthographic UCS of the viewport is taken from.
ZaDbObjectId spaceBaseUcs(const ZaDbDatabase* db, bool paper) {
  if (!db) return ZaDbObjectId();
  return paper ? db->getPUCSBASE() : db->getUCSBASE();
}

}  // namespace zadb_vpucs

// A failure to find the view's axes (no database, a view outside
// top..right) leaves the UCS as it was.
void ZaDbViewport::setUcs(ZaDb::OrthographicView view, const ZaDbDatabase* db) {
  const ZaDbDatabase* used = zadb_vpucs::chosenDatabase(this, db);
  assertReadEnabled();
  const bool paper = vpImpl()->isOverallVport();
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  if (paper) zadbPUCSBASE(used, view, origin, x, y);
  else zadbUCSBASE(used, view, origin, x, y);
  setUcs(origin, x, y);
  vpImpl()->m_orthoView = view;
  vpImpl()->m_baseUcsId = zadb_vpucs::spaceBaseUcs(used, paper);
}

void ZaDbViewport::setUcs(const ZaDbObjectId& ucsId) {
  ZaSmartPtr<ZaDbObject> object = ucsId.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::cast(object.get());
  if (!ucs) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbUCSTableRecord::desc());
  setUcs(ucs->origin(), ucs->xAxis(), ucs->yAxis());
  vpImpl()->m_namedUcsId = ucsId;
  vpImpl()->m_baseUcsId = ZaDbObjectId();
}

// The base is compared with the one `setUcs` (view, database) stores, so
// that a viewport answers for the UCS it was given.
bool ZaDbViewport::isUcsOrthographic(ZaDb::OrthographicView& view, const ZaDbDatabase* db) const {
  const ZaDbDatabase* used = zadb_vpucs::chosenDatabase(this, db);
  assertReadEnabled();
  const ZaDbViewportImpl* r = vpImpl();
  view = ZaDb::OrthographicView(r->m_orthoView);
  if (view < ZaDb::kTopView || view > ZaDb::kRightView) return false;
  return r->m_baseUcsId == zadb_vpucs::spaceBaseUcs(used, r->isOverallVport());
}
