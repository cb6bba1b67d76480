// The context data manager of an annotative object: stores of working
// copies by collection name, their defaults, and their three forms: the
// extension dictionary, and inline in copy and undo filers.
#include "database/annotation/ZaDbObjectContextDataManager.h"

#include <set>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ctxmgr {

/// The context of annotation-scale data read inline: the scale entry's
/// context again (the context itself is never filed).
void restoreScaleContext(ZaDbObjectContextData* data) {
  // Other kinds of context data fail the cast and pass through unchanged, and a context that is
  // already set is kept.
  auto* impl = dynamic_cast<ZaDbAnnotScaleObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data));
  if (!impl || impl->m_context) return;
  impl->m_context = impl->lookUpContext();
}

// Null in gives null out, while an object of another class throws, so a null result can only mean
// that nothing was passed.
ZaSmartPtr<ZaDbObjectContextData> asData(ZaDbObject* object) {
  ZaSmartPtr<ZaDbObjectContextData> data = ZaDbObjectContextData::cast(object);
  if (object && !data) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbObjectContextData::desc());
  return data;
}

/// The entry `key` of `dict` opened for write as a dictionary, made when
/// missing.
ZaSmartPtr<ZaDbDictionary> subDictionary(ZaDbDictionary* dict, const ZaString& key) {
  const ZaDbObjectId id = dict->getAt(key);
  ZaSmartPtr<ZaDbObject> found = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.safeOpenObject(ZaDb::kForWrite);
  if (!found) {
    // The attach flag takes over the reference that new creates. The dictionary is added to the
    // database with dict as its owner before setAt records it under the key.
    ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary, kZaRxObjAttach);
    dict->database()->addZaDbObject(made.get(), dict->objectId());
    dict->setAt(key, made.get());
    return made;
  }
  ZaSmartPtr<ZaDbDictionary> sub = ZaDbDictionary::cast(found.get());
  // An entry of another class is reported and left in place, not replaced by a new dictionary.
  if (!sub) throw ZaError_NotThatKindOfClass(found->isA(), ZaDbDictionary::desc());
  return sub;
}

/// Opens for write, erased objects included; null when nothing opens.
ZaSmartPtr<ZaDbObject> openForWrite(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite, true) != eOk) return {};
  return obj;
}

// Entries that were never filed have a null id, so callers may pass an entry's id without testing
// it first.
void eraseResident(const ZaDbObjectId& id) {
  if (id.isNull() || id.isErased()) return;
  id.safeOpenObject(ZaDb::kForWrite)->erase(true);
}

}  // namespace zadb_ctxmgr

// ----- Stores -----

ZaDbContextDataSubManager::ZaDbContextDataSubManager(const ZaString& name) : m_name(name) {}
ZaDbContextDataSubManager::~ZaDbContextDataSubManager() = default;

// An object without an id is stored as it is, shared with the caller, under a null id. A
// database-resident one is cloned and stored with its id, so edits to the working copy reach the
// resident object only when saveStore copies them back. Duplicates are not looked for here;
// ZaDbObjectContextPE::addContext tests hasContext first.
void ZaDbContextDataSubManager::addContextData(ZaDbObject* object) {
  if (!object) return;
  ZaSmartPtr<ZaDbObjectContextData> data = zadb_ctxmgr::asData(object);
  if (object->objectId().isNull()) {
    m_entries.emplace_back(ZaDbObjectId(), data);
    return;
  }
  const ZaDbObjectContext* context = data->context();
  // Resident data without a context is left out, since findContextData could not match it to any
  // context.
  if (!context) return;
  ZaSmartPtr<ZaDbObjectContextData> copy = zadb_ctxmgr::asData(ZaDbObject::cast(data->clone().get()).get());
  // The context is set on the clone explicitly, because lookups skip an entry whose context is
  // null.
  copy->setContext(*context);
  m_entries.emplace_back(object->objectId(), copy);
}

