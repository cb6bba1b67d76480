// Whether a block is annotative: its own extended data, or for an anonymous
// representation that of the block its tag names; turning a block's
// annotative content into plain content, and giving its references the
// current annotation scale.
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaResBuf.h"

namespace zadb_blockanno {
/// The block the representation tag of an anonymous block names; null
/// without a tag whose last item is a handle, or for another object.
ZaSmartPtr<ZaDbBlockTableRecord> taggedBlock(const ZaDbBlockTableRecordImpl* record) {
  ZaDbDatabase* db = record->database();
  ZaSmartPtr<ZaResBuf> rb = record->xData(ZaDbFileLiterals::kRegAppBlockRepBTag, false);
  if (!db || rb.isNull()) return ZaSmartPtr<ZaDbBlockTableRecord>();
  while (!rb->next().isNull()) rb = rb->next();
  if (rb->restype() != 1005) return ZaSmartPtr<ZaDbBlockTableRecord>();
  ZaSmartPtr<ZaDbObject> obj;
  ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle());
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockTableRecord>();
  return ZaDbBlockTableRecord::cast(obj.get());
}
}  // namespace zadb_blockanno

bool ZaDbBlockTableRecordImpl::isAnnotative() const {
  if (testFlag(kAnonymous))
    if (ZaSmartPtr<ZaDbBlockTableRecord> tagged = zadb_blockanno::taggedBlock(this))
      return ZaDbSystemInternals::getImpl(tagged.get())->isAnnotativeByXdata();
  return isAnnotativeByXdata();
}

namespace zadb_blockanno {
/// Counts a reference to an annotative block; unless `countOnly`, the
/// reference is exploded into the space that owns it and erased.
bool postProcessReference(ZaDbBlockReference* ref, bool countOnly) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().safeOpenObject(ZaDb::kForRead).get());
  if (!block || !block->blockImpl()->isAnnotative()) return false;
  if (countOnly) return true;
  ref->upgradeOpen();
  ref->explodeToOwnerSpace();
  ref->erase(true);
  return true;
}

/// Counts an annotative entity; unless `countOnly`, it stops being one.
bool postProcessEntity(ZaDbEntity* entity, bool countOnly) {
  if (!ZaDbSystemInternals::getImpl(entity)->isAnnotative()) return false;
  if (countOnly) return true;
  entity->upgradeOpen();
  const ZaSmartPtr<ZaRxObject> x(entity->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
  if (auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get())) pe->setAnnotative(entity, false);
  return true;
}
}  // namespace zadb_blockanno

void ZaDbBlockTableRecord::postProcessAnnotativeBTR(int& count, bool countOnly, bool) {
  assertReadEnabled();
  count = 0;
  for (auto it = blockImpl()->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(it->objectId().safeOpenObject(ZaDb::kForRead).get());
    if (!entity) continue;
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(entity.get());
    const bool counted = ref ? zadb_blockanno::postProcessReference(ref.get(), countOnly)
                             : zadb_blockanno::postProcessEntity(entity.get(), countOnly);
    if (counted) ++count;
  }
}

void ZaDbBlockTableRecord::addAnnoScalestoBlkRefs(bool scale) {
  assertReadEnabled();
  ZaDbDatabase* db = database();
  if (!db) return;
  ZaSmartPtr<ZaDbAnnotationScale> current = db->getCANNOSCALE();
  double factor = 1.0;
  if (scale && current) current->getScale(factor);
  const std::vector<ZaDbObjectId> refs = blockImpl()->m_references;
  for (const ZaDbObjectId& id : refs) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(object.get());
    if (!ref) continue;
    ZaRxObjectPtr ext(ref->queryX(ZaDbObjectContextInterface::desc()), kZaRxObjAttach);
    if (auto* pe = dynamic_cast<ZaDbObjectContextInterface*>(ext.get()); pe && current) pe->addContext(ref.get(), *current);
    ref->setScaleFactors(ZaGeScale3d(scale ? factor : 1.0));
  }
}
