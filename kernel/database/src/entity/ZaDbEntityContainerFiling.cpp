// The list part of an owner's record in DWG and DXF.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"

#include <set>

void ZaEntityContainer::clearAc15List() {
  m_walker = nullptr;
  m_firstPending.setNull();
  m_lastPending.setNull();
}

void ZaEntityContainer::dwgOutFields(ZaDbDwgFiler* filer) const {
  const_cast<ZaEntityContainer*>(this)->verifyContent();
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kUndoFiler) {
    if (!filer->isPersistentMode()) return;
    filer->wrBool(true);
    filer->wrInt32(std::int32_t(m_entries.size()));
    for (const ZaDbContainerEntry& e : m_entries) filer->wrHardOwnershipId(e.id);
    return;
  }
  if (type == ZaDb::kFileFiler && filer->dwgVersion() <= ZaDb::kDHL_1015) {
    saveAc15List(filer);
    return;
  }
  bool keepDeleted = type == ZaDb::kIdXlateFiler;
  std::int32_t count = 0;
  if (m_dbroContent)
    for (const ZaDbContainerEntry& e : m_entries) count += keepDeleted || !isDeleted(e);
  bool countFirst = type != ZaDb::kFileFiler;
  if (countFirst) filer->wrInt32(count);
  if (m_dbroContent)
    for (const ZaDbContainerEntry& e : m_entries)
      if (keepDeleted || !isDeleted(e)) filer->wrHardOwnershipId(e.id);
  if (!countFirst) filer->wrInt32(count);
}

void ZaEntityContainer::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kUndoFiler && !filer->isPersistentMode()) return;
  if (type == ZaDb::kUndoFiler && !filer->rdBool()) return;
  if (type == ZaDb::kFileFiler && filer->dwgVersion() <= ZaDb::kDHL_1015) {
    loadAc15List(filer);
    return;
  }
  std::int32_t count = filer->rdInt32();
  if (count < 0) throw ZaError_DwgObjectImproperlyRead();
  zadbCheckCount(filer, count, 1);
  ZaDbContainerEntries read;
  for (std::int32_t i = 0; i < count; ++i) read.push_back({filer->rdHardOwnershipId(), nullptr});
  if (type == ZaDb::kCopyFiler) return;
  clearEntityList();
  m_entries = std::move(read);
  clearAc15List();
}

void ZaEntityContainer::dxfOutFields(ZaDbDxfFiler* filer) const {
  if (filer->filerType() != ZaDb::kFileFiler) return;
  const_cast<ZaEntityContainer*>(this)->verifyContent();
  for (auto it = newIterator(true, true); !it->done(); it->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false)) e->dxfOut(filer);
}

void ZaEntitySeqEndContainer::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaEntityContainer::dwgOutFields(filer);
  filer->wrHardOwnershipId(m_seqEndId);
}

void ZaEntitySeqEndContainer::dwgInFields(ZaDbDwgFiler* filer) {
  ZaEntityContainer::dwgInFields(filer);
  ZaDbObjectId id = filer->rdHardOwnershipId();
  m_seqEndId = filer->filerType() == ZaDb::kCopyFiler ? ZaDbObjectId() : id;
}

void ZaEntitySeqEndContainer::dxfOut(ZaDbDxfFiler* filer) const {
  if (filer->filerType() != ZaDb::kFileFiler) return;
  ZaEntityContainer::dxfOutFields(filer);
  if (ZaSmartPtr<ZaDbEntity> end = openSequenceEnd(ZaDb::kForRead)) end->dxfOut(filer);
}

// ----- The R2000-and-earlier list form -----
namespace {
ZaSmartPtr<ZaDbEntity> zaDbAc15Open(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    if (id.isNull() || id.openObject(obj, ZaDb::kForRead, true) != eOk) return {};
  } catch (const ZaError&) {
    return {};
  }
  return ZaDbEntity::cast(obj.get());
}

ZaDbEntityImpl* zaDbAc15Impl(const ZaSmartPtr<ZaDbEntity>& e) {
  return static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(e.get()));
}
}  // namespace

