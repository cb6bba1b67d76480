// The layer state manager: the drawing's named layer states saved,
// restored, deleted, renamed, listed and compared, with the notices to its
// reactors; the static operations that throw instead of returning.
#include "database/layerstates/ZaDbLayerStateManager.h"

#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbLayerStateManagerReactor, ZaRxObject)

namespace zadb_layerstate_manager {
ZaRxObjectPtr makeManager() { return ZaRxObjectPtr(ZaRxObjectImpl<ZaDbLayerStateManager>::createObject().get()); }

ZaSmartPtr<ZaDbXrecDxfFiler> filerOn(ZaDbXrecord* xrec, ZaDbDatabase* db) {
  return ZaSmartPtr<ZaDbXrecDxfFiler>(new ZaDbXrecDxfFiler(xrec, db), kZaRxObjAttach);
}

LayerStateData read(ZaDbDatabase* db, ZaDbXrecord* xrec) {
  LayerStateData state;
  state.dxfIn(filerOn(xrec, db).get());
  return state;
}

/// Empties the record and writes the snapshot into it.
void write(ZaDbDatabase* db, ZaDbXrecord* xrec, const LayerStateData& state) {
  xrec->setFromRbChain(nullptr, db);
  ZaSmartPtr<ZaDbXrecDxfFiler> out = filerOn(xrec, db);
  state.dxfOut(out.get());
  out->push();
}

/// The viewport of `id` opened for read; null for a null id, and
/// ZaError_NotThatKindOfClass for an object of another class.
ZaSmartPtr<ZaDbViewport> viewportForRead(const ZaDbObjectId& id) {
  if (id.isNull()) return ZaSmartPtr<ZaDbViewport>();
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
  if (!viewport) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbViewport::desc());
  return viewport;
}

/// The code of a caught error, eOk when `work` ran through.
template <class Work>
ZaResult caught(Work work) {
  try {
    work();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

void orThrow(ZaResult es) {
  if (es != eOk) throw ZaError(es);
}

/// The stored state `name` of `db`: eNoDatabase, eInvalidInput for an
/// empty name, eKeyNotFound when the drawing holds no such state.
ZaResult existingState(ZaDbDatabase* db, const ZaString& name, ZaSmartPtr<ZaDbXrecord>& xrec) {
  if (!db) return eNoDatabase;
  if (name.isEmpty()) return eInvalidInput;
  xrec = layerState(db, name, false);
  return xrec ? eOk : eKeyNotFound;
}
}  // namespace zadb_layerstate_manager

ZA_DEFINE_MEMBERS_EX(ZaDbLayerStateManager, ZaRxObject, L"ZaDbLayerStateManager",
                     zadb_layerstate_manager::makeManager)

// ----- Reactor defaults -----
void ZaDbLayerStateManagerReactor::layerStateCreated(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateCompareFailed(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateToBeRestored(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateRestored(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::abortLayerStateRestore(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateToBeDeleted(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateDeleted(const ZaString&) {}
void ZaDbLayerStateManagerReactor::abortLayerStateDelete(const ZaString&, const ZaDbObjectId&) {}
void ZaDbLayerStateManagerReactor::layerStateToBeRenamed(const ZaString&, const ZaString&) {}
void ZaDbLayerStateManagerReactor::layerStateRenamed(const ZaString&, const ZaString&) {}
void ZaDbLayerStateManagerReactor::abortLayerStateRename(const ZaString&, const ZaString&) {}

// ----- The drawing's manager -----
ZaDbLayerStateManager* ZaDbDatabase::getLayerStateManager() {
  ZaRxObjectPtr& slot = ZaDbDatabaseImpl::getImpl(this)->layerStateManagerSlot();
  if (!slot) {
    ZaRxClass* cls = ZaDbLayerStateManager::desc();
    if (!cls) throw ZaError(eNotInitializedYet);
    ZaSmartPtr<ZaDbLayerStateManager> manager = ZaDbLayerStateManager::cast(cls->create().get());
    if (!manager) throw ZaError(eNotInitializedYet);
    manager->setDatabase(this);
    slot = manager.get();
  }
  return static_cast<ZaDbLayerStateManager*>(slot.get());
}

ZaDbLayerStateManager::ZaDbLayerStateManager() : m_pImpl(std::make_unique<ZaDbLayerStateManagerImpl>()) {}
ZaDbLayerStateManager::~ZaDbLayerStateManager() = default;

// A copy of the list, so that a reactor may remove itself.
template <class Notice>
void ZaDbLayerStateManager::notify(Notice notice) const {
  const std::vector<ZaSmartPtr<ZaDbLayerStateManagerReactor>> reactors = m_pImpl->reactors;
  for (const auto& reactor : reactors) notice(reactor.get());
}

bool ZaDbLayerStateManager::addReactor(ZaDbLayerStateManagerReactor* reactor) {
  auto& list = m_pImpl->reactors;
  if (!reactor || std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == reactor; }))
    return false;
  list.emplace_back(reactor);
  return true;
}

bool ZaDbLayerStateManager::removeReactor(ZaDbLayerStateManagerReactor* reactor) {
  auto& list = m_pImpl->reactors;
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == reactor; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

ZaDbObjectId ZaDbLayerStateManager::layerStatesDictionaryId(bool create) {
  return getDatabase() ? ZaDbLayerState::dictionaryId(getDatabase(), create) : ZaDbObjectId();
}

bool ZaDbLayerStateManager::hasLayerState(const ZaString& name) {
  return getDatabase() && ZaDbLayerState::has(getDatabase(), name);
}

// ----- Save and restore -----
ZaResult ZaDbLayerStateManager::saveLayerState(const ZaString& name, std::int32_t mask, const ZaDbObjectId& viewportId) {
  namespace M = zadb_layerstate_manager;
  ZaDbDatabase* db = getDatabase();
  if (!db) return eNoDatabase;
  if (name.isEmpty()) return eInvalidInput;
  return M::caught([&] {
    LayerStateData state;
    state.from(db, mask, ZaString(), M::viewportForRead(viewportId).get());
    ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, true);
    M::write(db, xrec.get(), state);
    const ZaDbObjectId id = xrec->objectId();
    notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateCreated(name, id); });
  });
}

ZaResult ZaDbLayerStateManager::restoreLayerState(const ZaString& name, const ZaDbObjectId& viewportId,
                                                  int restoreFlags, const std::int32_t* mask) {
  namespace M = zadb_layerstate_manager;
  ZaDbDatabase* db = getDatabase();
  ZaSmartPtr<ZaDbXrecord> xrec;
  if (const ZaResult es = M::existingState(db, name, xrec); es != eOk) return es;
  const ZaDbObjectId id = xrec->objectId();
  return M::caught([&] {
    notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateToBeRestored(name, id); });
    const LayerStateData state = M::read(db, xrec.get());
    xrec = nullptr;
    ZaSmartPtr<ZaDbViewport> viewport;
    if (!viewportId.isNull()) {
      ZaSmartPtr<ZaDbObject> object;
      if (viewportId.openObject(object, ZaDb::kForWrite) == eOk) viewport = ZaDbViewport::cast(object.get());
    }
    state.to(db, mask ? *mask : -1, viewport.get(), restoreFlags);
    notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateRestored(name, id); });
    m_pImpl->lastRestored = name;
  });
}

