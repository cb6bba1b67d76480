// The translation of a block's references after its entities were replaced
// by copies: the references and the objects they own are made to point at
// the new entities.
#include "database/entity/ZaDbBlockTableRecord.h"

#include "database/entity/ZaDbBlockRefXlateFiler.h"
#include "database/object/ZaDbIdMapping.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blockxlate {
/// Translates the object of `id` when it opens for write.
void translateIfWritable(const ZaDbObjectId& id, ZaDbBlockRefXlateFiler& filer) {
  // Both the direct references and the objects they own come through here, so the filer gets each
  // object already open for write.
  ZaSmartPtr<ZaDbObject> object;
  // A null id or an object that refuses write access is passed over without an error, so that one
  // locked reference doesn't stop the translation of the others.
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) return;
  filer.translateObject(object.get(), false);
}
}  // namespace zadb_blockxlate

void translateLocalReferences(const ZaDbBlockTableRecord* record, ZaDbBlockRefXlateFiler& filer) {
  // Just the direct, live references are taken; the list is a copy, so the translation can't
  // disturb the loop.
  for (const ZaDbObjectId& ref : record->getBlockReferenceIds(true, false))
    zadb_blockxlate::translateIfWritable(ref, filer);
  // The owned objects are drained after the references, since it is the same filer that hands them
  // out. It is asked again after every translation, so an id it gains meanwhile is still taken.
  for (ZaDbObjectId owned; filer.takeOwned(owned);) zadb_blockxlate::translateIfWritable(owned, filer);
}

void ZaDbBlockTableRecordImpl::translateReferences(ZaDbBlockTableRecord* record, ZaDbIdMapping& mapping) {
  ZaStaticRxObject<ZaDbBlockRefXlateFiler> filer(mapping);
  translateLocalReferences(record, filer);
  // A dynamic block is also shown through anonymous blocks with references of their own, which the
  // first pass doesn't reach.
  if (!zadbIsBlockDynamic(record)) return;
  ZaArray<ZaDbObjectId> representations;
  zadbGetAnonymousBlockIds(record->objectId(), representations);
  for (const ZaDbObjectId& id : representations) {
    // Read access is enough for the block, as just its references are changed.
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
    if (block) translateLocalReferences(block.get(), filer);
  }
}

void collectTranslationMap(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord* first,
                           const ZaDbBlockTableRecord* second) {
  // Erased entities are walked and opened too, so that an erasure on one side doesn't shift the
  // pairs behind it.
  ZaSmartPtr<ZaDbObjectIterator> a = first->blockImpl()->newIterator(true, false);
  ZaSmartPtr<ZaDbObjectIterator> b = second->blockImpl()->newIterator(true, false);
  for (; !a->done() && !b->done(); a->step(true, false), b->step(true, false)) {
    ZaSmartPtr<ZaDbEntity> from = a->entity(ZaDb::kForRead, true), to = b->entity(ZaDb::kForRead, true);
    if (!from && !to) continue;
    // Pairing stops at the first difference but keeps the pairs already made: line, circle, arc
    // against line, circle, text gives two pairs.
    if (!from || !to || from->isA() != to->isA()) return;
    mapping.assign(ZaDbIdPair(from->objectId(), to->objectId(), false, true, false));
  }
}

void ZaDbBlockTableRecordImpl::translateReferences(ZaDbBlockTableRecord* record, const ZaDbBlockTableRecord* other) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(other->database());
  mapping->setDestDb(record->database());
  mapping->setDeepCloneContext(ZaDb::DeepCloneType(0));
  mapping->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  collectTranslationMap(*mapping, record, other);
  std::unique_ptr<ZaDbIdMappingIter> pairs = mapping->newIterator();
  pairs->start();
  // Without a single pair there is nothing to redirect, and the references aren't opened at all.
  if (!pairs->done()) translateReferences(record, *mapping);
}
