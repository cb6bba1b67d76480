// The container iterators.
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"

#include "runtime/rx/ZaError.h"

// Two iterators share one interface: the first walks a container's entry list by index, the second
// follows a linked list of entities through a callback that yields the previous and next ids.
// start() places the cursor, entity() opens the item under it and step() moves on until done().
// The first keeps the caller's list pointer rather than a copy, so the list must outlive it; the
// second records the ids it has visited so that a loop in the links is caught.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectIterator, ZaRxObject)

// ----- Over the entries -----
ZaSmartPtr<ZaDbObjectIterator> ZaDbObjectIteratorImpl::make(const ZaDbContainerEntries* list, bool inMemory) {
  if (!list) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbObjectIteratorImpl> it = ZaRxObjectImpl<ZaDbObjectIteratorImpl>::createObject();
  it->m_list = list;
  it->m_inMemory = inMemory;
  return ZaSmartPtr<ZaDbObjectIterator>(it.get());
}

bool ZaDbObjectIteratorImpl::done() const { return m_pos >= m_list->size(); }

void ZaDbObjectIteratorImpl::start(bool forward, bool skipErased) {
  // With a size of 0 every position counts as done, and size() - 1 below would wrap.
  if (m_list->empty()) return;
  m_pos = forward ? 0 : m_list->size() - 1;
  if (skipErased) skipDeleted(forward);
}

void ZaDbObjectIteratorImpl::skipDeleted(bool forward) {
  // Entries of an in-memory list are not tested for erasure, so none is passed over.
  if (m_inMemory) return;
  while (!done() && ZaObjectContainer::isDeleted((*m_list)[m_pos])) m_pos = forward ? m_pos + 1 : m_pos - 1;
}

ZaDbObjectId ZaDbObjectIteratorImpl::objectId() const {
  if (m_inMemory) throw ZaError(eNotApplicable);
  return done() ? ZaDbObjectId() : ZaDbObjectId((*m_list)[m_pos].id);
}

ZaSmartPtr<ZaDbEntity> ZaDbObjectIteratorImpl::entity(ZaDb::OpenMode mode, bool openErased) {
  if (done()) return {};
  if (m_inMemory) return ZaDbEntity::cast((*m_list)[m_pos].object);
  ZaSmartPtr<ZaDbObject> obj;
  // A failed open also gives null, so a null entity does not mean the end of the list; done()
  // tells that.
  if (objectId().openObject(obj, mode, openErased) != eOk) return {};
  return ZaDbEntity::cast(obj.get());
}

void ZaDbObjectIteratorImpl::step(bool forward, bool skipErased) {
  // Without this, a forward step from the wrapped position would come round to index 0 and restart
  // a finished walk.
  if (done()) return;
  // Stepping back from the first item wraps past every index: done.
  m_pos = forward ? m_pos + 1 : m_pos - 1;
  if (skipErased) skipDeleted(forward);
}

bool ZaDbObjectIteratorImpl::seek(const ZaDbObjectId& id) {
  // Past the end until a match is found, so a failed search leaves the iterator done.
  m_pos = m_list->size();
  for (std::size_t i = 0; i < m_list->size(); ++i)
    if ((*m_list)[i].id && (*m_list)[i].id == static_cast<ZaDbStub*>(id)) {
      m_pos = i;
      break;
    }
  return !done();
}

bool ZaDbObjectIteratorImpl::seek(const ZaDbEntity* entity) {
  // Filed entries are matched by id, in-memory ones by object pointer.
  if (!m_inMemory) return seek(entity ? entity->objectId() : ZaDbObjectId());
  m_pos = m_list->size();
  for (std::size_t i = 0; i < m_list->size(); ++i)
    if ((*m_list)[i].object == entity) {
      m_pos = i;
      break;
    }
  return !done();
}

ZaSmartPtr<ZaDbObjectIterator> ZaDbObjectIteratorImpl::cloneIterator() const {
  ZaSmartPtr<ZaDbObjectIterator> copy = make(m_list, m_inMemory);
  static_cast<ZaDbObjectIteratorImpl*>(copy.get())->m_pos = m_pos;
  return copy;
}

// ----- Over a linked list of entities -----
ZaSmartPtr<ZaDbObjectIterator> ZaDbAc15ListObjectIteratorImpl::make(const ZaDbObjectId& first,
                                                                    const ZaDbObjectId& last, Links links) {
  ZaSmartPtr<ZaDbAc15ListObjectIteratorImpl> it = ZaRxObjectImpl<ZaDbAc15ListObjectIteratorImpl>::createObject();
  it->m_first = first;
  it->m_last = last;
  it->m_links = links;
  return ZaSmartPtr<ZaDbObjectIterator>(it.get());
}

void ZaDbAc15ListObjectIteratorImpl::start(bool forward, bool skipErased) {
  m_visited.clear();
  m_current = forward ? m_first : m_last;
  // The starting id counts as visited, so links that lead back to it are caught as well.
  if (!m_current.isNull()) m_visited.insert(m_current);
  if (skipErased) skipDeleted(forward);
}

ZaSmartPtr<ZaDbEntity> ZaDbAc15ListObjectIteratorImpl::entity(ZaDb::OpenMode mode, bool openErased) {
  ZaSmartPtr<ZaDbObject> obj;
  if (done() || m_current.openObject(obj, mode, openErased) != eOk) return {};
  return ZaDbEntity::cast(obj.get());
}

void ZaDbAc15ListObjectIteratorImpl::move(bool forward, bool throwOnFailure) {
  ZaDbObjectId prev, next;
  if (!m_links || !m_links(m_current, prev, next)) {
    // step() reports a broken link by throwing, while skipDeleted() passes false and just ends the
    // walk.
    if (throwOnFailure) throw ZaError_WithId(eWasErased, m_current, ZaString());
    m_current.setNull();
    return;
  }
  m_current = forward ? next : prev;
  if (m_current.isNull()) return;
  if (!m_visited.insert(m_current).second) {
    // The id is kept for the error because the cursor is cleared first; a caller that catches the
    // error finds the iterator done.
    ZaDbObjectId again = m_current;
    m_current.setNull();
    throw ZaError_WithId(eCyclicDependency, again, ZaString());
  }
}

void ZaDbAc15ListObjectIteratorImpl::skipDeleted(bool forward) {
  while (!m_current.isNull() && m_current.isErased()) move(forward, false);
}

void ZaDbAc15ListObjectIteratorImpl::step(bool forward, bool skipErased) {
  if (m_current.isNull()) return;
  move(forward, true);
  if (skipErased) skipDeleted(forward);
}

bool ZaDbAc15ListObjectIteratorImpl::seek(const ZaDbObjectId& id) {
  // The search begins at the first entity whatever the current position, and a loop in the links
  // still throws from step().
  start(true, true);
  while (!m_current.isNull() && m_current != id) step(true, false);
  return !m_current.isNull();
}

bool ZaDbAc15ListObjectIteratorImpl::seek(const ZaDbEntity* entity) {
  return seek(entity ? entity->objectId() : ZaDbObjectId());
}