void ZaEntityContainer::saveAc15List(ZaDbDwgFiler* filer) const {
  std::vector<ZaDbObjectId> live;
  for (const ZaDbContainerEntry& e : m_entries)
    if (!isDeleted(e) && e.id) live.push_back(e.id);
  filer->wrSoftPointerId(live.empty() ? ZaDbObjectId() : live.front());
  filer->wrSoftPointerId(live.empty() ? ZaDbObjectId() : live.back());
  for (std::size_t i = 0; i < live.size(); ++i) {
    ZaSmartPtr<ZaDbEntity> e = zaDbAc15Open(live[i]);
    if (!e) continue;
    ZaDbEntityImpl* r = zaDbAc15Impl(e);
    if (r->hasEntityStub())
      if (ZaDbDatabase* db = live[i].database(); db && db->appServices()) db->appServices()->warning(eSelfReference);
    r->attachEntityStub(i ? live[i - 1] : ZaDbObjectId(), i + 1 < live.size() ? live[i + 1] : ZaDbObjectId());
    filer->addReference(live[i], ZaDb::kHardOwnershipRef);
  }
}

void ZaEntityContainer::loadAc15List(ZaDbDwgFiler* filer) {
  m_firstPending = filer->rdSoftPointerId();
  m_lastPending = filer->rdSoftPointerId();
  loadAc15Content(filer);
}

// The entities of the list may not be read yet: the list stays pending
// until its first use (or until the reader of the file verifies it).
void ZaEntityContainer::loadAc15Content(ZaDbDwgFiler* filer) {
  if (!m_firstPending.isNull()) filer->addReference(m_firstPending, ZaDb::kSoftOwnershipRef);
}

void ZaEntityContainer::verifyContent(ZaAuditInfo* audit) {
  if (!isFullyLoaded()) closeInput(audit);
}

void ZaEntityContainer::closeInput(ZaAuditInfo* audit) {
  std::set<ZaDbStub*> taken;
  for (ZaDbObjectId id = m_firstPending; !id.isNull() && taken.insert(id).second;) {
    m_entries.push_back({id, nullptr});
    ZaSmartPtr<ZaDbEntity> e = zaDbAc15Open(id);
    ZaSharedPtr<ZaEntityStub> stub = e ? zaDbAc15Impl(e)->detachEntityStub() : ZaSharedPtr<ZaEntityStub>();
    if (stub.isNull()) break;
    id = stub->next;
  }
  m_dbroContent = true;
  ZaDbObjectId foundLast = m_entries.empty() ? ZaDbObjectId() : ZaDbObjectId(m_entries.back().id);
  if (m_lastPending != foundLast) repairAc15List(audit, foundLast);
  clearAc15List();
}

void ZaEntityContainer::repairAc15List(ZaAuditInfo* audit, const ZaDbObjectId& foundLast) {
  ZaDbObjectImpl* owner = dbObjectImpl();
  ZaDbDatabase* db = owner->database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  if (!audit) {
    if (services) services->warning(eInvalidInput);
    return;
  }
  ZaString what = services ? services->formatMessage(760) : ZaString();
  audit->printError(static_cast<ZaDbObject*>(owner->getObject()), what,
                    services ? services->formatMessage(563) : ZaString(),
                    services ? services->formatMessage(584) : ZaString());
  audit->errorsFound(1);
  audit->errorsFixed(1);
  // The chain leading back from the recorded last entity, in forward order.
  std::set<ZaDbStub*> seen;
  for (const ZaDbContainerEntry& e : m_entries) seen.insert(e.id);
  std::size_t at = m_entries.size();
  for (ZaDbObjectId id = m_lastPending; !id.isNull() && id != foundLast && seen.insert(id).second;) {
    ZaSmartPtr<ZaDbEntity> e = zaDbAc15Open(id);
    if (!e) break;
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(at), {id, nullptr});
    ZaSharedPtr<ZaEntityStub> stub = zaDbAc15Impl(e)->detachEntityStub();
    if (stub.isNull()) break;
    id = stub->prev;
  }
}
