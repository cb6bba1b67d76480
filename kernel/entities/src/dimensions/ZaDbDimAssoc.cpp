// The dimension associativity object: slots, posting to a dimension,
// reactors on the geometry, filing, cloning, audit and save conversion.
#include "entities/dimensions/ZaDbDimAssoc.h"

#include <set>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaDbObjectToProxy.h"

namespace ZaDbDimAssocDetail {
// Also the number of bits in assocFlag(), whose values therefore run from 0 to 15.
constexpr int kSlots = 4;

/// The application text of the class: four parts joined by "|", each
/// label's value 18 characters after the start of its part, 128 in all.
ZaString appName() {
  std::wstring text = L"\"";
  text += ZaDbFileLiterals::kDimAssocClassName;
  text += L"|Product Desc:     Dimension associativity";
  text += L"|Company:          ZaPdf";
  text += L"|WEB Address:      none";
  // 127 characters with the opening quote, so the closing quote brings the text to 128; resize
  // pads with blanks or cuts as needed.
  text.resize(127, L' ');
  text += L"\"";
  return ZaString(text.c_str());
}

// For accessors that return no status, so a bad index throws. The unsigned comparison catches
// negative values too: -1 becomes the largest unsigned number.
int checkedSlot(int index) {
  if (unsigned(index) >= unsigned(kSlots)) throw ZaError_InvalidIndex();
  return index;
}

bool isUndoing(const ZaDbObject* object) {
  return ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing);
}

// An object without a database counts as not loading.
bool isLoading(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db && db->isDatabaseLoading();
}

/// Adds or removes `reactor` on the object of `id` when it opens for write.
void setReactor(const ZaDbObjectId& id, const ZaDbObjectId& reactor, bool add) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite) != eOk || !obj) return;
  if (add) obj->addPersistentReactor(reactor);
  else obj->removePersistentReactor(reactor);
}

/// The ids of the main and intersection path of `ref`, then those of its
/// previous-point reference when that is another object.
void collectIds(const ZaDbOsnapPointRef* ref, ZaArray<ZaDbObjectId>& ids) {
  for (const ZaDbObjectId& id : ref->mainPath().objectIds()) ids.append(id);
  for (const ZaDbObjectId& id : ref->intPath().objectIds()) ids.append(id);
  const ZaDbOsnapPointRefPtr last = ref->lastPointRef();
  // The comparison stops a reference that names itself as its previous point from recursing
  // without end.
  if (last && last.get() != ref) collectIds(last.get(), ids);
}

// A null id stands for an empty path, so callers need no length check.
ZaDbObjectId firstId(const ZaDbFullSubentPath& path) {
  return path.objectIds().isEmpty() ? ZaDbObjectId() : path.objectIds()[0];
}

/// Whether a path survives a clone: every id mapped, or the first mapped
/// and a block reference whose nested ids stay behind.
bool pathSurvives(const ZaDbFullSubentPath& path, const ZaDbIdMapping& mapping) {
  const ZaArray<ZaDbObjectId>& ids = path.objectIds();
  for (std::size_t i = 0; i < ids.length(); ++i) {
    ZaDbIdPair pair(ids[i]);
    // compute() succeeds when the id has a counterpart in the clone.
    if (mapping.compute(pair)) continue;
    // Without the outermost object the path has nothing to start from in the copy.
    if (i == 0) return false;
    ZaSmartPtr<ZaDbObject> first;
    return ids[0].openObject(first, ZaDb::kForRead) == eOk && ZaDbBlockReference::cast(first.get());
  }
  // An empty path survives as well, having nothing that could be left behind.
  return true;
}

/// Removes the slots of `clone` whose geometry was not cloned with it.
void pruneClone(ZaDbDimAssoc* clone, const ZaDbIdMapping& mapping) {
  // Works through removePointRef, so reactors are dropped along with the slots, and the clone
  // gives up its association altogether once the last slot is gone.
  for (int i = 0; i < kSlots; ++i) {
    const ZaDbOsnapPointRefPtr ref = clone->pointRef(i);
    if (!ref) continue;
    ZaDbFullSubentPathArray paths;
    ref->getEntities(paths, true);
    bool ok = true;
    // One lost path is enough to lose the slot.
    for (const ZaDbFullSubentPath& p : paths) ok = ok && pathSurvives(p, mapping);
    if (!ok) clone->removePointRef(i);
  }
}

