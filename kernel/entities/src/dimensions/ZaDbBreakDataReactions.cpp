// How break data follows the objects that break its dimension: changes are
// passed on to the dimension unless they travel round a cycle of
// dimensions breaking each other, and an erased breaking object takes its
// break, and with the last one the break data, out of the dimension.
#include "entities/dimensions/ZaDbBreakData.h"

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBreakDataWatcherPE, ZaDbEvalWatcherPE)

namespace ZaDbBreakDataReactionsDetail {
// One instance serves all break data, which is why its methods receive the watching object as an
// argument.
ZaStaticRxObject<ZaDbBreakDataWatcherPE> g_watcher;

/// Loading, or the other object being undone, keeps break data still.
bool quiet(const ZaDbObject* self, const ZaDbObject* other) {
  ZaDbDatabase* db = self->database();
  if (db && db->isDatabaseLoading()) return true;
  // A null `other` counts as not being undone.
  return other && ZaDbSystemInternals::getImpl(other)->hasFlag(ZaDbObjectImpl::kUndoing);
}

/// The break data a dimension keeps, open for read; null when none.
ZaSmartPtr<ZaDbBreakData> breakDataOf(const ZaDbEntity* entity) {
  // Goes from the extension dictionary to the entry under the break data key; a missing
  // dictionary, or an object that is no dictionary, ends in a null pointer.
  const ZaDbObjectId dictId = entity->extensionDictionary();
  ZaSmartPtr<ZaDbObject> dictObj;
  if (dictId.isNull() || dictId.openObject(dictObj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBreakData>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) return ZaSmartPtr<ZaDbBreakData>();
  return ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForRead).get());
}

/// The dimension the first id of the path names, open for read.
ZaSmartPtr<ZaDbDimension> breakingDimension(const ZaDbBreakPointRef* ref) {
  ZaDbXrefFullSubentPath path;
  ref->getBreakPointId(path);
  ZaSmartPtr<ZaDbObject> obj;
  if (path.objectIds().isEmpty() || path.objectIds()[0].openObject(obj, ZaDb::kForRead) != eOk)
    return ZaSmartPtr<ZaDbDimension>();
  // The cast gives null for a breaking object that is not a dimension, such as a line, and the
  // search for cycles does not go further there.
  return ZaDbDimension::cast(obj.get());
}
}  // namespace ZaDbBreakDataReactionsDetail

// Walks depth first through the dimensions that break `entity`, and on meeting one already visited
// sets m_cycle on the break data that began the walk. If A and B break each other, a walk from A
// collects B, then A, and stops when it meets B again.
bool ZaDbBreakDataImpl::getDimensionReference(const ZaDbEntity* entity, ZaArray<ZaDbObjectId>* visited) {
  using namespace ZaDbBreakDataReactionsDetail;
  ZaSmartPtr<ZaDbBreakData> data = breakDataOf(entity);
  if (!data) return false;
  ZaDbBreakPointRefArray refs;
  data->getBreakPointRef(refs);
  for (const ZaDbBreakPointRefPtr& ref : refs) {
    ZaSmartPtr<ZaDbDimension> dim = breakingDimension(ref.get());
    if (!dim) continue;
    if (visited->contains(dim->objectId())) {
      m_cycle = 1;
      return true;
    }
    visited->append(dim->objectId());
    if (getDimensionReference(dim.get(), visited)) return true;
  }
  return false;
}

void ZaDbBreakData::modified(const ZaDbObject* object) {
  assertNotifyEnabled();
  ZaDbBreakDataImpl* impl = breakImpl();
  if (impl->m_dimId.isNull() || ZaDbBreakDataReactionsDetail::quiet(this, object)) return;
  const ZaDbDimension* dim = ZaDbDimension::cast(object).get();
  // An object that is no dimension cannot be part of a cycle of dimensions, so its change goes on
  // without a search.
  if (!dim) {
    impl->ZaDbObjectImpl::modified(this, object);
    return;
  }
  // The flag is left by an earlier notice that found a cycle. It silences one further notice from
  // a dimension and is then cleared, so the notice after that searches again.
  if (impl->m_cycle == 1) {
    impl->m_cycle = 0;
    return;
  }
  ZaArray<ZaDbObjectId> visited;
  // A walk that returns true has found a cycle, and passing the change on would send it round
  // again.
  if (!impl->getDimensionReference(dim, &visited)) impl->ZaDbObjectImpl::modified(this, object);
}

