// Whether a block is annotative: its own extended data, or for an anonymous
// representation that of the block its tag names.
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaResBuf.h"

namespace zadb_blockanno {
/// The block the representation tag of an anonymous block names; null
/// without a tag whose last item is a handle, or for another object.
ZaSmartPtr<ZaDbBlockTableRecord> taggedBlock(const ZaDbBlockTableRecordImpl* record) {
  ZaDbDatabase* db = record->database();
  ZaSmartPtr<ZaResBuf> rb = record->xData(ZaDbFileLiterals::kRegAppBlockRepBTag, false);
  if (!db || rb.isNull()) return ZaSmartPtr<ZaDbBlockTableRecord>();
  while (!rb->next().isNull()) rb = rb->next();
  if (rb->restype() != 1005) return ZaSmartPtr<ZaDbBlockTableRecord>();
  ZaSmartPtr<ZaDbObject> obj;
  ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle());
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockTableRecord>();
  return ZaDbBlockTableRecord::cast(obj.get());
}
}  // namespace zadb_blockanno

bool ZaDbBlockTableRecordImpl::isAnnotative() const {
  if (testFlag(kAnonymous))
    if (ZaSmartPtr<ZaDbBlockTableRecord> tagged = zadb_blockanno::taggedBlock(this))
      return ZaDbSystemInternals::getImpl(tagged.get())->isAnnotativeByXdata();
  return isAnnotativeByXdata();
}
