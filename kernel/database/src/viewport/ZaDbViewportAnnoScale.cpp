// A viewport's annotation scale: kept as an xrecord of its extension
// dictionary that names a scale list entry.
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleReactor.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_vpanno {

/// The scale list entry named by the viewport's record; null for none.
ZaDbObjectId recordedScale(const ZaDbViewport* vp) {
  ZaDbObjectId dictId = vp->extensionDictionary();
  ZaSmartPtr<ZaDbObject> obj;
  if (dictId.isNull() || dictId.openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(obj.get());
  ZaDbObjectId recId = dict ? dict->getAt(ZaDbFileLiterals::kViewportAnnoScaleInfo) : ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> rec;
  if (recId.isNull() || recId.openObject(rec, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(rec.get());
  ZaSmartPtr<ZaResBuf> chain = xrec ? xrec->rbChain(vp->database()) : ZaSmartPtr<ZaResBuf>();
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next())
    if (rb->restype() == 340) return rb->getObjectId(vp->database());
  return {};
}

/// The first entry of the scale list with that name, in entry order.
ZaDbObjectId entryNamed(ZaDbDatabase* db, const ZaString& name) {
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(db->getScaleListDictionaryId(true).safeOpenObject().get());
  if (!list) return {};
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> obj;
    if (it->objectId().openObject(obj, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(obj.get());
    if (scale && scale->scaleName() == name) return it->objectId();
  }
  return {};
}

/// The context of the database's annotation-scale collection bound to the
/// entry's name; null when the collection has none of that name.
ZaSmartPtr<ZaDbAnnotationScale> collectionContext(ZaDbDatabase* db, const ZaDbScale* entry) {
  ZaDbObjectContextManager* manager = db->objectContextManager();
  ZaDbObjectContextCollection* scales =
      manager ? manager->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!scales) return {};
  return ZaDbAnnotationScale::cast(scales->getContext(entry->scaleName()).get());
}

}  // namespace zadb_vpanno

ZaSmartPtr<ZaDbAnnotationScale> ZaDbViewport::annotationScale() const {
  assertReadEnabled();
  if (!database()) return {};
  const ZaDbObjectId id = zadb_vpanno::recordedScale(this);
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get());
  if (!entry) return {};
  if (ZaSmartPtr<ZaDbAnnotationScale> shared = zadb_vpanno::collectionContext(database(), entry.get())) return shared;
  ZaSmartPtr<ZaDbAnnotationScale> context = ZaDbAnnotationScale::createObject();
  if (!context) return {};
  context->copyFrom(entry.get());
  context->record().m_scaleId = id;
  return context;
}

// The annotation-scale reactors hear of the change, with `initializing`
// set when the viewport had no scale before.
ZaResult ZaDbViewport::setAnnotationScale(const ZaDbAnnotationScale* scale) {
  assertWriteEnabled();
  if (!scale) return eInvalidInput;
  const ZaString name = scale->getName();
  ZaSmartPtr<ZaDbAnnotationScale> current = annotationScale();
  if (current && current->getName() == name) return eOk;
  ZaDbDatabase* db = database();
  const ZaDbObjectId id = db ? zadb_vpanno::entryNamed(db, name) : ZaDbObjectId();
  if (id.isNull()) return eInvalidInput;
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(90);
  chain->setInt32(1);
  chain->setNext(ZaResBuf::newRb(340).get())->setObjectId(id);
  ZaSmartPtr<ZaDbXrecord> rec = createXrecord(ZaDbFileLiterals::kViewportAnnoScaleInfo);
  if (const ZaResult result = rec->setFromRbChain(chain.get(), db); result != eOk) return result;
  rec.release();
  if (ZaDbAnnotationScaleReactorMgr* manager = zadbGetAnnotationScaleReactorMgr())
    manager->fire_AnnotationScaleChanged(db, this, scale, current.isNull());
  return eOk;
}