ZaSmartPtr<ZaDbObject> checkedClone(ZaSmartPtr<ZaDbObject> made, const ZaDbIdMapping& mapping) {
  // The base class may make no clone, and then there is nothing to prune.
  if (!made) return made;
  ZaSmartPtr<ZaDbDimAssoc> clone(made.get());
  pruneClone(clone.get(), mapping);
  return made;
}
}  // namespace ZaDbDimAssocDetail

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbDimAssoc, ZaDbObject)
ZaRxObjectPtr ZaDbDimAssoc::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbDimAssoc, kZaRxObjAttach); }
void ZaDbDimAssoc::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The class may be registered once; a second call throws and leaves the descriptor alone.
  if (g_pZaDbDimAssocDesc) throw ZaError(eExtendedError);
  g_pZaDbDimAssocDesc = newZaRxClass(ZaDbFileLiterals::kDimAssocClassName, ZaDbObject::desc(), &pseudoConstructor,
                                     ZaDb::kDHL_1012, 0, 0, ZaDbFileLiterals::kDimAssocDxfName,
                                     ZaDbDimAssocDetail::appName(), appNameChangeFunc, 0x180);
}

ZaDbDimAssoc::ZaDbDimAssoc() : ZaDbObject(new ZaDbDimAssocImpl) {}

ZaDbObjectId ZaDbDimAssoc::dimObjId() const {
  assertReadEnabled();
  return assocImpl()->m_dimId;
}
void ZaDbDimAssoc::setDimObjId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  assocImpl()->m_dimId = id;
}
ZaDbDimAssoc::RotatedDimType ZaDbDimAssoc::rotatedDimType() const {
  assertReadEnabled();
  return RotatedDimType(assocImpl()->m_rotatedType);
}
void ZaDbDimAssoc::setRotatedDimType(RotatedDimType type) {
  assertWriteEnabled();
  assocImpl()->m_rotatedType = std::uint8_t(type);
}
bool ZaDbDimAssoc::isTransSpatial() const {
  assertReadEnabled();
  return assocImpl()->m_transSpatial;
}
void ZaDbDimAssoc::setTransSpatial(bool value) {
  assertWriteEnabled();
  assocImpl()->m_transSpatial = value;
}

// Nothing is stored for the flag: bit i is set when slot i holds a reference. Slots 0 and 2 filled
// give 1 + 4 = 5.
int ZaDbDimAssoc::assocFlag() const {
  assertReadEnabled();
  int flag = 0;
  for (int i = 0; i < ZaDbDimAssocDetail::kSlots; ++i)
    if (assocImpl()->m_refs[i]) flag |= 1 << i;
  return flag;
}
bool ZaDbDimAssoc::assocFlag(int index) const {
  assertReadEnabled();
  return bool(assocImpl()->m_refs[ZaDbDimAssocDetail::checkedSlot(index)]);
}
// Brings the slots in line with the low four bits and ignores higher ones: 5 fills slots 0 and 2
// and empties 1 and 3.
void ZaDbDimAssoc::setAssocFlag(int flags) {
  for (int i = 0; i < ZaDbDimAssocDetail::kSlots; ++i) setAssocFlag(i, (flags & (1 << i)) != 0);
}
void ZaDbDimAssoc::setAssocFlag(int index, bool value) {
  assertWriteEnabled();
  ZaDbOsnapPointRefPtr& slot = assocImpl()->m_refs[ZaDbDimAssocDetail::checkedSlot(index)];
  // A filled slot that is to stay filled keeps its reference and data.
  if (bool(slot) == value) return;
  // The new reference is a default one; its geometry has to be set by the caller afterwards.
  if (value) slot = ZaDbOsnapPointRef::createObject();
  else slot.release();
}
ZaDbOsnapPointRefPtr ZaDbDimAssoc::pointRef(int index) const {
  assertReadEnabled();
  return assocImpl()->m_refs[ZaDbDimAssocDetail::checkedSlot(index)];
}
// Changes the slot alone. Reactors on the geometry are set by addToPointRefReactor, which subClose
// runs when a new object is first closed.
void ZaDbDimAssoc::setPointRef(int index, const ZaDbOsnapPointRefPtr& ref) {
  assertWriteEnabled();
  assocImpl()->m_refs[ZaDbDimAssocDetail::checkedSlot(index)] = ref;
}
ZaResult ZaDbDimAssoc::setPointRefReactor(int index, bool) {
  return unsigned(index) < unsigned(ZaDbDimAssocDetail::kSlots) ? eOk : eInvalidIndex;
}

