// The draw-order walk over a table's handle pairs.
#include "database/draworder/ZaDbSortedEntitiesIterator.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"

// Walks a block's entities in draw order, forwards or backwards, as an index into the table's
// handle pairs. The constructor and both start methods have the table rebuild its pairs if needed
// before they set the position. Afterwards skipDummyItems moves the index past entries that are
// not to be shown, so callers land on a usable entity or on the end.
ZaSmartPtr<ZaDbObjectIterator> ZaDbSortedEntitiesIterator::createObject(ZaDbSortentsTable* table,
                                                                        const ZaDbBlockTableRecord* block,
                                                                        bool atBeginning, bool skipErased) {
  return ZaSmartPtr<ZaDbObjectIterator>(
      ZaRxObjectImpl<ZaDbSortedEntitiesIterator>::createObject(table, block, atBeginning, skipErased).get());
}

ZaDbSortedEntitiesIterator::ZaDbSortedEntitiesIterator(ZaDbSortentsTable* table, const ZaDbBlockTableRecord* block,
                                                       bool atBeginning, bool skipErased)
    : m_table(table), m_forward(atBeginning), m_skipErased(skipErased) {
  // Has to come first, as updateHandlePairs opens the block through this id.
  impl()->setOwnerBlockId(block->objectId());
  impl()->updateHandlePairs();
  position(atBeginning);
  skipDummyItems(m_forward, m_skipErased);
}

// With no pairs a backward walk starts at -1, which done() takes for the end.
void ZaDbSortedEntitiesIterator::position(bool atBeginning) { m_pos = atBeginning ? 0 : count() - 1; }

void ZaDbSortedEntitiesIterator::start(bool atBeginning, bool skipErased) {
  impl()->updateHandlePairs();
  position(atBeginning);
  m_forward = atBeginning;
  m_skipErased = skipErased;
  skipDummyItems(m_forward, m_skipErased);
}

void ZaDbSortedEntitiesIterator::start(const ZaDbObjectId& id, bool atBeginning, bool skipErased) {
  // The pairs are brought up to date before seek searches them.
  impl()->updateHandlePairs();
  m_forward = atBeginning;
  m_skipErased = skipErased;
  seek(id);
}

bool ZaDbSortedEntitiesIterator::done() const { return m_forward ? m_pos >= count() : m_pos < 0; }

ZaDbObjectId ZaDbSortedEntitiesIterator::objectId() const {
  if (m_pos < 0 || m_pos >= count()) return ZaDbObjectId();
  return impl()->handlePairs()[ZaDbHandlePairArray::size_type(m_pos)].second;
}

ZaSmartPtr<ZaDbEntity> ZaDbSortedEntitiesIterator::entity(ZaDb::OpenMode mode, bool openErased) {
  ZaSmartPtr<ZaDbObject> object;
  if (objectId().openObject(object, mode, openErased) != eOk) return ZaSmartPtr<ZaDbEntity>();
  return ZaDbEntity::cast(object.get());
}

void ZaDbSortedEntitiesIterator::step(bool forward, bool skipErased) {
  // Once the index has left the list it stays there, and a step the other way does not bring it
  // back.
  if (m_pos < 0 || m_pos >= count()) return;
  m_pos += forward ? 1 : -1;
  skipDummyItems(forward, skipErased);
}

void ZaDbSortedEntitiesIterator::skipDummyItems(bool forward, bool skipErased) {
  // The end depends on the direction of this move, which step() may choose differently from
  // m_forward.
  auto atEnd = [&] { return forward ? m_pos >= count() : m_pos < 0; };
  while (!atEnd()) {
    const ZaDbObjectId id = objectId();
    // Stops at the first id that is not null and, if asked, not erased.
    if (!id.isNull() && !(skipErased && id.isErased())) return;
    m_pos += forward ? 1 : -1;
  }
}

bool ZaDbSortedEntitiesIterator::seek(const ZaDbObjectId& id) {
  if (id.isNull()) {
    m_pos = 0;
  } else {
    // sortKey reads the maps, which may not yet hold what the pairs say.
    impl()->updateMapFromHandlePairs();
    // Lands on the first pair with the entity's sort handle, which may belong to another entity
    // that shares it. With sort handles 10, 20, 20, 30, seeking either entity at 20 gives index 1.
    m_pos = impl()->lowerBound(impl()->sortKey(id));
  }
  skipDummyItems(m_forward, m_skipErased);
  return true;
}

bool ZaDbSortedEntitiesIterator::seek(const ZaDbEntity* entity) {
  return seek(entity ? entity->objectId() : ZaDbObjectId());
}
