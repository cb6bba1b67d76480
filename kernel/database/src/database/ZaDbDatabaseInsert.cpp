// The database's inserts of another drawing: its model space or one of its
// blocks becomes a new block of this drawing.
#include "database/object/ZaDbClone.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"

ZaDbObjectId ZaDbDatabase::insert(const ZaString& blockName, ZaDbDatabase* sourceDb, bool) {
  if (!sourceDb) throw ZaError(eNoDatabase);
  return ZaDbClone::insertBlock(this, blockName, sourceDb->modelSpaceId());
}

ZaDbObjectId ZaDbDatabase::insert(const ZaString& sourceBlockName, const ZaString& destinationBlockName,
                                  ZaDbDatabase* sourceDb, bool) {
  if (!sourceDb) throw ZaError(eNoDatabase);
  const ZaDbObjectId source = sourceDb->blockIdOf(sourceBlockName);
  if (source.isNull()) throw ZaError(eInvalidBlockName);
  return ZaDbClone::insertBlock(this, destinationBlockName, source);
}
