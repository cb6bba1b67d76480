// The copies of whole symbol tables and standard dictionaries between two
// databases, the rewrite of block references after a replacing copy, and
// the clone of one object pinned to a chosen owner.
#include "database/object/ZaDbClone.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbStubExt.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_clonerecords {

ZaDbStubExt* stubOf(const ZaDbObjectId& id) { return static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(id)); }

bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

ZaSmartPtr<ZaDbObject> openOrNull(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(mode);
}

/// The pair of `key` when it names a clone of this copy.
bool clonedPair(ZaDbIdMapping& mapping, const ZaDbObjectId& key, ZaDbIdPair& pair) {
  pair = ZaDbIdPair(key);
  return mapping.compute(pair) && pair.isCloned() && !pair.value().isNull();
}

/// A clone that reached its owner early keeps that owner through
/// translation: the stub says so before the clone is appended.
void pinOwner(ZaDbIdMapping& mapping, const ZaDbObjectId& key, const ZaDbObjectId& owner) {
  ZaDbIdPair pair;
  if (clonedPair(mapping, key, pair)) stubOf(pair.value())->setOwnerId(owner);
}

using TableGetter = ZaDbObjectId (ZaDbDatabase::*)() const;
using DictGetter = ZaDbObjectId (ZaDbDatabase::*)(bool);

}  // namespace zadb_clonerecords

void ZaDbClone::wblockCloneObject(const ZaDbObject* object, ZaDbIdMapping& mapping, const ZaDbObjectId& ownerId,
                                  std::vector<ZaDbObjectId>* blob, bool primary) {
  if (!object) return;
  ZaSmartPtr<ZaDbObject> owner = zadb_clonerecords::openOrNull(ownerId);
  wblockCloneObject(object, mapping, owner.get(), ownerId, blob, primary);
}

void ZaDbClone::wblockCloneObject(const ZaDbObject* object, ZaDbIdMapping& mapping, ZaDbObject* owner,
                                  const ZaDbObjectId& ownerId, std::vector<ZaDbObjectId>* blob, bool primary) {
  if (!object) return;
  object->wblockClone(mapping, owner, primary);
  ZaDbIdPair pair;
  if (!zadb_clonerecords::clonedPair(mapping, object->objectId(), pair)) return;
  zadb_clonerecords::stubOf(pair.value())->setOwnerId(ownerId);
  if (ownerId.isNull()) {
    // Translation must leave an ownerless clone alone: its caller appends it.
    pair.setOwnerXlated(true);
    mapping.assign(pair);
  }
  if (blob) blob->push_back(pair.value());
}

void ZaDbClone::wblockCloneTableRecords(const ZaDbObjectId& sourceTable, const ZaDbObjectId& destinationTable,
                                        ZaDbIdMapping& mapping) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(zadb_clonerecords::openOrNull(sourceTable).get());
  ZaSmartPtr<ZaDbObject> dest = zadb_clonerecords::openOrNull(destinationTable);
  if (!table || !dest) return;
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord();
    if (!record) continue;
    record->wblockClone(mapping, dest.get(), true);
    zadb_clonerecords::pinOwner(mapping, record->objectId(), destinationTable);
  }
}

