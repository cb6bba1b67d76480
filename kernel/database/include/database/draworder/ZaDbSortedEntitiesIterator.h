// The walk of a block's entities in draw order: the handle pairs of the
// block's draw-order table, handed out slot by slot.
#pragma once

#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbEntityContainer.h"

class ZaDbBlockTableRecord;

/// Holds the table for its life. A walk must not cross a change of the
/// draw order; start or seek again after one.
class ZaDbSortedEntitiesIterator : public ZaDbObjectIterator {
 public:
  static ZaSmartPtr<ZaDbObjectIterator> createObject(ZaDbSortentsTable* table, const ZaDbBlockTableRecord* block,
                                                     bool atBeginning, bool skipErased);
  ZaDbSortedEntitiesIterator(ZaDbSortentsTable* table, const ZaDbBlockTableRecord* block, bool atBeginning,
                             bool skipErased);

  void start(bool atBeginning, bool skipErased) override;
  bool done() const override;
  ZaDbObjectId objectId() const override;
  ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode, bool openErased) override;
  void step(bool forward, bool skipErased) override;
  /// At the first slot of the id's sort key (the first slot for a null
  /// id); always true.
  bool seek(const ZaDbObjectId& id) override;
  bool seek(const ZaDbEntity* entity) override;
  /// Draw order rebuilt, then at the slot of `id`.
  void start(const ZaDbObjectId& id, bool atBeginning, bool skipErased);

 private:
  ZaDbSortentsTableImpl* impl() const { return ZaDbSortentsTableImpl::getImpl(m_table.get()); }
  std::int64_t count() const { return std::int64_t(impl()->handlePairs().length()); }
  void skipDummyItems(bool forward, bool skipErased);
  void position(bool atBeginning);

  ZaSmartPtr<ZaDbSortentsTable> m_table;
  /// Slot index: -1 before the first, count() past the last.
  std::int64_t m_pos = 0;
  bool m_forward = true;
  bool m_skipErased = true;
};
