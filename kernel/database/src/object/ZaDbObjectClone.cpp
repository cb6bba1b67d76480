// Cloning of objects: the entry points with their overrule dispatch, the
// default copy through the clone filers, and the default append of a clone
// to a dictionary owner.
#include "database/filing/ZaDbCloneFilers.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_objectclone {

/// A primary clone gets its owner at once: the owner's id, else the id of
/// the clone's database.
void setOwnerToPrimaryClone(bool primary, ZaDbObject* clone, const ZaDbObject* owner) {
  if (!primary) return;
  ZaDbObjectId ownerId = owner ? owner->objectId() : ZaDbObjectId();
  if (ownerId.isNull()) ownerId = clone->database()->objectId();
  ZaDbSystemInternals::getImpl(clone)->setOwnerId(ownerId);
}

/// True when the source already has a destination in this copy.
bool isMappedAlready(const ZaDbIdMapping& mapping, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  return mapping.compute(pair) && (pair.isCloned() || !pair.value().isNull());
}

ZaSmartPtr<ZaDbObject> newObjectOfClass(const ZaDbObject* source) {
  ZaSmartPtr<ZaDbObject> clone = ZaDbObject::cast(source->isA()->create());
  if (clone.isNull()) throw ZaError(eNotThatKindOfClass);
  return clone;
}

/// Records the clone as the source's destination and marks its ids as
/// still naming the source's objects.
void recordClone(ZaDbIdMapping& mapping, const ZaDbObjectId& key, ZaDbObject* clone, bool primary) {
  ZaDbIdPair pair(key);
  mapping.compute(pair);
  pair.setValue(clone->objectId());
  pair.setCloned(true);
  pair.setPrimary(primary);
  mapping.assign(pair);
  ZaDbSystemInternals::getImpl(clone)->setFlag(ZaDbObjectImpl::kIdsInFlux, true);
}

bool isOwnedByPaperSpace(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db && !object->ownerId().isNull() && object->ownerId() == db->paperSpaceId();
}

/// The source's owner maps to the given owner unless it has a destination.
void mapOwnerOfPrimary(ZaDbIdMapping& mapping, const ZaDbObject* source, const ZaDbObject* owner) {
  ZaDbIdPair pair(source->ownerId());
  if (pair.key().isNull() || !owner) return;
  if (mapping.compute(pair) && !pair.value().isNull()) return;
  mapping.assign(ZaDbIdPair(source->ownerId(), owner->objectId(), false));
}

}  // namespace zadb_objectclone

ZaSmartPtr<ZaDbObject> ZaDbObject::deepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaDbDatabase* db = database();
  bool itself = db && objectId() == db->objectId();
  if (ZaDbObjectOverrule* overrule = itself ? nullptr : zaDbObjectOverruleOf(this))
    return overrule->deepClone(this, mapping, owner, primary);
  return subDeepClone(mapping, owner, primary);
}

ZaSmartPtr<ZaDbObject> ZaDbObject::wblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaDbDatabase* db = database();
  bool itself = db && objectId() == db->objectId();
  if (ZaDbObjectOverrule* overrule = itself ? nullptr : zaDbObjectOverruleOf(this))
    return overrule->wblockClone(this, mapping, owner, primary);
  return subWblockClone(mapping, owner, primary);
}

ZaSmartPtr<ZaDbObject> ZaDbObject::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  if (zadb_objectclone::isMappedAlready(mapping, objectId())) return ZaSmartPtr<ZaDbObject>();
  ZaDbDatabase* dest = mapping.destDb();
  if (!dest) throw ZaError(eNoDatabase);
  if (database() != dest) throw ZaError(eWrongDatabase);
  ZaSmartPtr<ZaDbObject> clone = zadb_objectclone::newObjectOfClass(this);
  dest->addZaDbObject(clone.get());
  ZaSmartPtr<ZaDbDeepCloneFiler> filer = ZaDbDeepCloneFiler::createObject(&mapping);
  dwgOut(filer.get());
  filer->seek(0, ZaDb::kSeekFromStart);
  clone->dwgIn(filer.get());
  zadb_objectclone::setOwnerToPrimaryClone(primary, clone.get(), owner);
  zadb_objectclone::recordClone(mapping, objectId(), clone.get(), primary);
  filer->defaultProcessReferences();
  return clone;
}