void ZaDbClone::wblockCloneTableRecords(ZaDbIdMapping& mapping) {
  using namespace zadb_clonerecords;
  ZaDbDatabase* from = mapping.origDb();
  ZaDbDatabase* dest = mapping.destDb();
  if (!from || !dest) throw ZaError(eNoDatabase);
  for (TableGetter getter : {&ZaDbDatabase::getLayerTableId, &ZaDbDatabase::getLinetypeTableId,
                             &ZaDbDatabase::getDimStyleTableId, &ZaDbDatabase::getRegAppTableId,
                             &ZaDbDatabase::getTextStyleTableId})
    wblockCloneTableRecords((from->*getter)(), (dest->*getter)(), mapping);
  const bool insert =
      mapping.deepCloneContext() == ZaDb::kCloneInsert || mapping.deepCloneContext() == ZaDb::kCloneInsertCopy;
  for (DictGetter getter : {&ZaDbDatabase::getPlotStyleNameDictionaryId, &ZaDbDatabase::getPlotSettingsDictionaryId,
                            &ZaDbDatabase::getMLStyleDictionaryId, &ZaDbDatabase::getColorDictionaryId,
                            &ZaDbDatabase::getMaterialDictionaryId, &ZaDbDatabase::getTableStyleDictionaryId,
                            &ZaDbDatabase::getMLeaderStyleDictionaryId, &ZaDbDatabase::getScaleListDictionaryId,
                            &ZaDbDatabase::getVisualStyleDictionaryId}) {
    // An insert keeps the destination's scales: scales are drawing-wide.
    if (insert && getter == &ZaDbDatabase::getScaleListDictionaryId) continue;
    wblockCloneDictionaryItems(mapping, getter);
  }
}

namespace zadb_clonerecords {

/// The destination's dictionary of `getter`, made when missing; a made one
/// is paired with the source's.
ZaDbObjectId destinationDictionary(ZaDbIdMapping& mapping, DictGetter getter, const ZaDbObjectId& source) {
  ZaDbDatabase* dest = mapping.destDb();
  ZaDbObjectId id = (dest->*getter)(false);
  if (isLive(id)) return id;
  id = (dest->*getter)(true);
  mapping.assign(ZaDbIdPair(source, id, true, true, false));
  return id;
}

/// A cloned entry listens to its new dictionary instead of the source's.
void moveToDictionary(ZaDbIdMapping& mapping, const ZaDbObjectId& entry, const ZaDbObjectId& from,
                      const ZaDbObjectId& to) {
  ZaDbIdPair pair;
  if (!clonedPair(mapping, entry, pair)) return;
  if (ZaSmartPtr<ZaDbObject> clone = openOrNull(pair.value(), ZaDb::kForWrite)) {
    clone->removePersistentReactor(from);
    clone->addPersistentReactor(to);
  }
  stubOf(pair.value())->setOwnerId(to);
}

}  // namespace zadb_clonerecords

void ZaDbClone::wblockCloneDictionaryItems(ZaDbIdMapping& mapping, ZaDbObjectId (ZaDbDatabase::*getter)(bool)) {
  using namespace zadb_clonerecords;
  ZaDbDatabase* from = mapping.origDb();
  if (!from || !mapping.destDb()) throw ZaError(eNoDatabase);
  const ZaDbObjectId sourceId = (from->*getter)(false);
  if (!isLive(sourceId)) return;
  const ZaDbObjectId destId = destinationDictionary(mapping, getter, sourceId);
  ZaSmartPtr<ZaDbDictionary> source = ZaDbDictionary::cast(openOrNull(sourceId).get());
  ZaSmartPtr<ZaDbObject> dest = openOrNull(destId);
  if (!source || !dest) return;
  for (auto it = source->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry = openOrNull(it->objectId());
    if (!entry) continue;
    entry->wblockClone(mapping, dest.get(), true);
    moveToDictionary(mapping, entry->objectId(), sourceId, destId);
  }
}

void ZaDbClone::translateBlockReferences(ZaDbIdMapping& mapping) {
  if (mapping.duplicateRecordCloning() != ZaDb::kDrcReplace) return;
  // Collected first: translating may add pairs to the mapping.
  std::vector<ZaDbObjectId> values;
  std::unique_ptr<ZaDbIdMappingIter> it = mapping.newIterator();
  for (it->start(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    if (!pair.value().isNull()) values.push_back(pair.value());
  }
  for (const ZaDbObjectId& id : values) {
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(zadb_clonerecords::openOrNull(id).get());
    if (!block || block->isLayout()) continue;
    block->upgradeOpen();
    ZaDbBlockTableRecordImpl::translateReferences(block.get(), mapping);
  }
}
