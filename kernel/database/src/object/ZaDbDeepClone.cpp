// The clone drivers: start of a copy, cloning of each object asked for, and
// the translation phase (owners, ids, discarded clones).
#include "database/object/ZaDbClone.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/OwnerIdUpdateFiler.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaRxEvent.h"

namespace zadb_deepclone {

ZaDbIdMappingImpl& startable(ZaDbIdMapping& mapping) {
  auto* impl = dynamic_cast<ZaDbIdMappingImpl*>(&mapping);
  if (!impl) throw ZaError(eInvalidInput);
  return *impl;
}

template <bool Wblock>
void cloneEach(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& ownerId, ZaDbIdMapping& mapping) {
  const ZaDbClone::Clone<Wblock ? ZaDbClone::Wblock : ZaDbClone::Deep> clone(ownerId, mapping);
  for (const ZaDbObjectId& id : ids) clone(id);
}

ZaSmartPtr<ZaRxEventImpl> eventSource() {
  ZaSmartPtr<ZaRxEvent> source = zarxEvent();
  if (source && !ZaRxEventImpl::cast(source.get())) throw ZaError(eNotThatKindOfClass);
  return ZaRxEventImpl::cast(source.get());
}

/// A copy starts: the event reactors hear it.
void begin(ZaDbDatabase* dest, ZaDbIdMapping& mapping) {
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_beginDeepClone(dest, mapping);
}

/// The translation phase between its notices.
void translate(ZaDbDatabase* dest, ZaDbIdMapping& mapping, bool blockReferences = false) {
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_beginDeepCloneXlation(mapping);
  ZaDbClone::xlateObjects(mapping);
  if (blockReferences) ZaDbClone::translateBlockReferences(mapping);
  dest->endTransaction();
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_endDeepClone(mapping);
}

/// Runs `body`; on any error the reactors hear the abort, the destination's
/// transaction is aborted and the error passes on.
template <class Body>
void guarded(ZaDbDatabase* dest, ZaDbIdMapping& mapping, Body body) {
  try {
    body();
  } catch (...) {
    if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_abortDeepClone(mapping);
    dest->abortTransaction();
    throw;
  }
}

/// Owners of a wblock clone: model-space objects and objects whose owner has
/// no destination land in the given owner.
void mapOwners(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
               ZaDbDatabase* source) {
  ZaDbObjectId modelSpace = source->modelSpaceId();
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    if (object.isNull() || object->ownerId().isNull()) continue;
    ZaDbIdPair pair(object->ownerId());
    if (object->ownerId() == modelSpace || !mapping.compute(pair))
      mapping.assign(ZaDbIdPair(object->ownerId(), owner, false, true, false));
  }
}

/// The owner of a clone, translated; null when the clone has no home.
bool translatedOwner(ZaDbIdMapping& mapping, const ZaDbObjectId& sourceOwner, ZaDbObjectId& owner) {
  owner = sourceOwner;
  if (sourceOwner.database() == mapping.destDb()) return true;
  ZaDbIdPair pair(sourceOwner);
  if (sourceOwner.isNull() || !mapping.compute(pair) || pair.value().isNull()) return false;
  if (pair.value().database() != mapping.destDb()) throw ZaError(eInvalidOwnerObject);
  owner = pair.value();
  return true;
}

/// Appends one clone; false when the clone is to be discarded.
bool appendClone(ZaDbIdMapping& mapping, ZaDbIdPair& pair) {
  ZaSmartPtr<ZaDbObject> clone = pair.value().safeOpenObject(ZaDb::kForWrite);
  ZaDbObjectId owner;
  if (!translatedOwner(mapping, clone->ownerId(), owner)) {
    pair.set(pair.key(), ZaDbObjectId(), false, true);
    mapping.assign(pair);
    return false;
  }
  ZaSmartPtr<ZaDbObject> newOwner = owner.safeOpenObject(ZaDb::kForWrite);
  const ZaDbObjectId cloneId = clone->objectId();
  clone->appendToOwner(pair, newOwner.get(), mapping);
  bool kept = pair.value() == clone->objectId();
  if (!kept) {
    ZaSmartPtr<ZaDbObject> other =
        pair.value().isNull() ? ZaSmartPtr<ZaDbObject>() : pair.value().openObject(ZaDb::kForRead);
    if (other.isNull() || !ZaDbSystemInternals::getImpl(other.get())->hasFlag(ZaDbObjectImpl::kIdsInFlux))
      pair.setCloned(false);
  } else if (cloneId != clone->objectId()) {
    ZaDbStubExt* former = static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(cloneId));
    if (former->owner() && ZaDbObjectId(former->owner()).database() != mapping.destDb())
      former->setOwnerId(mapping.destDb()->objectId());
  }
  pair.setOwnerXlated(true);
  mapping.assign(pair);
  return kept;
}

}  // namespace zadb_deepclone