// Stores this object in the extension dictionary of the dimension, creating that dictionary if
// needed, and ties the two together by id and reactor. The geometry gets its reactors later, in
// subClose.
ZaResult ZaDbDimAssoc::post(const ZaDbObjectId& dimId, ZaDbObjectId& assocId, bool) {
  ZaSmartPtr<ZaDbObject> obj;
  if (dimId.isNull() || dimId.openObject(obj, ZaDb::kForWrite) != eOk || !obj) return eNullObjectId;
  ZaSmartPtr<ZaDbEntity> dim(obj.get());
  if (dim->extensionDictionary().isNull()) dim->createExtensionDictionary();
  ZaSmartPtr<ZaDbObject> dictObj;
  if (dim->extensionDictionary().openObject(dictObj, ZaDb::kForWrite) != eOk || !dictObj) return eNotApplicable;
  ZaSmartPtr<ZaDbDictionary> dict(dictObj.get());
  // An object that is already in a database must not be added again, so posting it a second time
  // just sets the entry.
  if (!isDBRO()) dim->database()->addZaDbObject(this, dict->objectId());
  assocId = dict->setAt(ZaDbFileLiterals::kDimAssocDictKey, this);
  assertWriteEnabled();
  assocImpl()->m_dimId = dimId;
  // Needs the id that setAt returned, so it cannot come earlier.
  dim->addPersistentReactor(assocId);
  return eOk;
}

void ZaDbDimAssoc::addToDimensionReactor(bool add) {
  ZaSmartPtr<ZaDbObject> dim = assocImpl()->m_dimId.safeOpenObject(ZaDb::kForWrite);
  if (add) dim->addPersistentReactor(objectId());
  else dim->removePersistentReactor(objectId());
}

void ZaDbDimAssoc::addToPointRefReactor() {
  const ZaDbObjectId self = objectId();
  // Reactors are stored by id, and an object outside a database has none to give.
  if (self.isNull()) throw ZaError(eNoDatabase);
  // The ids are gathered before any object is opened for write, so the references are not walked
  // while reactors change.
  ZaArray<ZaDbObjectId> ids;
  for (const ZaDbOsnapPointRefPtr& ref : assocImpl()->m_refs)
    if (ref) ZaDbDimAssocDetail::collectIds(ref.get(), ids);
  for (const ZaDbObjectId& id : ids) ZaDbDimAssocDetail::setReactor(id, self, true);
}

ZaResult ZaDbDimAssoc::updateDimension(bool recompute, bool) {
  ZaSmartPtr<ZaDbObject> obj;
  if (assocImpl()->m_dimId.openObject(obj, ZaDb::kForWrite) != eOk || !obj) return eNullObjectPointer;
  ZaSmartPtr<ZaDbDimension> dim(obj.get());
  // The points have to follow the geometry first, as the block is rebuilt from them.
  followGeometry(dim.get());
  dim->recomputeDimBlock(recompute);
  return eOk;
}

