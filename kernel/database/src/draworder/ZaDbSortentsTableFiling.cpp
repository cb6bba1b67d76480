// The draw-order table in DWG and DXF (its entries and owner block) and
// its audit: the owner block repaired, duplicate sort handles renumbered.
#include "database/draworder/ZaDbSortentsTable.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the draw-order table and audits it. In DWG the stream is a count, the owner
// block, then sort handle and entity for each entry; reader and writer must keep that sequence
// alike. In DXF each entity (331) comes before its handle (5). Both readers fill the maps directly
// and then mark them valid, while both writers first bring the maps up to date from the pairs. The
// audit checks the owner block first and goes on to duplicate handles only when that block is
// usable or has been repaired.
ZaResult ZaDbSortentsTable::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSortentsTableImpl* impl = tableImpl();
  const std::int32_t count = filer->rdInt32();
  // Each entry takes at least a byte for its handle and one for its id.
  if (count > 0) zadbCheckCount(filer, count, 2);
  // Old pairs and maps are discarded before the new entries arrive, so reading into a table
  // already in use does not mix two orders. A count of zero or less still reads the owner block
  // and leaves the table without entries.
  impl->handlePairs().setLogicalLength(0);
  impl->invalidateMaps();
  impl->setOwnerBlockId(filer->rdSoftPointerId());
  for (std::int32_t i = 0; i < count; ++i) {
    const ZaDbHandle sortHandle = filer->rdDbHandle();
    impl->updateHandleMaps(sortHandle, filer->rdSoftPointerId());
  }
  impl->setValidMaps();
  return eOk;
}

ZaResult ZaDbSortentsTable::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbSortentsTableImpl* impl = tableImpl();
  const ZaDb::FilerType type = filer->filerType();
  // The cloning filers get a count of zero and the owner block, so the copy reads back with no
  // entries of its own. The two fields must still be written, because dwgInFields reads them
  // regardless of filer type.
  if (type == ZaDb::kDeepCloneFiler || type == ZaDb::kWblockCloneFiler) {
    filer->wrInt32(0);
    filer->wrSoftPointerId(impl->getOwnerBlockId());
    return eOk;
  }
  // The editing methods may have left the maps invalid, so they are refreshed before the count is
  // taken; count and loop must see the same entries.
  impl->updateMapFromHandlePairs();
  filer->wrInt32(std::int32_t(impl->entries().size()));
  filer->wrSoftPointerId(impl->getOwnerBlockId());
  for (const auto& [entity, sortHandle] : impl->entries()) {
    filer->wrDbHandle(sortHandle);
    filer->wrSoftPointerId(entity);
  }
  return eOk;
}

ZaResult ZaDbSortentsTable::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  ZaDbSortentsTableImpl* impl = tableImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kSortentsTableClassName);
  filer->wrObjectId(330, impl->getOwnerBlockId(true));
  impl->updateMapFromHandlePairs();
  for (const auto& [entity, sortHandle] : impl->entries()) {
    filer->wrObjectId(331, entity);
    filer->wrHandle(5, sortHandle);
  }
  return eOk;
}

ZaResult ZaDbSortentsTable::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this subclass marker is not an error: the table keeps its state and the call
  // reports eOk.
  if (!filer->atSubclassData(ZaDbFileLiterals::kSortentsTableClassName)) return eOk;
  ZaDbSortentsTableImpl* impl = tableImpl();
  ZaDbObjectId entity;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 330: impl->setOwnerBlockId(filer->rdObjectId()); break;
      case 331: entity = filer->rdObjectId(); break;
      // A handle completes the entry begun by the latest 331, so the entity is kept across loop
      // passes. If the two groups came in the opposite order, each handle would go to the
      // preceding entity.
      case 5: impl->updateHandleMaps(filer->rdHandle(), entity); break;
      default: break;
    }
  }
  impl->setValidMaps();
  return eOk;
}

