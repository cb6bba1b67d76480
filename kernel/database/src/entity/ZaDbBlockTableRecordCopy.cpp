// A block copied from another and a block exchanging ids with another:
// what goes with the contents and what stays with the id.
#include <utility>

#include "database/entity/ZaDbBlockTableRecord.h"

namespace zadb_blkcopy {
/// The reference lists change hands whole; each lookup index is dropped
/// with its list rather than carried along.
void exchangeReferences(ZaDbBlockTableRecordImpl* a, ZaDbBlockTableRecordImpl* b) {
  std::swap(a->m_references, b->m_references);
  std::swap(a->m_referencesSorted, b->m_referencesSorted);
  a->forgetReferenceIndex();
  b->forgetReferenceIndex();
}
}  // namespace zadb_blkcopy

// The copy filer leaves the entity list alone (it would hand over ids that
// the source owns), so the entities are cloned here. It does carry the
// marker ids, which are owned as well: the block keeps its own markers
// (none yet for a block outside a drawing; closing makes them).
void ZaDbBlockTableRecord::copyFrom(const ZaRxObject* source) {
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  const ZaDbObjectId begin = impl->m_blockBeginId;
  const ZaDbObjectId end = impl->m_blockEndId;
  ZaDbSymbolTableRecord::copyFrom(source);
  impl->m_blockBeginId = begin;
  impl->m_blockEndId = end;
  const auto* from = static_cast<const ZaDbBlockTableRecord*>(source);
  impl->ZaEntityContainer::copyFrom(from->blockImpl());
}

// The references name the block by id: after the swap the object under
// that id must be the one that lists them.
void ZaDbBlockTableRecord::subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) {
  assertWriteEnabled(false, true);
  ZaSmartPtr<ZaDbObject> other = otherId.safeOpenObject(ZaDb::kForWrite, true);
  if (ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(other.get())) {
    block->assertWriteEnabled(false, true);
    zadb_blkcopy::exchangeReferences(blockImpl(), block->blockImpl());
  }
  ZaDbSymbolTableRecord::subSwapIdWith(otherId, swapXData, swapExtDict);
}
