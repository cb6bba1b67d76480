// The stores of a block's indexes and a block reference's filters in the
// owner's extension dictionary, and the rebuild of all indexes.
#include "database/indexes/ZaDbIndexFilterManager.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_indexmgr {

/// The store of items T of owners O under the sub-dictionary `name`.
template <class O, class T>
struct Container {
  // The key of the sub-dictionary within the owner's extension dictionary; it keeps the indexes
  // and the filters apart.
  const wchar_t* name;

  /// The owner's sub-dictionary opened in `mode`, or null.
  ZaSmartPtr<ZaDbDictionary> subDictionary(const O* owner, ZaDb::OpenMode mode) const {
    // A null owner, a missing extension dictionary and a missing entry all give null, which
    // callers take as an empty store. An entry that exists but is no dictionary throws instead.
    if (!owner) return ZaSmartPtr<ZaDbDictionary>();
    ZaSmartPtr<ZaDbObject> ext;
    const ZaDbObjectId extId = owner->extensionDictionary();
    // The extension dictionary is only looked through, so it is opened for read whatever `mode`
    // asks; the mode applies to the sub-dictionary.
    if (extId.isNull() || extId.openObject(ext, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbDictionary>();
    ZaSmartPtr<ZaDbDictionary> extDict = ZaDbDictionary::cast(ext.get());
    if (!extDict) return extDict;
    ZaSmartPtr<ZaDbObject> sub = extDict->getAt(name, mode);
    if (sub && !ZaDbDictionary::cast(sub.get())) throw ZaError_NotThatKindOfClass(sub->isA(), ZaDbDictionary::desc());
    return ZaDbDictionary::cast(sub.get());
  }

  // The entry must not be null, as its class is named in the error; both callers pass only entries
  // that opened.
  static ZaSmartPtr<T> asItem(const ZaSmartPtr<ZaDbObject>& entry) {
    ZaSmartPtr<T> item = T::cast(entry.get());
    if (!item) throw ZaError_NotThatKindOfClass(entry->isA(), T::desc());
    return item;
  }

  ZaSmartPtr<T> getItem(const O* owner, const ZaRxClass* cls, ZaDb::OpenMode mode) const {
    ZaSmartPtr<ZaDbDictionary> dict = subDictionary(owner, ZaDb::kForRead);
    if (!dict || !cls) return ZaSmartPtr<T>();
    for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
      ZaSmartPtr<ZaDbObject> entry;
      // The class must match exactly: asking for a base class does not find an object of a derived
      // one. Entries that cannot be opened are passed over, and the first match in the iterator's
      // order is returned.
      if (it->objectId().openObject(entry, mode) != eOk || entry->isA() != cls) continue;
      return asItem(entry);
    }
    return ZaSmartPtr<T>();
  }

  ZaSmartPtr<T> getItem(const O* owner, int position, ZaDb::OpenMode mode) const {
    ZaSmartPtr<ZaDbDictionary> dict = subDictionary(owner, ZaDb::kForRead);
    if (!dict || position < 0) return ZaSmartPtr<T>();
    int i = 0;
    for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
      if (i++ != position) continue;
      ZaSmartPtr<ZaDbObject> entry;
      // An entry that fails to open gives null rather than the next one, so positions stay fixed.
      // With three entries and the middle one unreadable, position 1 is null and position 2 still
      // the third, which is why `processBTRIndexObjects` skips nulls and goes on.
      if (it->objectId().openObject(entry, mode) != eOk) return ZaSmartPtr<T>();
      return asItem(entry);
    }
    return ZaSmartPtr<T>();
  }

  int numItems(const O* owner) const {
    ZaSmartPtr<ZaDbDictionary> dict = subDictionary(owner, ZaDb::kForRead);
    return dict ? int(dict->numEntries()) : 0;
  }