// A linear search that returns the index of the first match, or -1. The identifier is the address
// of a database stub, so it is turned into an object id for the comparison. The id on the entry's
// side is first converted to its redirected id, while contextId is compared as passed in.
int ZaDbContextDataSubManager::findContextData(std::intptr_t contextId) const {
  const ZaDbObjectId wanted(reinterpret_cast<ZaDbStub*>(contextId));
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const ZaDbObjectContext* context = m_entries[i].second ? m_entries[i].second->context() : nullptr;
    if (!context) continue;
    ZaDbObjectId id(reinterpret_cast<ZaDbStub*>(context->uniqueIdentifier()));
    id.convertToRedirectedId();
    if (id == wanted) return int(i);
  }
  return -1;
}

bool ZaDbContextDataSubManager::hasContext(const ZaDbObjectContext& context) const {
  return findContextData(context.uniqueIdentifier()) != -1;
}

// Returns the working copy itself, not a clone, so changes made through the result are changes to
// the store.
ZaSmartPtr<ZaDbObjectContextData> ZaDbContextDataSubManager::getContextData(const ZaDbObjectContext& context) const {
  const int at = findContextData(context.uniqueIdentifier());
  return at < 0 ? ZaSmartPtr<ZaDbObjectContextData>() : m_entries[std::size_t(at)].second;
}

// Gives the first entry flagged as default, or null when none is flagged. The protocol class falls
// back to the first entry in that case; this method does not.
ZaSmartPtr<ZaDbObjectContextData> ZaDbContextDataSubManager::getDefaultContextData() const {
  for (const Entry& e : m_entries)
    if (e.second && e.second->isDefaultContextData()) return e.second;
  return {};
}

ZaResult ZaDbContextDataSubManager::setDefaultContext(const ZaDbObjectContext& context) {
  // Tested before the loop, which would otherwise clear the flag on the entries and leave the
  // store without a default.
  if (!hasContext(context)) return eKeyNotFound;
  for (Entry& e : m_entries) {
    if (!e.second) continue;
    const ZaDbObjectContext* mine = e.second->context();
    e.second->setIsDefault(mine && mine->uniqueIdentifier() == context.uniqueIdentifier());
  }
  return eOk;
}

// Erases the resident object along with the entry and keeps a default in place. With entries A
// (default), B and C, removing A makes B the default, while removing B leaves A as it was.
ZaResult ZaDbContextDataSubManager::removeContextData(const ZaDbObjectContext& context) {
  const int at = findContextData(context.uniqueIdentifier());
  if (at < 0) return eKeyNotFound;
  auto entry = m_entries.begin() + at;
  // The flag has to be read now, because erasing the entry invalidates the iterator.
  const bool wasDefault = entry->second->isDefaultContextData();
  zadb_ctxmgr::eraseResident(entry->first);
  m_entries.erase(entry);
  if (wasDefault && !m_entries.empty() && m_entries.front().second) m_entries.front().second->setIsDefault(true);
  return eOk;
}

// With all set, the store is emptied; otherwise the default entry survives. With three entries and
// the default at index 1, the residents of entries 0 and 2 are erased and the list shrinks to that
// one entry.
void ZaDbContextDataSubManager::removeAllContextData(bool all) {
  // The size serves as the mark for "nothing kept", as no index can equal it.
  std::size_t kept = m_entries.size();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const bool isDefault = !all && m_entries[i].second && m_entries[i].second->isDefaultContextData();
    if (isDefault) {
      kept = i;
    } else if (ZaSmartPtr<ZaDbObject> obj = zadb_ctxmgr::openForWrite(m_entries[i].first)) {
      // openForWrite also returns objects that are already erased, hence the test.
      if (!obj->isErased()) obj->erase(true);
    }
  }
  if (kept == m_entries.size()) {
    m_entries.clear();
    return;
  }
  // A copy is needed because assign replaces the vector's contents and must not be given a
  // reference to one of its own elements.
  Entry keep = m_entries[kept];
  m_entries.assign(1, keep);
}

// ----- The manager -----

ZaDbObjectContextDataManager::ZaDbObjectContextDataManager() = default;
// The map holds plain pointers that the manager owns. Deleting a store releases its working copies
// but does not erase the resident objects.
ZaDbObjectContextDataManager::~ZaDbObjectContextDataManager() {
  for (auto& [name, store] : m_stores) delete store;
}

// Ownership passes to the manager only on eOk. With eDuplicateKey the earlier store stays in the
// map and the caller still owns the one it passed.
ZaResult ZaDbObjectContextDataManager::addSubManager(ZaDbContextDataSubManager* store) {
  if (!store) return eInvalidInput;
  return m_stores.emplace(std::wstring(store->name().c_str()), store).second ? eOk : eDuplicateKey;
}