// ----- Delete and rename -----
ZaResult ZaDbLayerStateManager::deleteLayerState(const ZaString& name) {
  ZaSmartPtr<ZaDbXrecord> xrec;
  if (const ZaResult es = zadb_layerstate_manager::existingState(getDatabase(), name, xrec); es != eOk)
    return es;
  const ZaDbObjectId id = xrec->objectId();
  notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateToBeDeleted(name, id); });
  const ZaResult es = xrec->erase(true);
  if (es == eOk)
    notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateDeleted(name); });
  else
    notify([&](ZaDbLayerStateManagerReactor* r) { r->abortLayerStateDelete(name, id); });
  return es;
}

ZaResult ZaDbLayerStateManager::renameLayerState(const ZaString& oldName, const ZaString& newName) {
  if (!getDatabase()) return eNoDatabase;
  notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateToBeRenamed(oldName, newName); });
  bool renamed = false;
  const ZaDbObjectId dictId = layerStatesDictionaryId(false);
  if (!dictId.isNull() && !newName.isEmpty()) {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
    renamed = dict && hasLayerState(oldName) && !dict->has(newName) && dict->setName(oldName, newName);
  }
  if (!renamed) {
    notify([&](ZaDbLayerStateManagerReactor* r) { r->abortLayerStateRename(oldName, newName); });
    return eKeyNotFound;
  }
  notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateRenamed(oldName, newName); });
  return eOk;
}

// ----- Header values -----
ZaResult ZaDbLayerStateManager::setLayerStateMask(const ZaString& name, std::int32_t mask) {
  return zadb_layerstate_manager::caught([&] { ZaDbLayerState::setMask(getDatabase(), name, mask); });
}

ZaResult ZaDbLayerStateManager::getLayerStateMask(const ZaString& name, std::int32_t& mask) {
  return zadb_layerstate_manager::caught([&] { mask = ZaDbLayerState::mask(getDatabase(), name); });
}