  // The owner must be in a database and open for write when it has no extension dictionary yet,
  // since one is then made on it.
  void addItem(O* owner, T* item, const wchar_t* key) const {
    if (owner->extensionDictionary().isNull()) owner->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> ext =
        ZaDbDictionary::cast(owner->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
    if (!ext) throw ZaError(eNotThatKindOfClass);
    ZaSmartPtr<ZaDbDictionary> sub = ZaDbDictionary::cast(ext->getAt(name, ZaDb::kForWrite).get());
    if (!sub) {
      sub = ZaDbDictionary::createObject();
      // Hard elements make the sub-dictionary the owner of its items; `removeItem` counts on this
      // when it erases the whole dictionary.
      sub->setTreatElementsAsHard(true);
      owner->database()->addZaDbObject(sub.get(), ext->objectId());
      ext->setAt(name, sub.get());
    }
    // A null id means the item is not yet in a database. One that has an id is only entered in the
    // dictionary, not added a second time.
    if (item->objectId().isNull()) owner->database()->addZaDbObject(item, sub->objectId());
    sub->setAt(key, item);
  }

  void removeItem(O* owner, const ZaRxClass* cls) const {
    ZaSmartPtr<T> item = getItem(owner, cls, ZaDb::kForWrite);
    if (!item) return;
    ZaSmartPtr<ZaDbDictionary> sub = subDictionary(owner, ZaDb::kForWrite);
    // With the last item the sub-dictionary goes as well, and the extension dictionary is
    // released, so no empty containers stay on the owner.
    if (sub && sub->numEntries() == 1) {
      // The item is let go before its dictionary is erased, and `ext` and `sub` likewise before
      // the owner releases its extension dictionary, so no open pointer is held across those
      // steps.
      item = nullptr;
      ZaSmartPtr<ZaDbDictionary> ext =
          ZaDbDictionary::cast(owner->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
      if (ext) ext->remove(name);
      ext = nullptr;
      // The sub-dictionary owns its entries, so the item goes with it.
      sub->erase();
      sub = nullptr;
      owner->releaseExtensionDictionary();
      return;
    }
    // The entry is removed by id because the search was by class and its key is not known here.
    // Taking it out of the dictionary does not erase the object, so that follows.
    if (sub) sub->remove(item->objectId());
    item->erase();
  }
};

const Container<ZaDbBlockTableRecord, ZaDbIndex> g_indexes{ZaDbFileLiterals::kXDictIndexKey};
const Container<ZaDbBlockReference, ZaDbFilter> g_filters{ZaDbFileLiterals::kXDictFilterKey};

}  // namespace zadb_indexmgr

namespace M = ZaDbIndexFilterManager;
using zadb_indexmgr::g_filters;
using zadb_indexmgr::g_indexes;

void M::addIndex(ZaDbBlockTableRecord* block, ZaDbIndex* index) {
  g_indexes.addItem(block, index, ZaDbFileLiterals::kLayerFilterAnonKey);
}
void M::removeIndex(ZaDbBlockTableRecord* block, const ZaRxClass* cls) { g_indexes.removeItem(block, cls); }
ZaSmartPtr<ZaDbIndex> M::getIndex(const ZaDbBlockTableRecord* block, const ZaRxClass* cls, ZaDb::OpenMode mode) {
  return g_indexes.getItem(block, cls, mode);
}
ZaSmartPtr<ZaDbIndex> M::getIndex(const ZaDbBlockTableRecord* block, int position, ZaDb::OpenMode mode) {
  return g_indexes.getItem(block, position, mode);
}
int M::numIndexes(const ZaDbBlockTableRecord* block) { return g_indexes.numItems(block); }

void M::addFilter(ZaDbBlockReference* reference, ZaDbFilter* filter) {
  // An exact test, so a class derived from the spatial filter is stored under the other key.
  // Lookup is not affected, as it goes by class or position.
  const bool spatial = filter->isA() == ZaDbSpatialFilter::desc();
  g_filters.addItem(reference, filter,
                    spatial ? ZaDbFileLiterals::kSpatialFilterKey : ZaDbFileLiterals::kLayerFilterAnonKey);
}
void M::removeFilter(ZaDbBlockReference* reference, const ZaRxClass* cls) { g_filters.removeItem(reference, cls); }
ZaSmartPtr<ZaDbFilter> M::getFilter(const ZaDbBlockReference* reference, const ZaRxClass* cls,
                                    ZaDb::OpenMode mode) {
  return g_filters.getItem(reference, cls, mode);
}
ZaSmartPtr<ZaDbFilter> M::getFilter(const ZaDbBlockReference* reference, int position, ZaDb::OpenMode mode) {
  return g_filters.getItem(reference, position, mode);
}
int M::numFilters(const ZaDbBlockReference* reference) { return g_filters.numItems(reference); }

// ----- Rebuild -----

void M::processBTRIndexObjects(ZaDbBlockTableRecord* block, int, ZaDbBlockChangeIterator* changes,
                               ZaDbIndexUpdateData* updateData) {
  const ZaDbObjectId blockId = block->objectId();
  // The block id goes into both sets of update data before any index runs, because the partial
  // rebuild works from the one held by `changes` and the full rebuild from `updateData`.
  if (changes) zaDbSetObjectBeingIndexed(changes->updateData(), blockId);
  zaDbSetObjectBeingIndexed(*updateData, blockId);
  const int n = numIndexes(block);
  for (int i = 0; i < n; ++i) {
    ZaSmartPtr<ZaDbIndex> index = getIndex(block, i, ZaDb::kForWrite);
    if (!index) continue;
    if (changes) {
      // Cleared for each index, so that marks left by the index before do not hide changes from
      // this one.
      changes->clearProcessedFlags();
      index->rebuildModified(changes);
    } else {
      index->rebuildFull(updateData);
    }
    // The stamp is the drawing's own update time, so `isUptoDate` is true right after the rebuild
    // and turns false once TDUPDATE moves on.
    index->setLastUpdatedAt(block->database()->getTDUPDATE());
  }
}

namespace zadb_indexmgr {
/// Makes or drops the model space's layer index by bit 1 of INDEXCTL.
void syncLayerIndex(ZaDbDatabase* db, int indexCtl) {
  // Opened for write because adding or removing an index may create or release the extension
  // dictionary.
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  if (!model) throw ZaError(eNotThatKindOfClass);
  // Only the lowest bit counts here: values 1 and 3 keep or make the layer index, 0 and 2 drop it.
  if (!(indexCtl & 1)) {
    M::removeIndex(model.get(), ZaDbLayerIndex::desc());
    return;
  }
  // An existing index is kept with its contents, so repeated calls do not add a second one.
  if (M::getIndex(model.get(), ZaDbLayerIndex::desc(), ZaDb::kForRead)) return;
  if (!ZaDbLayerIndex::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbLayerIndex> index = ZaDbLayerIndex::createObject();
  M::addIndex(model.get(), index.get());
}

int indexCtlOf(ZaDbDatabase* db) {
  ZaSmartPtr<ZaResBuf> rb = db->getSysVar(L"INDEXCTL");
  // An unavailable variable reads as 0, which makes `syncLayerIndex` remove the layer index.
  return rb ? rb->getInt16() : 0;
}
}  // namespace zadb_indexmgr

void M::updateIndexes(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  const int indexCtl = zadb_indexmgr::indexCtlOf(db);
  // Done before the walk, so a layer index made here is rebuilt and dated in the same pass, and a
  // dropped one is not visited.
  zadb_indexmgr::syncLayerIndex(db, indexCtl);
  // One object serves all blocks; `processBTRIndexObjects` sets the block id in it anew each time.
  ZaDbIndexUpdateDataImpl data;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!block) continue;
    // Null is a normal result and selects the full rebuild for that block.
    ZaDbBlockChangeIterator* changes = zaDbGetBlockChangeIterator(block.get(), false);
    processBTRIndexObjects(block.get(), indexCtl, changes, data.publicData());
    // Cleared only after all indexes of the block have seen the changes; any earlier and the later
    // ones would miss them.
    if (changes) zaDbClearChanges(changes);
  }
}
