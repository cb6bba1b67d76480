// Extension dictionaries of nested block references through a geometry
// explode: the copies keep the entries of their source's dictionary in
// memory until they join a database, then get clones of them.
#include "runtime/rx/RxDictionary.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaDbClone.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbIdMapping.h"

namespace zadb_blkref_nestedxdict {
/// The entries a geometry explode keeps on `impl`; made with `create`.
ZaRxDictionary* kept(ZaDbObjectImpl* impl, bool create) {
  if (!impl->transientExtDictionary() && create) impl->setTransientExtDictionary(zarxCreateRxDictionary().get());
  return static_cast<ZaRxDictionary*>(impl->transientExtDictionary());
}
}  // namespace zadb_blkref_nestedxdict

void ZaDbBlockReferenceImpl::putNestedXDictAfterExplode(ZaDbBlockReference* dest, const ZaDbBlockReference* src) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!dest || !src || src->extensionDictionary().openObject(obj, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(obj.get());
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(dest);
  if (!ext || impl->isDBRO()) return;
  if (!impl->database()) impl->setDatabase(src->database());
  ZaRxDictionary* kept = zadb_blkref_nestedxdict::kept(impl, true);
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = ext->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    // Fields are not carried over, and their key stands for in-memory fields.
    if (it->name() == ZaDbFileLiterals::kFieldDictionaryKey || kept->getAt(it->name())) continue;
    if (ZaSmartPtr<ZaDbObject> entry = it->getObject(ZaDb::kForRead)) kept->putAt(it->name(), entry.get());
  }
}

void ZaDbBlockReferenceImpl::applyNestedXDictAfterExplode(ZaDbBlockReference* ref) {
  ZaDbDatabase* db = ref ? ref->database() : nullptr;
  ZaDbObjectImpl* impl = ref ? ZaDbSystemInternals::getImpl(ref) : nullptr;
  ZaRxDictionary* kept = impl && db && !impl->isDBRO() ? zadb_blkref_nestedxdict::kept(impl, false) : nullptr;
  if (!kept) return;
  ZaArray<ZaDbObjectId> ids;
  for (ZaRxDictionaryIteratorPtr it = kept->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    const auto* entry = dynamic_cast<const ZaDbObject*>(it->object().get());
    if (entry && it->getKey() != ZaDbFileLiterals::kFieldDictionaryKey) ids.append(entry->objectId());
  }
  impl->setTransientExtDictionary(nullptr);
  if (ids.isEmpty()) return;
  db->addZaDbObject(ref);
  ref->createExtensionDictionary();
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMapping::createObject(ZaDb::kCloneObjects);
  mapping->setDestDb(db);
  ZaDbClone::deepCloneObjects(ids, ref->extensionDictionary(), *mapping);
}