// The set drops duplicates, so geometry shared by several slots appears once. The result is in id
// order, not slot order, and replaces what `ids` held.
ZaResult ZaDbDimAssoc::getDimAssocGeomIds(ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  std::set<ZaDbObjectId> found;
  for (const ZaDbOsnapPointRefPtr& ref : assocImpl()->m_refs) {
    if (!ref) continue;
    for (const ZaDbObjectId& id : ref->mainPath().objectIds())
      if (!id.isNull()) found.insert(id);
    for (const ZaDbObjectId& id : ref->intPath().objectIds())
      if (!id.isNull()) found.insert(id);
  }
  ids.clear();
  for (const ZaDbObjectId& id : found) ids.append(id);
  return eOk;
}

// Undoes the links in two stages, first the geometry and then the dimension. The slots themselves
// are not emptied.
void ZaDbDimAssoc::removeAssociativity(bool) {
  const ZaDbObjectId self = objectId();
  ZaArray<ZaDbObjectId> geom;
  getDimAssocGeomIds(geom);
  // Done before the dimension is looked at, so the geometry is released even when the dimension is
  // null or erased.
  for (const ZaDbObjectId& id : geom) ZaDbDimAssocDetail::setReactor(id, self, false);
  const ZaDbObjectId dimId = assocImpl()->m_dimId;
  // While ids are in flux the dimension id cannot be relied on, so the dimension is left
  // untouched.
  if (dimId.isNull() || dimId.isErased() || assocImpl()->hasFlag(ZaDbObjectImpl::kIdsInFlux)) return;
  ZaSmartPtr<ZaDbObject> dim = dimId.safeOpenObject(ZaDb::kForWrite);
  dim->removePersistentReactor(self);
  ZaSmartPtr<ZaDbObject> dictObj;
  if (dim->extensionDictionary().openObject(dictObj, ZaDb::kForWrite) == eOk)
    if (ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get())) dict->remove(ZaDbFileLiterals::kDimAssocDictKey);
  // Closes the dictionary, which is still open for write, before the dimension releases it.
  dictObj = nullptr;
  dim->releaseExtensionDictionary();
}

// Drops the reactors that only this slot needed, then the reference, then the whole association if
// no slot is left. Removing from an empty slot succeeds and changes nothing.
ZaResult ZaDbDimAssoc::removePointRef(int index) {
  using namespace ZaDbDimAssocDetail;
  if (unsigned(index) >= unsigned(kSlots)) return eInvalidIndex;
  assertWriteEnabled();
  ZaDbOsnapPointRefPtr* refs = assocImpl()->m_refs;
  if (!refs[index]) return eOk;
  // Compares with the first ids in the other slots. If slots 0 and 1 both measure to one line,
  // removing slot 0 keeps the reactor on it, and removing slot 1 later takes it off.
  auto sharedElsewhere = [&](const ZaDbObjectId& id) {
    for (int i = 0; i < kSlots; ++i)
      if (i != index && refs[i] && (firstId(refs[i]->mainPath()) == id || firstId(refs[i]->intPath()) == id))
        return true;
    return false;
  };
  const ZaDbObjectId self = objectId();
  for (const ZaDbFullSubentPath* path : {&refs[index]->mainPath(), &refs[index]->intPath()}) {
    const ZaDbObjectId first = firstId(*path);
    if (first.isNull() || sharedElsewhere(first)) continue;
    setReactor(first, self, false);
    // For a nested path the next object inwards has a reactor as well, set by
    // addToPointRefReactor.
    if (path->objectIds().length() >= 2) setReactor(path->objectIds()[1], self, false);
  }
  // Has to follow the loop, which reads the paths that belong to this reference.
  refs[index].release();
  // Reached with the slot already empty, so the flag is 0 exactly when this was the last
  // reference.
  if (assocFlag() == 0) removeAssociativity();
  return eOk;
}

// Empty slots are passed over, so an association without references gives true.
bool ZaDbDimAssoc::isAllGeomErased() const {
  assertReadEnabled();
  for (const ZaDbOsnapPointRefPtr& ref : assocImpl()->m_refs)
    if (ref && !ref->isGeomErased()) return false;
  return true;
}

