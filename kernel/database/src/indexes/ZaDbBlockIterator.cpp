// The block iterators: the plain walk forwarding to the block's own object
// iterator, and the factories that hand the filtered walks to the indexes.
#include "database/indexes/ZaDbBlockIterator.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbIndexFilterManager.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBlockIterator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFilteredBlockIterator, ZaDbBlockIterator)

bool ZaDbFilteredBlockIterator::buffersForComposition() const { return false; }
void ZaDbFilteredBlockIterator::addToBuffer(const ZaDbObjectId&) {}

/// The plain walk: the block is held for the iterator's life, its object
/// iterator from the first `start` on. Before `start` the walk acts as one
/// past its end.
class ZaDbBlockIteratorImpl : public ZaDbBlockIterator {
 public:
  explicit ZaDbBlockIteratorImpl(const ZaDbBlockTableRecord* block)
      : m_block(const_cast<ZaDbBlockTableRecord*>(block)) {}
  // Stored order, not draw order: an index walks what the block holds.
  void start() override { m_entities = m_block->newIterator(true, true, false); }
  ZaDbObjectId next() override {
    if (!m_entities) return ZaDbObjectId();
    m_entities->step(true, true);
    return m_entities->objectId();
  }
  ZaDbObjectId id() const override { return m_entities ? m_entities->objectId() : ZaDbObjectId(); }
  bool seek(const ZaDbObjectId& id) override { return m_entities && m_entities->seek(id); }

 private:
  ZaSmartPtr<ZaDbBlockTableRecord> m_block;
  ZaSmartPtr<ZaDbObjectIterator> m_entities;
};

ZaSmartPtr<ZaDbBlockIterator> ZaDbBlockIterator::newBlockIterator(const ZaDbBlockTableRecord* block) {
  if (!block) return ZaSmartPtr<ZaDbBlockIterator>();
  return ZaRxObjectImpl<ZaDbBlockIteratorImpl, ZaDbBlockIterator>::createObject(block);
}

namespace zadb_blockiter {
/// A fresh index of `cls` built over the block; null when the class makes
/// no index.
ZaSmartPtr<ZaDbIndex> transientIndex(const ZaDbBlockTableRecord* block, ZaRxClass* cls) {
  ZaSmartPtr<ZaDbIndex> index = ZaDbIndex::cast(cls ? cls->create().get() : nullptr);
  if (!index) return index;
  ZaDbIndexUpdateDataImpl data;
  data.setObjectBeingIndexedId(block->objectId());
  index->rebuildFull(data.publicData());
  return index;
}
}  // namespace zadb_blockiter

ZaSmartPtr<ZaDbFilteredBlockIterator> ZaDbBlockIterator::newFilteredIterator(const ZaDbBlockTableRecord* block,
                                                                             const ZaDbFilter* filter) {
  if (!block || !filter) throw ZaError(eNullObjectPointer);
  ZaRxClass* cls = filter->indexClass();
  ZaSmartPtr<ZaDbIndex> index = ZaDbIndexFilterManager::getIndex(block, cls, ZaDb::kForRead);
  if (!index) index = zadb_blockiter::transientIndex(block, cls);
  if (!index) return ZaSmartPtr<ZaDbFilteredBlockIterator>();
  return ZaDbFilteredBlockIterator::cast(index->newIterator(filter).get());
}

ZaSmartPtr<ZaDbFilteredBlockIterator> ZaDbBlockIterator::newCompositeIterator(
    const ZaDbBlockTableRecord* block, const ZaArray<const ZaDbFilter*>& filters) {
  if (!block) throw ZaError(eNullObjectPointer);
  if (filters.isEmpty()) throw ZaError(eInvalidInput);
  if (filters.length() == 1) return newFilteredIterator(block, filters[0]);
  return ZaSmartPtr<ZaDbFilteredBlockIterator>();
}