ZaResult ZaDbLayerStateManager::setLayerStateDescription(const ZaString& name, const ZaString& description) {
  return zadb_layerstate_manager::caught([&] { ZaDbLayerState::setDescription(getDatabase(), name, description); });
}

ZaResult ZaDbLayerStateManager::getLayerStateDescription(const ZaString& name, ZaString& description) {
  return zadb_layerstate_manager::caught([&] { description = ZaDbLayerState::description(getDatabase(), name); });
}

bool ZaDbLayerStateManager::layerStateHasViewportData(const ZaString& name) {
  return ZaDbLayerState::hasViewportData(getDatabase(), name);
}

// ----- Listing -----
ZaResult ZaDbLayerStateManager::getLayerStateNames(ZaArray<ZaString>& names, bool includeHidden,
                                                   bool includeDependent) {
  const ZaDbObjectId dictId = layerStatesDictionaryId(false);
  ZaSmartPtr<ZaDbDictionary> dict =
      dictId.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return eNotInitializedYet;
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    if (!includeHidden) {
      ZaSmartPtr<ZaDbObject> object = it->getObject(ZaDb::kForRead);
      ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(object.get());
      if (xrec && (getXrecordLayerStateMask(getDatabase(), xrec.get()) & kStateHidden)) continue;
    }
    if (!includeDependent && m_pImpl->dependentStates.count(it->objectId())) continue;
    names.append(it->name());
  }
  return eOk;
}

ZaResult ZaDbLayerStateManager::getLastRestoredLayerState(ZaString& name, ZaDbObjectId& id) {
  if (m_pImpl->lastRestored.isEmpty()) return eKeyNotFound;
  const ZaDbObjectId dictId = layerStatesDictionaryId(false);
  ZaSmartPtr<ZaDbDictionary> dict =
      dictId.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return eNotInitializedYet;
  id = dict->getAt(m_pImpl->lastRestored);
  name = m_pImpl->lastRestored;
  return id.isNull() ? eKeyNotFound : eOk;
}

ZaResult ZaDbLayerStateManager::getLayerStateLayers(ZaArray<ZaString>& names, const ZaString& name, bool invert) {
  ZaDbDatabase* db = getDatabase();
  ZaSmartPtr<ZaDbXrecord> xrec = db ? layerState(db, name, false) : ZaSmartPtr<ZaDbXrecord>();
  if (!xrec) return eKeyNotFound;
  const LayerStateData state = zadb_layerstate_manager::read(db, xrec.get());
  if (!invert) {
    names.setLogicalLength(0);
    for (const LayerStateData::LayerState& entry : state.layers) names.append(entry.name);
    return eOk;
  }
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForRead).get());
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbSymbolTableRecord> layer = it->getRecord(ZaDb::kForRead);
    const ZaString layerName = layer->getName();
    const bool held = std::any_of(state.layers.begin(), state.layers.end(),
                                  [&](const LayerStateData::LayerState& e) { return e.name.iCompare(layerName) == 0; });
    if (!held) names.append(layerName);
  }
  return eOk;
}

bool ZaDbLayerStateManager::compareLayerStateToDb(const ZaString& name, const ZaDbObjectId& viewportId) {
  namespace M = zadb_layerstate_manager;
  ZaDbDatabase* db = getDatabase();
  ZaSmartPtr<ZaDbXrecord> xrec = db ? layerState(db, name, false) : ZaSmartPtr<ZaDbXrecord>();
  if (!xrec) {
    notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateCompareFailed(name, ZaDbObjectId()); });
    return false;
  }
  const ZaDbObjectId id = xrec->objectId();
  const LayerStateData stored = M::read(db, xrec.get());
  xrec = nullptr;
  LayerStateData now;
  now.from(db, stored.mask, stored.description, M::viewportForRead(viewportId).get());
  if (now == stored) return true;
  notify([&](ZaDbLayerStateManagerReactor* r) { r->layerStateCompareFailed(name, id); });
  return false;
}

ZaResult ZaDbLayerStateManager::addLayerStateLayers(const ZaString& name, const ZaArray<ZaDbObjectId>& ids) {
  return ZaDbLayerState::addLayerStateLayers(name, ids);
}

ZaResult ZaDbLayerStateManager::removeLayerStateLayers(const ZaString& name, const ZaArray<ZaString>& names) {
  return ZaDbLayerState::removeLayerStateLayers(getDatabase(), name, names);
}

bool ZaDbLayerStateManager::isDependentLayerState(const ZaString& name) {
  ZaDbDatabase* db = getDatabase();
  if (!db || name.isEmpty()) return false;
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, false);
  return xrec && m_pImpl->dependentStates.count(xrec->objectId()) != 0;
}