void ZaDbDimAssoc::subClose() {
  using namespace ZaDbDimAssocDetail;
  // Sets the reactors on the first close of a new object, when it has an id. Objects being loaded
  // or undone are left alone, as are erased ones and those with ids in flux.
  if (objectId().isNull() || isLoading(this) || isUndoing(this) || isErased() || !isNewObject() ||
      assocImpl()->hasFlag(ZaDbObjectImpl::kIdsInFlux))
    return;
  addToPointRefReactor();
}

void ZaDbDimAssoc::modifiedGraphics(const ZaDbObject* object) {
  assertNotifyEnabled();
  if (ZaDbDimAssocDetail::isLoading(this) || ZaDbDimAssocDetail::isUndoing(object)) return;
  // A graphics change is passed on as an ordinary modification notice.
  assocImpl()->modified(this, object);
}
void ZaDbDimAssoc::openedForModify(const ZaDbObject* object) {
  assertNotifyEnabled();
  if (ZaDbDimAssocDetail::isLoading(this) || ZaDbDimAssocDetail::isUndoing(this)) return;
  assocImpl()->openedForModify(this, object);
}
// The evaluation watcher takes no copy or erase notices; nothing to pass on.
void ZaDbDimAssoc::copied(const ZaDbObject*, const ZaDbObject*) { assertNotifyEnabled(); }
void ZaDbDimAssoc::erased(const ZaDbObject*, bool) { assertNotifyEnabled(); }

// Both ways of cloning end in checkedClone, so a copy made without some of its geometry loses the
// slots concerned.
ZaSmartPtr<ZaDbObject> ZaDbDimAssoc::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return ZaDbDimAssocDetail::checkedClone(ZaDbObject::subDeepClone(mapping, owner, primary), mapping);
}
ZaSmartPtr<ZaDbObject> ZaDbDimAssoc::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return ZaDbDimAssocDetail::checkedClone(ZaDbObject::subWblockClone(mapping, owner, primary), mapping);
}

void ZaDbDimAssocImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  auto* self = static_cast<ZaDbObject*>(getObject());
  ZaSmartPtr<ZaDbObject> dim;
  // A null dimension id counts as an error just like one that cannot be opened.
  if (!self || !info || (!m_dimId.isNull() && m_dimId.openObject(dim, ZaDb::kForRead) == eOk && dim)) return;
  info->errorsFound(1);
  info->printError(self, ZaString(L"Dimension Id ") + zaDbGetObjectIdName(m_dimId), L"Invalid", L"Removed");
  // The error is counted and reported in any case; the object is erased only when the audit is
  // allowed to fix.
  if (info->fixErrors()) self->erase(true);
}

// Older saves drop the association, except where the round trip keeps it
// (the proxy of R13 and R14 DXF files is made by decomposeForSave of the
// object).
void ZaDbDimAssocImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // Formats up to AC1009 lose the association whatever the round trip setting is.
  if (version <= ZaDb::kDHL_1009) {
    object->erase(true);
    return;
  }
  ZaDbDatabase* db = database();
  // Null without a database, or when its services are of another type; the round trip then counts
  // as on.
  auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // Without host services SAVEROUNDTRIP has its default, on.
  if (version <= ZaDb::kDHL_1015 && services && !services->getSAVEROUNDTRIP()) {
    object->erase(true);
    return;
  }
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
}

ZaSmartPtr<ZaDbObject> ZaDbDimAssoc::decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                                      ZaDbObjectId& replaceId, bool& exchangeXData) {
  ZaSmartPtr<ZaDbObject> replacement = ZaDbObject::decomposeForSave(saveType, version, replaceId, exchangeXData);
  // A proxy is made only for DXF up to AC1014, and only when the base class has named no
  // replacement, neither as an object nor as an id. An AC1015 DXF file thus takes whatever the
  // base class returned.
  if (replacement || !replaceId.isNull() || saveType == ZaDb::kDwg || version > ZaDb::kDHL_1014) return replacement;
  exchangeXData = true;
  return zaObjectToProxy(this, version, ZaDb::MaintReleaseVer(0));
}