ZaDbContextDataSubManager* ZaDbObjectContextDataManager::getSubManager(const ZaString& name) const {
  auto found = m_stores.find(std::wstring(name.c_str()));
  return found == m_stores.end() ? nullptr : found->second;
}

void ZaDbObjectContextDataManager::replaceStore(ZaDbContextDataSubManager* store) {
  // The reference is to the map's own slot, which is created as null when the name is new, so the
  // delete below then does nothing.
  ZaDbContextDataSubManager*& slot = m_stores[std::wstring(store->name().c_str())];
  // updateFromExtensionDictionary passes in stores the map may already hold, and those must not be
  // deleted.
  if (slot != store) delete slot;
  slot = store;
}

// Makes sure the chain from extension dictionary to manager dictionary to one dictionary per store
// exists, and records the ids along it. saveStore relies on those ids, so this has to run before
// it.
void ZaDbObjectContextDataManager::validateCachedPointers(const ZaDbObject* owner) {
  auto* self = const_cast<ZaDbObject*>(owner);
  if (owner->extensionDictionary().isNull()) self->createExtensionDictionary();
  ZaSmartPtr<ZaDbObject> extObj = owner->extensionDictionary().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(extObj.get());
  if (!ext) throw ZaError_NotThatKindOfClass(nullptr, ZaDbDictionary::desc());
  ZaSmartPtr<ZaDbDictionary> mgr = zadb_ctxmgr::subDictionary(ext.get(), ZaDbFileLiterals::kContextDataManager);
  m_dictionaryId = mgr->objectId();
  for (auto& [name, store] : m_stores) {
    ZaSmartPtr<ZaDbDictionary> dict = zadb_ctxmgr::subDictionary(mgr.get(), store->name());
    store->dictionaryId() = dict->objectId();
    for (ZaDbContextDataSubManager::Entry& e : store->entries()) {
      ZaSmartPtr<ZaDbObject> obj = zadb_ctxmgr::openForWrite(e.first);
      // An id is kept only if it still names a live object in this store's dictionary. Clearing
      // the others, such as ids owned by another object's dictionary, makes saveStore file a fresh
      // copy and not write into a foreign object.
      if (!obj || obj->isErased() || obj->ownerId() != store->dictionaryId()) e.first = ZaDbObjectId();
    }
  }
}

namespace zadb_ctxmgr {
/// Brings one store's dictionary in line with its working copies.
void saveStore(ZaDbContextDataSubManager* store) {
  ZaSmartPtr<ZaDbObject> dictObj = store->dictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) throw ZaError_NotThatKindOfClass(nullptr, ZaDbDictionary::desc());
  std::set<ZaDbObjectId> stale;
  // The set starts with the id of each filed entry, and ids still in use are taken out below. With
  // 1, 2 and 3 filed and working copies for 1 and 3, only 2 is left to be removed.
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) stale.insert(it->objectId());
  for (ZaDbContextDataSubManager::Entry& e : store->entries()) {
    ZaSmartPtr<ZaDbObject> resident = openForWrite(e.first);
    // Copying in place keeps the resident's id. If the class differs, a new object is filed, and
    // the old one stays in the stale set and is erased.
    if (resident && resident->isA() == e.second->isA()) {
      resident->copyFrom(e.second.get());
      stale.erase(e.first);
      continue;
    }
    // A clone is filed so that the working copy itself stays out of the database.
    ZaSmartPtr<ZaDbObject> copy = ZaDbObject::cast(e.second->clone().get());
    dict->database()->addZaDbObject(copy.get(), dict->objectId());
    // Keeping the new id lets the next save take the copyFrom path above.
    e.first = dict->setAt(L"*", copy.get());
  }
  for (const ZaDbObjectId& id : stale) {
    dict->remove(id);
    if (ZaSmartPtr<ZaDbObject> obj = openForWrite(id)) obj->erase(true);
  }
}
}  // namespace zadb_ctxmgr