ZaSmartPtr<ZaDbObject> ZaDbObject::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaDbDatabase* dest = mapping.destDb();
  if (owner && owner->database() != dest) {
    ZaError error(eInvalidOwnerObject);
    error.attachPreviousError(ZaError(eWrongDatabase));
    throw error;
  }
  if (mapping.deepCloneContext() == ZaDb::kCloneXrefBind && zadb_objectclone::isOwnedByPaperSpace(this))
    return ZaSmartPtr<ZaDbObject>();
  if (zadb_objectclone::isMappedAlready(mapping, objectId())) return ZaSmartPtr<ZaDbObject>();
  if (!dest) throw ZaError(eNoDatabase);
  if (primary) zadb_objectclone::mapOwnerOfPrimary(mapping, this, owner);
  ZaSmartPtr<ZaDbWblockCloneFiler> filer = ZaDbWblockCloneFiler::createObject(&mapping);
  dwgOut(filer.get());
  // Every context copies: the inserts of one drawing into another leave
  // their source intact (context kCloneInsertCopy), so none moves objects.
  ZaSmartPtr<ZaDbObject> clone = zadb_objectclone::newObjectOfClass(this);
  dest->addZaDbObject(clone.get());
  filer->seek(0, ZaDb::kSeekFromStart);
  clone->dwgIn(filer.get());
  zadb_objectclone::setOwnerToPrimaryClone(primary, clone.get(), owner);
  zadb_objectclone::recordClone(mapping, objectId(), clone.get(), primary);
  filer->defaultProcessReferences();
  if (!isErased()) return clone;
  clone->erase();
  mapping.del(objectId());
  return ZaSmartPtr<ZaDbObject>();
}

namespace zadb_objectclone {

ZaString symbolNameOfBlock(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbSymbolTableRecord> block = ZaDbSymbolTableRecord::cast(blockId.openObject(ZaDb::kForRead));
  return block.isNull() ? ZaString() : block->getName();
}

/// The name the source object has in its own dictionary owner: "*A" when
/// it has none there or an anonymous one.
ZaString sourceEntryName(const ZaDbObjectId& key, ZaSmartPtr<ZaDbDictionary>& sourceDict) {
  ZaDbStub* stub = key;
  if (stub) sourceDict = ZaDbDictionary::cast(ZaDbObjectId(stub->owner()).openObject(ZaDb::kForRead));
  if (sourceDict.isNull()) return L"*A";
  ZaString name = sourceDict->nameAt(key);
  return name.isEmpty() || name.left(2).iCompare(L"*A") == 0 ? ZaString(L"*A") : name;
}

/// The name of an entry that comes in with an external reference's block.
ZaString xrefEntryName(const ZaDbIdMapping& mapping, const ZaString& name, const ZaDbDictionary* dest) {
  ZaString block = symbolNameOfBlock(mapping.insertingXrefBlockId());
  // Binding by insertion (context 9) keeps the name.
  switch (int(mapping.deepCloneContext())) {
    case ZaDb::kCloneXrefBind:
      for (int n = 0;; ++n) {
        ZaString bound;
        bound.format(L"%ls$%d$%ls", block.c_str(), n, name.c_str());
        if (!dest->has(bound)) return bound;
      }
    case 9: return name;
    default: return block + L"|" + name;
  }
}

bool wasCloned(const ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  ZaDbIdPair pair(id);
  return mapping.compute(pair) && pair.isCloned();
}

}  // namespace zadb_objectclone

void ZaDbObject::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbDictionary* dict = ZaDbDictionary::cast(owner);
  if (!dict) throw ZaError(eInvalidOwnerObject);
  ZaDbObjectId previousOwner = ownerId();
  removePersistentReactor(dict->objectId());
  if (dict->has(objectId())) return;
  ZaSmartPtr<ZaDbDictionary> sourceDict;
  ZaString name = zadb_objectclone::sourceEntryName(pair.key(), sourceDict);
  bool anonymous = name == L"*A";
  if (!anonymous && !mapping.insertingXrefBlockId().isNull() &&
      !zadb_objectclone::wasCloned(mapping, sourceDict->objectId()))
    name = zadb_objectclone::xrefEntryName(mapping, name, dict);
  ZaDbObjectId existing = anonymous ? ZaDbObjectId() : dict->getAt(name);
  if (existing.isNull()) {
    dict->setAt(name, this);
    if (ZaDbSystemInternals::getImpl(dict)->hasFlag(ZaDbObjectImpl::kIdsInFlux)) m_pImpl->setOwnerId(previousOwner);
    return;
  }
  pair.setValue(existing);
  if (mapping.duplicateRecordCloning() == ZaDb::kDrcReplace) {
    const ZaDbObjectId formerId = objectId();
    swapIdWith(existing, false, false);
    if (ZaSmartPtr<ZaDbObject> superseded = formerId.openObject(ZaDb::kForWrite, true))
      superseded->removePersistentReactor(dict->objectId());
    addPersistentReactor(dict->objectId());
  } else {
    m_pImpl->setOwnerId(database()->objectId());
    pair.setCloned(false);
  }
  mapping.assign(pair);
}
