// The list part of an owner's record in DWG and DXF.
#include "ZaDbDwgFiler.h"
#include "ZaDbDxfFiler.h"
#include "ZaDbEntityContainer.h"
#include "ZaError.h"

void ZaEntityContainer::clearAc15List() {
  m_walker = nullptr;
  m_firstPending.setNull();
  m_lastPending.setNull();
}

void ZaEntityContainer::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kUndoFiler) {
    if (!filer->isPersistentMode()) return;
    filer->wrBool(true);
    filer->wrInt32(std::int32_t(m_entries.size()));
    for (const ZaDbContainerEntry& e : m_entries) filer->wrHardOwnershipId(e.id);
    return;
  }
  if (type == ZaDb::kFileFiler && filer->dwgVersion() <= ZaDb::kDHL_1015) {
    // TODO-INTEGRATION: the entities' previous and next links join with
    // entity stubs; the first and last entries are written already.
    ZaDbObjectId first, last;
    for (const ZaDbContainerEntry& e : m_entries)
      if (!isDeleted(e)) (first.isNull() ? first : last) = e.id;
    filer->wrSoftPointerId(first);
    filer->wrSoftPointerId(last.isNull() ? first : last);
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
    m_firstPending = filer->rdSoftPointerId();
    m_lastPending = filer->rdSoftPointerId();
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