// ----- Exchange files -----
ZaResult ZaDbLayerStateManager::importLayerState(ZaStreamBuf* stream) {
  ZaString name;
  return importLayerState(stream, name);
}

ZaResult ZaDbLayerStateManager::importLayerState(ZaStreamBuf* stream, ZaString& name) {
  ZaDbLayerState::ImportResult result = ZaDbLayerState::kImportDone;
  return ::importLayerState(getDatabase(), stream, name, result);
}

ZaResult ZaDbLayerStateManager::exportLayerState(const ZaString& name, ZaStreamBuf* stream) {
  return zadb_layerstate_manager::caught([&] { ZaDbLayerState::exportData(getDatabase(), name, stream); });
}

ZaResult ZaDbLayerStateManager::importLayerStateFromDb(const ZaString& name, ZaDbDatabase* source) {
  ZaResult result = eOk;
  const ZaResult caught = zadb_layerstate_manager::caught([&] {
    ZaDbLayerState::ImportResult imported = ZaDbLayerState::kImportDone;
    result = ::importLayerStateFromDb(source, getDatabase(), name, imported);
  });
  return caught != eOk ? caught : result;
}

// ----- Static operations -----
void ZaDbLayerState::save(ZaDbDatabase* db, const ZaString& name, std::int32_t mask, const ZaDbObjectId& viewportId) {
  zadb_layerstate_manager::orThrow(db->getLayerStateManager()->saveLayerState(name, mask, viewportId));
}

void ZaDbLayerState::restore(ZaDbDatabase* db, const ZaString& name, int restoreFlags, std::int32_t mask,
                             const ZaDbObjectId& viewportId) {
  zadb_layerstate_manager::orThrow(db->getLayerStateManager()->restoreLayerState(name, viewportId, restoreFlags, &mask));
}

void ZaDbLayerState::remove(ZaDbDatabase* db, const ZaString& name) {
  zadb_layerstate_manager::orThrow(db->getLayerStateManager()->deleteLayerState(name));
}

void ZaDbLayerState::rename(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName) {
  zadb_layerstate_manager::orThrow(db->getLayerStateManager()->renameLayerState(oldName, newName));
}

ZaResult ZaDbLayerState::saveGroup(ZaDbDatabase* db, const ZaString& name, const ZaDbObjectIdArray& ids,
                                   std::int32_t mask, std::uint32_t inFlags, std::uint32_t outFlags) {
  if (!db) return eNoDatabase;
  if (name.isEmpty()) return eInvalidInput;
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, true);
  LayerStateData state;
  state.fromGroup(db, ids, mask, inFlags, outFlags);
  zadb_layerstate_manager::write(db, xrec.get(), state);
  return eOk;
}

ZaResult ZaDbLayerState::addLayerStateLayers(const ZaString& name, const ZaDbObjectIdArray& ids) {
  namespace M = zadb_layerstate_manager;
  if (ids.isEmpty()) return eOk;
  ZaDbDatabase* db = ids[0].database();
  ZaSmartPtr<ZaDbXrecord> xrec = db ? layerState(db, name, false) : ZaSmartPtr<ZaDbXrecord>();
  if (!xrec) return eInvalidKey;
  LayerStateData state = M::read(db, xrec.get());
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(object.get());
    if (!layer) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbLayerTableRecord::desc());
    const ZaString layerName = layer->getName();
    if (std::any_of(state.layers.begin(), state.layers.end(),
                    [&](const LayerStateData::LayerState& e) { return e.name == layerName; }))
      continue;
    LayerStateData::LayerState entry;
    entry.name = layerName;
    entry.from(layer.get(), nullptr);
    state.layers.append(entry);
  }
  M::write(db, xrec.get(), state);
  return eOk;
}

ZaResult ZaDbLayerState::removeLayerStateLayers(ZaDbDatabase* db, const ZaString& name,
                                                const ZaArray<ZaString>& names) {
  namespace M = zadb_layerstate_manager;
  if (names.isEmpty()) return eOk;
  ZaSmartPtr<ZaDbXrecord> xrec = db ? layerState(db, name, false) : ZaSmartPtr<ZaDbXrecord>();
  if (!xrec) return eInvalidKey;
  const LayerStateData stored = M::read(db, xrec.get());
  LayerStateData kept = stored;
  kept.layers.setLogicalLength(0);
  for (const LayerStateData::LayerState& entry : stored.layers)
    if (!std::any_of(names.begin(), names.end(), [&](const ZaString& n) { return n == entry.name; }))
      kept.layers.append(entry);
  M::write(db, xrec.get(), kept);
  return eOk;
}