ZaResult ZaDbObjectContextDataManager::saveToExtensionDictionary(const ZaDbObject* owner) {
  ZaDbDatabase* db = owner->database();
  if (!db) return eNotInDatabase;
  // Undo recording stays off until this object leaves scope, so it has to be declared ahead of the
  // dictionary changes below.
  ZaDbUndoRecordingOff undoOff(db);
  // A manager without stores removes its entry from the extension dictionary, but leaves that
  // dictionary in place.
  if (m_stores.empty()) {
    const ZaDbObjectId extId = owner->extensionDictionary();
    if (extId.isNull()) return eOk;
    ZaSmartPtr<ZaDbObject> obj;
    if (extId.openObject(obj, ZaDb::kForWrite) == eOk)
      if (ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(obj.get()))
        ext->remove(ZaString(ZaDbFileLiterals::kContextDataManager));
    m_dictionaryId = ZaDbObjectId();
    return eOk;
  }
  validateCachedPointers(owner);
  for (auto& [name, store] : m_stores) zadb_ctxmgr::saveStore(store);
  return eOk;
}

namespace zadb_ctxmgr {
/// The owner's object-context extension judges the data; owners without
/// one of their own take data with a context.
bool isValid(const ZaDbObject* owner, const ZaDbObjectContextData* data) {
  ZaRxClass* cls = ZaDbObjectContextInterface::desc();
  const ZaRxObjectPtr ext = cls ? ZaRxObjectPtr(owner->queryX(cls), kZaRxObjAttach) : ZaRxObjectPtr();
  // The extension's answer is final, even for data that has a context. Data may be null here, when
  // an entry could not be opened or is of another class, so implementations have to accept null.
  if (const auto* pe = dynamic_cast<const ZaDbObjectContextPE*>(ext.get())) return pe->isValidContextData(owner, data);
  return data && data->context();
}
}  // namespace zadb_ctxmgr

