// The database's inserts of another drawing: its model space or one of its
// blocks becomes a block of this drawing, or its model space joins this
// drawing's current space under a transform.
#include "database/database/ZaDbDatabase.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/longtx/ZaApLongTransactionManagerImpl.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbInsertEvent.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_dbinsert {

/// The named insert between the transaction and the insert notices; the
/// notice guard is left (abortInsert) before the transaction is aborted.
ZaDbObjectId namedInsert(ZaDbDatabase* db, const ZaString& blockName, ZaDbDatabase* sourceDb,
                         const ZaDbObjectId& sourceBlock, bool preserve) {
  ZaDbTransactionWrapper transaction(db);
  ZaDbInsertEvent event(db, blockName, sourceDb);
  const ZaDbObjectId id = ZaDbClone::insert(db, blockName, sourceBlock, preserve);
  transaction.end();
  event.finalize();
  return id;
}

/// Paper space itself is current: TILEMODE off and viewport 1 active.
bool paperSpaceCurrent(ZaDbDatabase* db) {
  if (db->getTILEMODE()) return false;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(db->currentLayoutId().openObject(ZaDb::kForRead).get());
  if (!layout || layout->activeViewportId().isNull()) return false;
  ZaSmartPtr<ZaDbViewport> viewport =
      ZaDbViewport::cast(layout->activeViewportId().openObject(ZaDb::kForRead).get());
  return viewport && viewport->number() == 1;
}

}  // namespace zadb_dbinsert

ZaDbObjectId ZaDbDatabase::insert(const ZaString& blockName, ZaDbDatabase* sourceDb, bool preserveSourceDatabase) {
  if (!sourceDb) throw ZaError(eNoDatabase);
  return zadb_dbinsert::namedInsert(this, blockName, sourceDb, sourceDb->modelSpaceId(), preserveSourceDatabase);
}

ZaDbObjectId ZaDbDatabase::insert(const ZaString& sourceBlockName, const ZaString& destinationBlockName,
                                  ZaDbDatabase* sourceDb, bool preserveSourceDatabase) {
  if (!sourceDb) throw ZaError(eNoDatabase);
  const ZaDbObjectId source = sourceDb->blockIdOf(sourceBlockName);
  if (source.isNull()) throw ZaError(eInvalidBlockName);
  return zadb_dbinsert::namedInsert(this, destinationBlockName, sourceDb, source, preserveSourceDatabase);
}

void ZaDbDatabase::insert(const ZaGeMatrix3d& transform, ZaDbDatabase* sourceDb, bool preserveSourceDatabase) {
  if (!sourceDb) throw ZaError(eNoDatabase);
  ZaDbTransactionWrapper transaction(this);
  ZaDbInsertEvent event(this, transform, sourceDb);
  const ZaDbObjectId targetId = zadb_dbinsert::paperSpaceCurrent(this) ? paperSpaceId() : modelSpaceId();
  ZaSmartPtr<ZaDbBlockTableRecord> target =
      ZaDbBlockTableRecord::cast(targetId.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbBlockTableRecord> source =
      ZaDbBlockTableRecord::cast(sourceDb->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  if (!target || !source) throw ZaError(eNotThatKindOfClass);
  // A transform whose axes are not perpendicular would shear the entities:
  // the insert then places them unchanged.
  const ZaGeMatrix3d& used = transform.isScaledOrtho() ? transform : ZaGeMatrix3d::kIdentity;
  ZaDbClone::insert(target.get(), source.get(), preserveSourceDatabase, used, false);
  transaction.end();
  event.finalize();
}
