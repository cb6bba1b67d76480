// A block reference's place in its block's list of references, its close
// and identity hand-over, copying between references and the property
// changes it passes to its sequence end.
#include "database/entity/ZaDbBlockReference.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaFlatFiler.h"

namespace {
ZaDbBlockTableRecordImpl* zaDbBlkRefOpenRecordForWrite(const ZaDbObjectId& id, ZaSmartPtr<ZaDbBlockTableRecord>& held) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite) != eOk) return nullptr;
  held = ZaDbBlockTableRecord::cast(obj.get());
  return held ? held->blockImpl() : nullptr;
}
}  // namespace

void ZaDbBlockReferenceImpl::setBlockRecordId(ZaDbObject* self, const ZaDbObjectId& id) {
  if (id == m_blockRecordId) return;
  ZaDbObjectId refId = self->objectId();
  if (!refId.isNull()) ZaDbBlockTableRecordImpl::removeReferenceId(m_blockRecordId, refId);
  m_blockRecordId = id;
  ZaSmartPtr<ZaDbBlockTableRecord> held;
  ZaDbBlockTableRecordImpl* record = zaDbBlkRefOpenRecordForWrite(id, held);
  if (record && !refId.isNull()) m_inBlockReferenceList = ZaDbBlockTableRecordImpl::addReferenceId(record, refId);
}

void ZaDbBlockReference::setBlockTableRecord(const ZaDbObjectId& id) {
  assertWriteEnabled();
  refImpl()->setBlockRecordId(this, id);
}

void ZaDbBlockReference::subClose() {
  ZaDbEntity::subClose();
  if (!isModified()) return;
  ZaDbBlockReferenceImpl* r = refImpl();
  if (isDBRO()) r->addSeqEndIfNotPresent();
  if (!r->m_inBlockReferenceList && isDBRO()) {
    ZaSmartPtr<ZaDbBlockTableRecord> held;
    if (ZaDbBlockTableRecordImpl* record = zaDbBlkRefOpenRecordForWrite(r->m_blockRecordId, held))
      r->m_inBlockReferenceList = ZaDbBlockTableRecordImpl::addReferenceId(record, objectId());
  }
  addCurrentScaleIfNone();
}

void ZaDbBlockReference::addCurrentScaleIfNone() {
  ZaDbDatabase* db = database();
  if (!db || !isWriteEnabled() || db->isDatabaseLoading() || !refImpl()->isAnnotative()) return;
  if (ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo()) return;
  ZaDbObjectContextDataManager* manager = refImpl()->createContextDataManager();
  ZaDbContextDataSubManager* store = manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!store) {
    store = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
    manager->addSubManager(store);
  }
  ZaSmartPtr<ZaDbAnnotationScale> scale = db->getCANNOSCALE();
  ZaRxObjectPtr ext(queryX(ZaDbObjectContextInterface::desc()), kZaRxObjAttach);
  auto* pe = dynamic_cast<ZaDbObjectContextInterface*>(ext.get());
  if (store->getDataCount() == 0 && scale && pe) pe->addContext(this, *scale);
}

void ZaDbBlockReference::subHandOverTo(ZaDbObject* newObject) {
  assertReadEnabled();
  ZaDbEntity::subHandOverTo(newObject);
  ZaDbBlockReferenceImpl* r = refImpl();
  r->m_inBlockReferenceList = false;
  if (ZaSmartPtr<ZaDbBlockReference> other = ZaDbBlockReference::cast(newObject)) {
    other->refImpl()->m_inBlockReferenceList = true;
  } else {
    ZaDbBlockTableRecordImpl::removeReferenceId(r->m_blockRecordId, objectId());
  }
}

void ZaDbBlockReference::copyFrom(const ZaRxObject* source) {
  if (!source) throw ZaError(eNullObjectPointer);
  if (source->isA() == isA()) {
    ZaDbEntity::copyFrom(source);
    return;
  }
  ZaSmartPtr<ZaDbBlockReference> from = ZaDbBlockReference::cast(source);
  if (!from) throw ZaError(eWrongObjectType);
  from->assertReadEnabled();
  ZaDbObjectImpl* src = ZaDbSystemInternals::getImpl(from.get());
  ZaSmartPtr<ZaDbDwgFiler> filer = zadbCreateCopyFiler(src->database());
  src->dwgOutXData(filer.get());
  from->ZaDbBlockReference::dwgOutFields(filer.get());
  assertWriteEnabled();
  ZaDbObjectImpl* dst = ZaDbSystemInternals::getImpl(this);
  if (!dst->database()) dst->setDatabase(src->database());
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaArray<ZaDbObjectId> reactors = dst->persistentReactors();
  dst->dwgInXData(filer.get());
  ZaDbBlockReference::dwgInFields(filer.get());
  dst->persistentReactors() = reactors;
  src->fire_copied(from.get(), this);
}

// ----- Property changes passed to the sequence end -----
namespace {
template <class F>
void zaDbBlkRefOnSeqEnd(const ZaDbBlockReferenceImpl* r, F apply) {
  if (ZaSmartPtr<ZaDbEntity> end = r->openSequenceEnd(ZaDb::kForWrite)) apply(*end);
}
}  // namespace

void ZaDbBlockReferenceImpl::setSubentsColorId(const ZaDbObjectId& id) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setColorId(id, true); });
}
void ZaDbBlockReferenceImpl::setSubentsLayer(const ZaDbObjectId& id) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setLayer(id, true, false); });
}
void ZaDbBlockReferenceImpl::setSubentsLinetype(const ZaDbObjectId& id) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setLinetype(id, true); });
}
void ZaDbBlockReferenceImpl::setSubentsMaterial(const ZaDbObjectId& id) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setMaterial(id, true); });
}
void ZaDbBlockReferenceImpl::setSubentsVisualStyle(const ZaDbObjectId& id, ZaDbEntity::VisualStyleType type) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setVisualStyle(id, type, true); });
}
void ZaDbBlockReferenceImpl::setSubentsPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setPlotStyleName(type, id, true); });
}
void ZaDbBlockReferenceImpl::setSubentsPropertiesFrom(const ZaDbEntity* source) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setPropertiesFrom(source, true); });
}
void ZaDbBlockReferenceImpl::setSubentsDatabaseDefaults(ZaDbDatabase* db) {
  zaDbBlkRefOnSeqEnd(this, [&](ZaDbEntity& e) { e.setDatabaseDefaults(db, false); });
}
