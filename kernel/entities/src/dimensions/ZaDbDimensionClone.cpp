// The dimension's cloning hooks, which decide whether a copy may keep
// sharing its dimension block, and its reaction to a change of its style.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectReactor.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDimensionWatcherPE, ZaDbEvalWatcherPE)

namespace ZaDbDimensionCloneDetail {
ZaStaticRxObject<ZaDbDimensionWatcherPE> g_watcher;

/// The contexts whose wblock clones must not tie a dimension to a named
/// block of the destination: insert, objects, explode of inserts, insert
/// copy and wblock of objects.
bool guardsNamedBlocks(ZaDb::DeepCloneType type) {
  const int t = int(type);
  return t == 6 || t == 8 || t == 9 || t == 10 || t == 11;
}
}  // namespace ZaDbDimensionCloneDetail

void ZaDbDimension::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbEntity::appendToOwner(pair, owner, mapping);
  ZaSmartPtr<ZaDbDimension> source = ZaDbDimension::cast(pair.key().safeOpenObject(ZaDb::kForRead).get());
  if (!source || mapping.deepCloneContext() != ZaDb::kCloneObjects) return;
  ZaDbIdPair block(source->dimBlockId());
  const bool single = mapping.compute(block) && block.isCloned() && source->isSingleDimBlockReference();
  dimImpl()->m_singleBlockReference = single;
  if (!single) recordGraphicsModified(true);
}

ZaSmartPtr<ZaDbObject> ZaDbDimension::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaSmartPtr<ZaDbObject> clone = ZaDbEntity::subWblockClone(mapping, owner, primary);
  ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(clone.get());
  if (!dim || !ZaDbDimensionCloneDetail::guardsNamedBlocks(mapping.deepCloneContext())) return clone;
  ZaSmartPtr<ZaDbObject> obj;
  if (dimBlockId().openObject(obj, ZaDb::kForRead) != eOk) return clone;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
  ZaDbDatabase* dest = mapping.destDb();
  if (!block || block->isAnonymous() || !dest || dest == mapping.origDb()) return clone;
  if (!dest->blockIdOf(block->getName()).isNull()) dim->setDimBlockId(ZaDbObjectId(), true);
  return clone;
}

// Only a change of its own style that matters to the block's graphics
// marks the dimension; a rename or a change played back by undo does not,
// nor any change while the drawing loads or converts.
void ZaDbDimension::modified(const ZaDbObject* object) {
  assertNotifyEnabled();
  if (object->objectId() != dimImpl()->m_dimStyle) return;
  ZaDbDatabase* db = database();
  if (db && (db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->isDatabaseConverting())) return;
  if (ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing)) return;
  if (!ZaDbDimStyleTableRecordImpl::isModifiedForRecompute(object)) return;
  dimImpl()->ZaDbObjectImpl::modified(this, object);
}

// A dimension told of a change is open for notify only: it is opened for
// write by its id to be marked, and left alone when that fails.
void ZaDbDimensionWatcherPE::modified(ZaDbObject* watcher, const ZaDbObject*) {
  ZaSmartPtr<ZaDbDimension> dim(watcher);
  if (dim->isWriteEnabled()) {
    dim->assertWriteEnabled(true, true);
    return;
  }
  ZaSmartPtr<ZaDbObject> opened;
  if (dim->objectId().openObject(opened, ZaDb::kForWrite) == eOk && opened) opened->assertWriteEnabled(true, true);
}

void ZaDbDimensionWatcherPE::attach() {
  ZaDbDimension::desc()->addX(ZaDbEvalWatcherPE::desc(), &ZaDbDimensionCloneDetail::g_watcher);
}
void ZaDbDimensionWatcherPE::detach() {
  if (ZaDbDimension::desc()) ZaDbDimension::desc()->delX(ZaDbEvalWatcherPE::desc());
}