void ZaDbBreakData::erased(const ZaDbObject* object, bool erasing) {
  assertNotifyEnabled();
  ZaDbBreakDataImpl* impl = breakImpl();
  if (impl->m_dimId.isNull() || ZaDbBreakDataReactionsDetail::quiet(this, object)) return;
  assertWriteEnabled();
  const ZaDbObjectId gone = object->objectId();
  for (std::size_t i = 0; i < impl->m_refs.length(); ++i) {
    ZaDbXrefFullSubentPath path;
    impl->m_refs[i]->getBreakPointId(path);
    if (path.objectIds().isEmpty() || path.objectIds()[0] != gone) continue;
    impl->m_refs.removeAt(i);
    // One notice takes out at most one reference, the first that matches; leaving the loop also
    // avoids stepping on with shifted indices.
    break;
  }
  // Comes after the removal because the watcher looks at the remaining references to decide
  // whether the break data goes too.
  ZaSmartPtr<ZaDbEvalWatcherPE> pe = ZaDbEvalWatcherPE::cast(this);
  if (pe) ZaSmartPtr<ZaDbBreakDataWatcherPE>(pe.get())->erased(this, object, erasing);
}

void ZaDbBreakDataWatcherPE::modified(ZaDbObject* watcher, const ZaDbObject* changed) {
  ZaSmartPtr<ZaDbBreakData> data(watcher);
  const ZaDbObjectId dimId = data->dimObjId();
  // A change of the dimension itself must not mark it as changed once more.
  if (changed->objectId() == dimId || dimId.isErased()) return;
  ZaSmartPtr<ZaDbObject> dim;
  // Nothing is altered on the dimension; the call merely records it as modified so that it is
  // brought up to date.
  if (dimId.openObject(dim, ZaDb::kForWrite) == eOk && dim) dim->assertWriteEnabled(true, true);
}

void ZaDbBreakDataWatcherPE::erased(ZaDbObject* watcher, const ZaDbObject* erased, bool erasing) {
  ZaSmartPtr<ZaDbBreakData> data(watcher);
  const ZaDbObjectId dimId = data->dimObjId();
  if (!erasing || erased->objectId() == dimId || dimId.isErased()) return;
  ZaSmartPtr<ZaDbObject> dim = dimId.safeOpenObject(ZaDb::kForWrite);
  ZaDbBreakPointRefArray refs;
  data->getBreakPointRef(refs);
  // Other breaks remain, so the dictionary entry stays.
  if (!refs.isEmpty()) return;
  ZaSmartPtr<ZaDbObject> dictObj;
  if (dim->extensionDictionary().openObject(dictObj, ZaDb::kForWrite) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) return;
  dict->remove(ZaDbFileLiterals::kBreakDataDictKey);
  const bool empty = dict->numEntries() == 0;
  // Both pointers keep the dictionary open and have to be dropped before the dimension releases
  // it. The count was taken beforehand for the same reason.
  dictObj = nullptr;
  dict = nullptr;
  if (empty) dim->releaseExtensionDictionary();
}

void ZaDbBreakDataWatcherPE::attach() {
  // Registered under the base protocol, which is the class ZaDbBreakData::erased asks for when it
  // looks up its watcher.
  ZaDbBreakData::desc()->addX(ZaDbEvalWatcherPE::desc(), &ZaDbBreakDataReactionsDetail::g_watcher);
}
void ZaDbBreakDataWatcherPE::detach() {
  // The descriptor can be null when the class is not registered, and then there is nothing to
  // remove.
  if (ZaDbBreakData::desc()) ZaDbBreakData::desc()->delX(ZaDbEvalWatcherPE::desc());
}