// Rebuilds the working copies from the filed dictionaries. An owner without an extension
// dictionary keeps its stores as they are, whereas an extension dictionary without a manager entry
// empties the manager. Stores whose names are not in the manager dictionary are left untouched.
void ZaDbObjectContextDataManager::updateFromExtensionDictionary(const ZaDbObject* owner) {
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId extId = owner->extensionDictionary();
  if (extId.isNull() || extId.openObject(obj, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(obj.get());
  if (!ext) return;
  m_dictionaryId = ext->getAt(ZaString(ZaDbFileLiterals::kContextDataManager));
  ZaSmartPtr<ZaDbDictionary> mgr;
  if (!m_dictionaryId.isNull()) {
    ZaSmartPtr<ZaDbObject> found = m_dictionaryId.safeOpenObject();
    mgr = ZaDbDictionary::cast(found.get());
    if (!mgr) throw ZaError_NotThatKindOfClass(found->isA(), ZaDbDictionary::desc());
  }
  if (!mgr) {
    for (auto& [name, store] : m_stores) delete store;
    m_stores.clear();
    return;
  }
  for (auto it = mgr->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaDbContextDataSubManager* store = getSubManager(it->name());
    // An existing store is emptied and reused, so pointers to it remain valid.
    if (store) store->entries().clear();
    else store = new ZaDbContextDataSubManager(it->name());
    replaceStore(store);
    store->dictionaryId() = it->objectId();
    ZaSmartPtr<ZaDbObject> held = it->objectId().safeOpenObject();
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(held.get());
    // The entry may be context data itself and not a dictionary of it; it then becomes the store's
    // single working copy.
    if (!dict) {
      ZaSmartPtr<ZaDbObjectContextData> data = ZaDbObjectContextData::cast(held.get());
      if (data && data->context()) store->addContextData(data.get());
      continue;
    }
    // Rejected ids are collected and removed after the loop, so the dictionary does not change
    // under its iterator. It is upgraded to write only when there is something to remove.
    std::vector<ZaDbObjectId> invalid;
    for (auto entry = dict->newIterator(ZaRx::kDictIdOrder); !entry->done(); entry->next()) {
      ZaSmartPtr<ZaDbObject> item;
      entry->objectId().openObject(item, ZaDb::kForRead);
      ZaSmartPtr<ZaDbObjectContextData> data = ZaDbObjectContextData::cast(item.get());
      if (zadb_ctxmgr::isValid(owner, data.get())) store->addContextData(data.get());
      else invalid.push_back(entry->objectId());
    }
    if (invalid.empty()) continue;
    dict->upgradeOpen();
    for (const ZaDbObjectId& id : invalid) dict->remove(id);
  }
}

// ----- Inline filing -----

ZaResult ZaDbObjectContextDataManager::dwgOutFields(ZaDbDwgFiler* filer) const {
  // The order of the fields must match dwgInFields: manager dictionary id and store count, then
  // name, dictionary id and entry count for each store, then id, class name and data for each
  // entry.
  filer->wrHardPointerId(m_dictionaryId);
  filer->wrInt32(std::int32_t(m_stores.size()));
  ZaDbDatabase* db = filer->database();
  for (const auto& [name, store] : m_stores) {
    // A store whose collection the database does not know is written as an empty record and not
    // skipped, because the count above already includes it. A filer without a database skips this
    // test.
    if (db && !db->objectContextManager()->contextCollection(store->name())) {
      filer->wrString(ZaDbFileLiterals::kAnnotationScalesCollection);
      filer->wrHardPointerId(ZaDbObjectId());
      filer->wrInt32(0);
      continue;
    }
    filer->wrString(store->name());
    filer->wrHardPointerId(store->dictionaryId());
    filer->wrInt32(std::int32_t(store->entries().size()));
    for (const ZaDbContextDataSubManager::Entry& e : store->entries()) {
      filer->wrHardPointerId(e.first);
      filer->wrString(e.second->isA()->name());
      e.second->dwgOutContextData(filer);
    }
  }
  return eOk;
}

// Replaces the stores with those read. A copy filer's ids belong to the source object, so they are
// read to advance the stream but dropped, and the next save files new objects for the copy.
ZaResult ZaDbObjectContextDataManager::dwgInFields(const ZaDbObject*, ZaDbDwgFiler* filer) {
  const bool copy = filer->filerType() == ZaDb::kCopyFiler;
  const ZaDbObjectId dictId = filer->rdHardPointerId();
  if (!copy) m_dictionaryId = dictId;
  for (auto& [name, store] : m_stores) delete store;
  m_stores.clear();
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 6);
  for (std::int32_t s = 0; s < count; ++s) {
    auto* store = new ZaDbContextDataSubManager(filer->rdString());
    // The map takes the store before its entries are read, so an exception further down leaves it
    // owned by the manager.
    replaceStore(store);
    const ZaDbObjectId id = filer->rdHardPointerId();
    if (!copy) store->dictionaryId() = id;
    const std::int32_t entries = filer->rdInt32();
    zadbCheckCount(filer, entries, 4);
    for (std::int32_t e = 0; e < entries; ++e) {
      const ZaDbObjectId dataId = filer->rdHardPointerId();
      // Only context data classes are made from the name read.
      ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(::zarxClassDictionary()->getAt(filer->rdString()).get());
      if (!cls || !cls->isDerivedFrom(ZaDbObjectContextData::desc()))
        throw ZaError_NotThatKindOfClass(cls.get(), ZaDbObjectContextData::desc());
      ZaSmartPtr<ZaDbObjectContextData> data =
          zadb_ctxmgr::asData(ZaDbObject::cast(::zaRxCreateFrom(cls.get()).get()).get());
      if (!data) throw ZaError(eNotThatKindOfClass);
      data->dwgInContextData(filer);
      // Without its context the entry would be invisible to findContextData.
      zadb_ctxmgr::restoreScaleContext(data.get());
      store->entries().emplace_back(copy ? ZaDbObjectId() : dataId, data);
    }
  }
  return eOk;
}

// ----- Iterator -----

ZaDbObjectContextDataIterator::ZaDbObjectContextDataIterator(ZaDbContextDataSubManager* store)
    : m_entries(store ? &store->entries() : nullptr) {}
// An iterator over a null store is done from the start. It points at the store's live entry list,
// so it must not outlive the store.
bool ZaDbObjectContextDataIterator::done() const { return !m_entries || m_at >= m_entries->size(); }
ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextDataIterator::contextData() const {
  return done() ? ZaSmartPtr<ZaDbObjectContextData>() : (*m_entries)[m_at].second;
}
// Tells whether there is an item after the step. With two entries the first call returns true, the
// second false, and later calls return false without moving.
bool ZaDbObjectContextDataIterator::next() {
  if (done()) return false;
  return ++m_at < m_entries->size();
}
