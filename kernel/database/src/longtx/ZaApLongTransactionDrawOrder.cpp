// The draw order of the blocks of an in-place edit: the destination
// block's own table is parked while the edit lasts, the clones take the
// order of their sources, and check-in writes the edited order back.
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "longtx/ZaLongTransactionSteps.h"
#include "runtime/rx/ZaError.h"

namespace {
// Throws for an id that is not a block, so callers can use the result without a null test.
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(mode).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block;
}

ZaSmartPtr<ZaDbDictionary> extensionDictionaryOf(const ZaDbObjectId& blockId) {
  // A block without an extension dictionary has no table to park or restore, and callers take the
  // null result as nothing to do. The dictionary is opened for write because they rename its
  // entries.
  const ZaDbObjectId dictId = openBlock(blockId, ZaDb::kForRead)->extensionDictionary();
  if (dictId.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
}

ZaDbObjectId ownerOf(const ZaDbObjectId& id) {
  // The owner is read from the stub, without opening the object.
  const ZaDbStub* stub = id;
  return stub ? ZaDbObjectId(stub->owner()) : ZaDbObjectId();
}
}  // namespace

namespace zadb_longtx {
using ZaDbFileLiterals::kXDictSortentsKey;
using ZaDbFileLiterals::LongTransaction::kRefEditKey;

void saveSortEntsTable(const ZaDbObjectId& block) {
  // Renaming the entry frees the usual key, under which the edit can then have a table of its own.
  if (ZaSmartPtr<ZaDbDictionary> dict = extensionDictionaryOf(block)) dict->setName(kXDictSortentsKey, kRefEditKey);
}

void restoreSortEntsTable(const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbDictionary> dict = extensionDictionaryOf(block);
  if (!dict) return;
  // The table of the edit would stay behind without an owner: it goes.
  const ZaDbObjectId editTable = dict->remove(kXDictSortentsKey);
  if (ZaSmartPtr<ZaDbObject> table = editTable.openObject(ZaDb::kForWrite)) table->erase(true);
  // The parked table can take its old key back only after the edit's table has left it.
  dict->setName(kRefEditKey, kXDictSortentsKey);
}

void cloneSortEntsTable(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& destination, ZaDbIdMapping& map) {
  if (ids.isEmpty()) return;
  // The first id stands for the whole list, since check-out accepts only objects with one common
  // owner.
  ZaSmartPtr<ZaDbBlockTableRecord> source =
      ZaDbBlockTableRecord::cast(ownerOf(ids.first()).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbSortentsTable> order = source ? source->sortentsTableForRead() : ZaSmartPtr<ZaDbSortentsTable>();
  if (!order) return;
  ZaArray<ZaDbObjectId> sorted = ids;
  order->getRelativeDrawOrder(sorted);
  // The ids are swapped in place, so the order carries over: sources A and B drawn as B, A with
  // clones A1 and B1 give B1, A1.
  for (ZaDbObjectId& id : sorted) {
    ZaDbIdPair pair(id);
    if (map.compute(pair)) id = pair.value();
  }
  openBlock(destination, ZaDb::kForWrite)->getSortentsTable(true)->setRelativeDrawOrder(sorted);
}

void translateSortEntsTable(ZaArray<ZaDbObjectId>& ids, ZaDbIdMapping& backward, const ZaDbObjectId& origin) {
  if (ids.isEmpty()) return;
  ZaArray<ZaDbObjectId> kept;
  for (const ZaDbObjectId& id : ids) {
    // Objects that do not live in the origin block have no place in its order. With N mapped back
    // to S, K in the block but unmapped and X elsewhere, the list N, K, X becomes S, K. The
    // caller's list is rewritten as well.
    if (ownerOf(id) != origin) continue;
    ZaDbIdPair pair(id);
    kept.append(backward.compute(pair) ? pair.value() : id);
  }
  ids = kept;
  openBlock(origin, ZaDb::kForWrite)->getSortentsTable(true)->setRelativeDrawOrder(ids);
}
}  // namespace zadb_longtx
