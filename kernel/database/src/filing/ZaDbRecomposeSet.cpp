// The objects a save to an older version split up: listed in a record of
// the named-objects dictionary by the save, taken back by the next load,
// which then composes their annotative data again and keeps the ids the
// file listed for the saves that follow.
#include <algorithm>
#include <set>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_recompose {

ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> opened = db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite);
  return ZaDbDictionary::cast(opened.get());
}

ZaSmartPtr<ZaDbXrecord> record(ZaDbDictionary* dict) {
  ZaSmartPtr<ZaDbObject> opened = dict->getAt(ZaDbFileLiterals::kRecomposeDataKey).openObject(ZaDb::kForWrite);
  return ZaDbXrecord::cast(opened.get());
}

void dropRecord(ZaDbDictionary* dict, ZaDbXrecord* xrec) {
  dict->remove(ZaDbFileLiterals::kRecomposeDataKey);
  xrec->erase(true);
}

/// 90 = 1, then 330 = each id in handle order (the set orders by stub,
/// which differs from run to run).
ZaSmartPtr<ZaResBuf> chainOf(const std::set<ZaDbObjectId>& ids) {
  std::vector<ZaDbObjectId> ordered(ids.begin(), ids.end());
  std::sort(ordered.begin(), ordered.end(),
            [](const ZaDbObjectId& a, const ZaDbObjectId& b) { return a.getHandle() < b.getHandle(); });
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(90);
  head->setInt32(1);
  ZaSmartPtr<ZaResBuf> last = head;
  for (const ZaDbObjectId& id : ordered) {
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(330);
    item->setObjectId(id);
    last->setNext(item.get());
    last = item;
  }
  return head;
}

}  // namespace zadb_recompose

void ZaDbDatabaseImpl::saveRecomposeSet(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_recompose::namedObjects(db);
  if (!dict) return;
  ZaSmartPtr<ZaDbXrecord> xrec = zadb_recompose::record(dict.get());
  if (m_recompose.empty()) {
    if (xrec) zadb_recompose::dropRecord(dict.get(), xrec.get());
    return;
  }
  if (!xrec) {
    xrec = ZaSmartPtr<ZaDbXrecord>(new ZaDbXrecord, kZaRxObjAttach);
    db->addZaDbObject(xrec.get());
    dict->setAt(ZaDbFileLiterals::kRecomposeDataKey, xrec.get());
  }
  xrec->setFromRbChain(zadb_recompose::chainOf(m_recompose).get());
  dict->downgradeOpen();
}

// The record stays in the drawing as read: the loaders mark what they read
// unchanged after this, and a write of the drawing as read must carry the
// list with the objects it names. Every save's conversion replaces the
// record or removes it (saveRecomposeSet).
void ZaDbDatabaseImpl::loadRecomposeSet(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> nod = db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead);
  ZaDbDictionary* dict = ZaDbDictionary::cast(nod.get());
  ZaSmartPtr<ZaDbObject> opened = dict ? dict->getAt(ZaDbFileLiterals::kRecomposeDataKey).openObject(ZaDb::kForRead)
                                       : ZaSmartPtr<ZaDbObject>();
  ZaDbXrecord* xrec = ZaDbXrecord::cast(opened.get());
  if (!xrec) return;
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(db); rb; rb = rb->next()) {
    if (rb->restype() != 330) continue;
    const ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle());
    if (!id.isNull()) m_recompose.insert(id);
  }
}

void ZaDbDatabaseImpl::keepRecomposeAsRead() {
  m_recomposeAsRead.swap(m_recompose);
  m_recompose.clear();
}

void ZaDbDatabaseImpl::relistRecomposeAsRead() {
  m_recompose.clear();
  for (const ZaDbObjectId& id : m_recomposeAsRead)
    if (!id.isErased()) m_recompose.insert(id);
}

namespace {
bool isDimension(const ZaDbObject* object) {
  for (const ZaRxClass* cls = object->isA(); cls; cls = cls->myParent())
    if (cls->name() == ZaDbFileLiterals::kDimensionClassName) return true;
  return false;
}
}  // namespace

void zadbComposeAnnotativeObjects(ZaDbDatabase* db) {
  const std::set<ZaDbObjectId> ids = ZaDbDatabaseImpl::getImpl(db)->recomposeSet();
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite);
    if (!object || !ZaDbSystemInternals::getImpl(object.get())->contextDataManager()) continue;
    ZaDbObjectContextPE* pe = zadbObjectContextPE(object);
    if (!pe) continue;
    // A dimension composed after the load keeps the blocks its file
    // stores: the compose is no edit of its graphics.
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
    const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
    try {
      pe->compose(object.get());
    } catch (const ZaError&) {
      // One object that does not compose leaves the others to be composed.
    }
    if (isDimension(object.get())) impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  }
}

void ZaDbDatabaseImpl::saveRecomposeSetForSave(ZaDbDatabase* db) {
  if (m_recompose == m_recomposeAsRead) return;
  saveRecomposeSet(db);
}

void zadbComposeRecomposeSet(ZaDbDatabase* db) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  try {
    zadbComposeAnnotativeObjects(db);
  } catch (...) {
    impl->keepRecomposeAsRead();
    throw;
  }
  impl->keepRecomposeAsRead();
}
