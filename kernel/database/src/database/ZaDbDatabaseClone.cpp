// The database's forms of deep clone and wblock clone, and the abandon of a
// copy that began.
#include "database/database/ZaDbDatabase.h"

#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/rx/ZaError.h"

void ZaDbDatabase::deepCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner,
                                    ZaDbIdMapping& mapping, bool deferXlation) {
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  // A mapping with no origin yet is accepted, but one already bound to another database is
  // refused: owner and origin must both be this database.
  if (owner.database() != this || (mapping.origDb() && mapping.origDb() != this)) throw ZaError(eWrongDatabase);
  ZaDbClone::deepCloneObjects(ids, owner, mapping, deferXlation);
}

void ZaDbDatabase::wblockCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner,
                                      ZaDbIdMapping& mapping, ZaDb::DuplicateRecordCloning duplicateRule,
                                      bool deferXlation) {
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  // Only the owner is tied to this database here; unlike deepCloneObjects, the mapping's origin is
  // not compared, so it may be another drawing.
  if (owner.database() != this) throw ZaError(eWrongDatabase);
  ZaDbClone::wblockCloneObjects(ids, owner, mapping, duplicateRule, deferXlation);
}

void ZaDbDatabase::abortDeepClone(ZaDbIdMapping& mapping) {
  // Without an origin no copy has begun, so there is nothing to announce or roll back.
  if (!mapping.origDb()) return;
  // Listeners hear of the abort before the destination's transaction is rolled back.
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_abortDeepClone(mapping);
  if (ZaDbDatabase* dest = mapping.destDb()) dest->abortTransaction();
}

// Gives null whatever the arguments, so callers must be ready for no clone.
ZaSmartPtr<ZaDbObject> ZaDbDatabase::subWblockClone(ZaDbIdMapping&, ZaDbObject*, bool) const {
  return ZaSmartPtr<ZaDbObject>();
}