// ----- Audit -----
namespace zadb_sortentsfiling {
// The host's text wins; the fallback is used without a drawing, without services or when the
// service returns an empty text.
ZaString message(ZaDbDatabase* db, unsigned code, const wchar_t* fallback) {
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  ZaString text = services ? services->formatMessage(code) : ZaString();
  return text.isEmpty() ? ZaString(fallback) : text;
}

ZaString withArg(ZaString text, const ZaString& arg) {
  text.replace(ZaString(L"%ls"), arg);
  return text;
}
}  // namespace zadb_sortentsfiling

void ZaDbSortentsTableImpl::audit(ZaAuditInfo* info) {
  using zadb_sortentsfiling::message;
  ZaDbObjectImpl::audit(info);
  const bool fix = info->fixErrors();
  ZaDbDatabase* db = database();
  bool ok = true;
  ZaSmartPtr<ZaDbObject> owner;
  const ZaDbObjectId blockId = getOwnerBlockId(true);
  if (blockId.openObject(owner, ZaDb::kForRead) != eOk || !ZaDbBlockTableRecord::cast(owner.get())) {
    ok = false;
    info->errorsFound(1);
    info->printError(objectId().openObject(ZaDb::kForRead).get(),
                     zadb_sortentsfiling::withArg(message(db, 769, ZaDbFileLiterals::kSortentsAuditBlock),
                                                  zaDbGetObjectIdName(blockId)),
                     message(db, 563, L"Invalid"), message(db, 584, L"Repaired"));
    ZaSmartPtr<ZaDbObject> dict = ownerId().openObject(ZaDb::kForRead);
    // The candidate is the owner of the table's own owner. It is adopted only if it opens as a
    // block table record, and only when fixing is on; otherwise ok stays false and the duplicates
    // are not examined.
    const ZaDbObjectId candidate = dict ? dict->ownerId() : ZaDbObjectId();
    if (fix && !candidate.isNull() && ZaDbBlockTableRecord::cast(candidate.openObject(ZaDb::kForRead).get())) {
      m_ownerBlockId = candidate;
      info->errorsFixed(1);
      ok = true;
    }
  }
  if (ok) auditDuplicates(info, fix);
}

// Runs of pairs on one sort handle: each run counted once; with fix its
// later pairs (and any pushed into by them) get the next handles up.
void ZaDbSortentsTableImpl::auditDuplicates(ZaAuditInfo* info, bool fix) {
  using zadb_sortentsfiling::message;
  updateHandlePairs();
  if (m_handlePairs.isEmpty()) return;
  ZaDbDatabase* db = database();
  ZaDbHandlePairArray& pairs = m_handlePairs;
  const std::uint32_t n = pairs.length();
  // The lowest handle still free after the pairs handled so far.
  std::uint64_t next = std::uint64_t(pairs[0].first);
  int groups = 0;
  for (std::uint32_t j = 0; j < n;) {
    // The end of the run is found before any handle in it changes, because the comparison needs
    // the original value.
    std::uint32_t k = j + 1;
    while (k < n && pairs[k].first == pairs[j].first) ++k;
    if (std::uint64_t(pairs[j].first) < next && fix) pairs[j].first = ZaDbHandle(next++);
    ++j;
    if (j < k) {
      info->printError(objectId().openObject(ZaDb::kForRead).get(),
                       zadb_sortentsfiling::withArg(message(db, 593, L"%ls"), zaDbGetHandleName(pairs[j].first)),
                       message(db, 620, ZaDbFileLiterals::kSortentsAuditDuplicates), zaDbGetHandleName(ZaDbHandle(next)));
      ++groups;
    }
    if (fix)
      for (; j < k; ++j) pairs[j].first = ZaDbHandle(std::uint64_t(pairs[j - 1].first) + 1);
    else
      j = k;
    next = std::uint64_t(pairs[j - 1].first) + 1;
  }
  // Handles are renumbered only from a duplicate run onwards, so without a run nothing has changed
  // and the maps can stay valid.
  if (groups == 0) return;
  info->errorsFound(groups);
  if (!fix) return;
  info->errorsFixed(groups);
  invalidateMaps();
}