void ZaDbClone::xlateOwners(ZaDbIdMapping& mapping, std::vector<ZaDbObjectId>* discarded) {
  if (discarded) discarded->clear();
  std::unique_ptr<ZaDbIdMappingIter> it = mapping.newIterator();
  for (it->start(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    if (pair.isOwnerXlated() || !pair.isCloned()) continue;
    const ZaDbObjectId clone = pair.value();
    if (!zadb_deepclone::appendClone(mapping, pair) && discarded) discarded->push_back(clone);
  }
}

void ZaDbClone::xlateObjects(ZaDbIdMapping& mapping) {
  std::vector<ZaDbObjectId> discarded;
  xlateOwners(mapping, &discarded);
  zaDbTranslateIds(mapping);
  for (auto it = discarded.rbegin(); it != discarded.rend(); ++it) {
    if (ZaSmartPtr<ZaDbObject> object = it->openObject(ZaDb::kForWrite, true)) {
      try {
        zaDbTranslateObjectIds(mapping, object.get());
        // A discarded copy owns nothing any more.
        if (!ZaDbBlockTableRecord::cast(object.get()))
          OwnerIdUpdateFiler(object->database()).updateSubObjectsIds(object.get(), ZaDbObjectId());
      } catch (const ZaError&) {
        ZaDbSystemInternals::getImpl(object.get())->persistentReactors().clear();
      }
    }
    static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(*it))->erasePermanently();
  }
}

void ZaDbClone::deepCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                                 bool deferXlation) {
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  ZaDbDatabase* db = owner.database();
  if (mapping.origDb() && mapping.origDb() != db) throw ZaError(eWrongDatabase);
  for (const ZaDbObjectId& id : ids)
    if (!id.isNull() && id.database() != db) throw ZaError(eWrongDatabase);
  if (!mapping.origDb()) {
    ZaDbIdMappingImpl& impl = zadb_deepclone::startable(mapping);
    impl.setDestDb(db);
    impl.setOrigDb(db);
    zadb_deepclone::begin(db, mapping);
    db->startTransaction();
  }
  zadb_deepclone::guarded(db, mapping, [&] {
    zadb_deepclone::cloneEach<false>(ids, owner, mapping);
    if (!deferXlation) zadb_deepclone::translate(db, mapping);
  });
}

void ZaDbClone::wblockCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                                   ZaDb::DuplicateRecordCloning rule, bool deferXlation) {
  ZaDbDatabase* source = mapping.origDb();
  if (!source && ids.isEmpty()) return;
  if (!source) source = ids.first().database();
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  if (!mapping.destDb()) zadb_deepclone::startable(mapping).setDestDb(owner.database());
  if (mapping.destDb() != owner.database()) throw ZaError(eWrongDatabase);
  if (rule == ZaDb::kDrcNotApplicable || rule == ZaDb::kDrcXrefMangleName) throw ZaError(eInvalidInput);
  ZaDbDatabase* dest = mapping.destDb();
  const bool started = mapping.origDb() != nullptr;
  if (!started) {
    ZaDbIdMappingImpl& impl = zadb_deepclone::startable(mapping);
    if (impl.deepCloneContext() == ZaDb::kCloneObjects) impl.setDeepCloneContext(ZaDb::kCloneWblockObjects);
    impl.setDuplicateRecordCloning(rule);
    impl.setOrigDb(source);
    zadb_deepclone::begin(dest, mapping);
    dest->startTransaction();
  }
  zadb_deepclone::guarded(dest, mapping, [&] {
    wblockCloneTables(mapping);
    if (!started)
      if (ZaSmartPtr<ZaRxEventImpl> events = zadb_deepclone::eventSource())
        events->fire_beginWblockObjects(source, mapping);
    zadb_deepclone::mapOwners(ids, owner, mapping, source);
    zadb_deepclone::cloneEach<true>(ids, owner, mapping);
    if (!deferXlation) zadb_deepclone::translate(dest, mapping, true);
    updateSortentsTablesInBlocks(mapping, source, true);
  });
}
