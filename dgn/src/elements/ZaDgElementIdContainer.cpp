// The paged child list of owner elements, its two iterators, and the
// appending, residency changes, walking and partial undo of the list.
#include "dgn/elements/ZaDgElementIdContainer.h"

#include <new>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObjectId.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/rx/ZaError.h"

// Keeps the children of an owner element in linked pages of m_pageSize slots, and walks, converts
// and saves that list. The m_idMode flag says what the slots hold: stubs, or element pointers that
// each carry one reference while the owner is not yet in a database. The append method fills the
// list, makeDBROList turns pointers into stubs, and newIterator picks the iterator that fits the
// mode. Iterators point straight into the pages, so they must not be used after their page is
// freed. A page size of zero is refused, as no page could take an item.
ZaDgPagedIdList::ZaDgPagedIdList(std::uint32_t pageSize) : m_pageSize(pageSize) {
  if (pageSize == 0) throw ZaError(eInvalidInput);
}

ZaDgPagedIdList::~ZaDgPagedIdList() { clearItems(); }

void ZaDgPagedIdList::linkPage() {
  // One block holds the page header and its slots. Slots stay unset until appendItem writes them,
  // so nothing may read past count.
  void* memory = ::zarxAlloc(sizeof(Page) + sizeof(ZaDgIdContainerItem) * std::size_t(m_pageSize));
  if (!memory) throw ZaError(eOutOfMemory);
  Page* page = new (memory) Page;
  page->prev = m_last;
  (m_last ? m_last->next : m_first) = page;
  m_last = page;
  ++m_pageCount;
}

// Needs a non-empty list. It frees the slots without releasing elements they point to;
// freeNonDBROList does that first.
void ZaDgPagedIdList::unlinkLast() {
  Page* page = m_last;
  m_count -= page->count;
  m_last = page->prev;
  (m_last ? m_last->next : m_first) = nullptr;
  --m_pageCount;
  ::zarxFree(page);
}

void ZaDgPagedIdList::appendItem(ZaDgIdContainerItem item) {
  // Pages fill in order: with a page size of 3, seven items make pages of 3, 3 and 1.
  if (!m_last || m_last->count >= m_pageSize) linkPage();
  m_last->items()[m_last->count++] = item;
  ++m_count;
}

void ZaDgPagedIdList::resizeItems(std::uint32_t count) {
  while (m_count > count) {
    std::uint32_t drop = m_count - count;
    // Whole pages go first, then the last one is shortened. Cutting pages of 4, 4 and 2 down to 3
    // items drops the 2, then a 4, then takes 1 off the remaining page. Growing adds null slots.
    if (m_last->count <= drop) {
      unlinkLast();
      continue;
    }
    m_last->count -= drop;
    m_count = count;
  }
  while (m_count < count) appendItem(ZaDgIdContainerItem{nullptr});
}

void ZaDgPagedIdList::clearItems() {
  while (m_last) unlinkLast();
}

// Iterators.

ZaDgElementIteratorPtr ZaDgElementIteratorImplAnother::createObject(const ZaDgPagedIdList* list) {
  if (!list) throw ZaError(eNullObjectPointer);
  return ZaRxObjectImpl<ZaDgElementIteratorImplAnother, ZaDgElementIterator>::createObject(list);
}

void ZaDgElementIteratorImplAnother::start(bool forward, bool skipErased) {
  m_page = nullptr;
  m_index = 0;
  if (m_list->itemCount() == 0) return;
  if (forward) {
    m_page = m_list->firstPage();
  } else {
    m_page = m_list->lastPage();
    // Starts one past the last item, so that the decrement below lands on it.
    m_index = m_page->count;
    while (m_index == 0 && m_page->prev) {
      m_page = m_page->prev;
      m_index = m_page->count;
    }
    --m_index;  // all pages empty: wraps to a position that is done
  }
  if (skipErased) skipDeleted(forward);
}

bool ZaDgElementIteratorImplAnother::done() const { return !m_page || m_index >= m_page->count; }

ZaDgIdContainerItem ZaDgElementIteratorImplAnother::slot() const {
  if (done()) throw ZaError_InvalidIndex();
  return m_page->items()[m_index];
}

ZaDgElementId ZaDgElementIteratorImplAnother::item() const { return done() ? ZaDgElementId() : ZaDgElementId(slot().stub); }

// Needs a current page, which step and skipDeleted ensure by testing done first. With pages of 3
// and 2, going forward from index 2 of the first page reaches index 0 of the second, and going
// backward from there returns to index 2.
void ZaDgElementIteratorImplAnother::move(bool forward) {
  if (forward) {
    ++m_index;
    while (m_page->next && m_index >= m_page->count) {
      m_index -= m_page->count;
      m_page = m_page->next;
    }
    return;
  }
  while (m_page->prev && m_index == 0) {
    m_page = m_page->prev;
    m_index = m_page->count;
  }
  --m_index;  // before the first id: wraps to a position that is done
}

void ZaDgElementIteratorImplAnother::step(bool forward, bool skipErased) {
  // Stepping a finished walk must do nothing: after a backward walk the index has wrapped, and one
  // more increment would bring it back to 0.
  if (done()) return;
  move(forward);
  if (skipErased) skipDeleted(forward);
}

// Null stubs are skipped as well, since isErased is true for a null id.
bool ZaDgElementIteratorImplAnother::skipDeleted(bool forward) {
  while (!done() && item().isErased()) move(forward);
  return done();
}

// Searches from the first page whatever the current position. A miss leaves the iterator at the
// end, so done is true afterwards.
bool ZaDgElementIteratorImplAnother::seek(const ZaDgElementId& id) {
  ZaDgPagedIdList::Page* last = m_list->lastPage();
  m_page = m_list->firstPage();
  m_index = 0;
  for (;;) {
    if (!m_page || (m_page == last && m_index >= m_page->count)) {
      m_page = last;
      m_index = last ? last->count : 0;
      return false;
    }
    // Reached when a page before the last is empty, which appendItem does not produce.
    if (m_index >= m_page->count) throw ZaError_InvalidIndex();
    if (ZaDgElementId(m_page->items()[m_index].stub) == id) return true;
    if (++m_index >= m_page->count && m_page != last) {
      m_page = m_page->next;
      m_index = 0;
    }
  }
}

bool ZaDgElementIteratorImplAnother::seek(const ZaDgElement* element) {
  return seek(element ? element->elementId() : ZaDgElementId());
}

ZaRxObjectPtr ZaDgElementIteratorImplAnother::clone() const {
  // The copy shares the list and takes over the position, so it depends on the same pages as the
  // original.
  ZaSmartPtr<ZaDgElementIterator> copy = createObject(m_list);
  auto* same = static_cast<ZaDgElementIteratorImplAnother*>(copy.get());
  same->m_page = m_page;
  same->m_index = m_index;
  return ZaRxObjectPtr(copy.get());
}

ZaDgElementIteratorPtr ZaDgNonDBROObjectIteratorImpl::createObject(const ZaDgPagedIdList* list) {
  if (!list) throw ZaError(eNullObjectPointer);
  return ZaRxObjectImpl<ZaDgNonDBROObjectIteratorImpl, ZaDgElementIterator>::createObject(list);
}

// The slots hold element pointers here, so there is no id to give; callers read slot instead.
ZaDgElementId ZaDgNonDBROObjectIteratorImpl::item() const { throw ZaError(eNotApplicable); }

ZaRxObjectPtr ZaDgNonDBROObjectIteratorImpl::clone() const {
  ZaSmartPtr<ZaDgElementIterator> copy = createObject(m_list);
  auto* same = static_cast<ZaDgNonDBROObjectIteratorImpl*>(copy.get());
  same->m_page = m_page;
  same->m_index = m_index;
  return ZaRxObjectPtr(copy.get());
}

// The container.

ZaDgElementIdContainer::~ZaDgElementIdContainer() { freeNonDBROList(); }

bool ZaDgElementIdContainer::ownerIsResident() const {
  ZaDgElementImpl* record = owner();
  return record && record->isDBRO();
}

ZaDgElementId ZaDgElementIdContainer::ownerIdOf() const {
  ZaDgElementImpl* record = owner();
  return record ? record->elementId() : ZaDgElementId();
}

// Prepares the slot value without storing it. Under a resident owner, a new element joins the
// owner's database, and one that has an id must be without an owner, in flux or already under this
// owner. Under any other owner the element must have no id, and the list takes a reference to it.
ZaDgIdContainerItem ZaDgElementIdContainer::appendEntity(ZaDgElement* element) {
  if (!element) throw ZaError(eNullObjectPointer);
  if (!isValidClass(element->isA())) throw ZaError(eIllegalEntityType);
  const ZaDgElementId ownerId = ownerIdOf();
  const ZaDgElementId id = element->elementId();
  if (!ownerIsResident()) {
    if (id.isValid()) throw ZaError(eOwnerNotInDatabase);
    element->addRef();
    m_idMode = false;
    return ZaDgIdContainerItem{.element = element};
  }
  if (id.isNull()) {
    ZaDgDatabase* database = zadgDatabaseOf(ownerId.database());
    if (!database) throw ZaError(eNoDatabase);
    return ZaDgIdContainerItem{database->addZaDgElement(element, ownerId).stub()};
  }
  const ZaDgElementId current = element->ownerId();
  // In both cases the owner may be replaced. Otherwise a different owner is an error, so a child
  // cannot end up in two lists this way.
  if (current.isNull() || element->impl()->hasFlag(ZaDgElementFlags::kIdsInFlux)) {
    element->upgradeOpen();
    element->setOwnerId(ownerId);
  } else if (current != ownerId) {
    throw ZaError(eAlreadyInDb);
  }
  return ZaDgIdContainerItem{id.stub()};
}

ZaDgElementId ZaDgElementIdContainer::append(ZaDgElement* element) {
  const bool resident = ownerIsResident();
  // Must come before appendEntity, which switches m_idMode off; stubs already in the list would
  // then be read as element pointers.
  if (!resident && m_idMode && itemCount() > 0) throw ZaError(eNotInDatabase);
  ZaDgIdContainerItem item = appendEntity(element);
  appendItem(item);
  return resident ? ZaDgElementId(item.stub) : ZaDgElementId();
}

ZaDgElementIteratorPtr ZaDgElementIdContainer::newIterator(bool atBeginning, bool skipErased) const {
  ZaDgElementIteratorPtr it = m_idMode ? ZaDgElementIteratorImplAnother::createObject(this)
                                       : ZaDgNonDBROObjectIteratorImpl::createObject(this);
  it->start(atBeginning, skipErased);
  return it;
}

// Gives a held element its owner and, if it has no id yet, a database entry. An owner that is not
// resident supplies its own database pointer instead of the one behind its id.
void ZaDgElementIdContainer::makeHeldResident(ZaDgElement* element) {
  const ZaDgElementId ownerId = ownerIdOf();
  if (element->elementId().isValid()) {
    element->upgradeOpen();
    element->setOwnerId(ownerId);
  } else {
    ZaRxObject* where = ownerIsResident() ? ownerId.database() : owner()->ownDatabase();
    ZaDgDatabase* database = zadgDatabaseOf(where);
    if (!database) throw ZaError(eNoDatabase);
    database->addZaDgElement(element, ownerId);
    element->impl()->setFlag(ZaDgElementFlags::kNewObject, false);
  }
  element->downgradeOpen();
}

void ZaDgElementIdContainer::makeDBROList() {
  if (m_idMode) {
    if (itemCount() == 0) return;
    // A list already made of ids is not converted; its first id is just checked to belong to the
    // owner's database.
    if (!firstPage() || firstPage()->count == 0) throw ZaError_InvalidIndex();
    ZaRxObject* owners = ownerIsResident() ? ownerIdOf().database() : owner()->ownDatabase();
    if (ZaDgElementId(firstPage()->items()[0].stub).database() != owners) throw ZaError(eIllegalReplacement);
    return;
  }
  for (Page* page = firstPage(); page; page = page->next) {
    for (std::uint32_t i = 0; i < page->count; ++i) {
      // The pointer is saved first because its slot is about to be overwritten. The stub can be
      // read only after makeHeldResident, which gives a new element its id, and the release then
      // drops the reference taken in appendEntity.
      ZaDgElement* element = page->items()[i].element;
      makeHeldResident(element);
      page->items()[i].stub = element->elementId().stub();
      element->release();
    }
  }
  // Set last, so the slots count as pointers for the whole conversion.
  m_idMode = true;
}

void ZaDgElementIdContainer::freeNonDBROList() {
  // Lists of ids are left untouched, because their slots own no references.
  if (m_idMode) return;
  for (Page* page = firstPage(); page; page = page->next)
    for (std::uint32_t i = 0; i < page->count; ++i) page->items()[i].element->release();
  clearItems();
  m_idMode = true;
}

ZaDgElementId ZaDgElementIdContainer::entNext(const ZaDgElementId& id) {
  // A null id starts over. Keeping the iterator between calls makes a walk in order cheap: seek
  // runs only when the given id is not the current one. An id that is not in the list ends the
  // walk with a null id.
  if (id.isNull() || m_iterator.isNull()) m_iterator = newIterator(true, false);
  if (id.isValid()) {
    if (m_iterator->done() || m_iterator->item() != id) m_iterator->seek(id);
    if (!m_iterator->done()) m_iterator->step(true, true);
  }
  while (!m_iterator->done() && m_iterator->item().isErased()) m_iterator->step(true, true);
  return m_iterator->done() ? ZaDgElementId() : m_iterator->item();
}

// Visits erased children too and opens ids for write. A child that cannot be opened is passed over
// without an error.
template <class F>
void ZaDgElementIdContainer::forEachOpenedChild(F&& apply) {
  for (ZaDgElementIteratorPtr it = newIterator(true, false); !it->done(); it->step(true, false)) {
    // Children held by pointer are changed as they are; ids are opened.
    ZaDgElementPtr child;
    if (m_idMode) child = it->item().openObject(ZaDg::kForWrite, true);
    else child = static_cast<ZaDgElementIteratorImplAnother*>(it.get())->slot().element;
    if (!child.isNull()) apply(child.get());
  }
}

template <class F>
void ZaDgElementIdContainer::forEachChildForWrite(F&& apply) {
  forEachOpenedChild([&](ZaDgElement* child) {
    ZaSmartPtr<ZaDgGraphicsElement> graphics = ZaDgGraphicsElement::cast(child);
    // Throws in the middle of the walk, so children visited earlier keep their change.
    if (graphics.isNull()) throw ZaError_NotThatKindOfClass(child->isA(), ZaDgGraphicsElement::desc());
    apply(graphics.get());
  });
}

void ZaDgElementIdContainer::setSubentsPropertiesFrom(const ZaDgElement* source) {
  // Uses the general walk, so children that are not graphics elements are accepted here, unlike in
  // the setters below.
  forEachOpenedChild([&](ZaDgElement* child) { child->setPropertiesFrom(source, false); });
}

void ZaDgElementIdContainer::setSubentsColorIndex(std::uint32_t index) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setColorIndex(index, false); });
}

void ZaDgElementIdContainer::setSubentsColor(std::uint32_t rgb) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setColor(rgb, false); });
}

void ZaDgElementIdContainer::setSubentsDatabaseDefaults(ZaRxObject* database) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setDatabaseDefaults(database, true); });
}

void ZaDgElementIdContainer::setSubentsLevel(const ZaDgElementId& levelId) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setLevelId(levelId, false); });
}

void ZaDgElementIdContainer::setSubentsVisibility(bool visible) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setInvisibleFlag(!visible, false); });
}

void ZaDgElementIdContainer::setSubentsLineWeight(std::uint32_t weight) {
  forEachChildForWrite([&](ZaDgGraphicsElement* child) { child->setLineWeight(weight, false); });
}

// The count has to match the number of ids that follow, as readPartialUndo relies on it. Children
// held by pointer are written as null ids, which keeps the two equal.
void ZaDgElementIdContainer::writePartialUndo(ZaDbDwgFiler* filer) const {
  std::int32_t count = 0;
  for (ZaDgElementIteratorPtr it = newIterator(true, false); !it->done(); it->step(true, false)) ++count;
  filer->wrInt32(count);
  for (Page* page = firstPage(); page; page = page->next)
    for (std::uint32_t i = 0; i < page->count; ++i)
      filer->wrHardOwnershipId(ZaDbObjectId(m_idMode ? page->items()[i].stub : nullptr));
}

void ZaDgElementIdContainer::readPartialUndo(ZaDbDwgFiler* filer) {
  std::int32_t count = filer->rdInt32();
  // Checked before the list is touched or sized from the count.
  zadbCheckCount(filer, count, 1);
  // Releases held elements and switches to id mode before stubs are stored. A list already in id
  // mode keeps its pages, and the loop below overwrites their slots.
  freeNonDBROList();
  resizeItems(std::uint32_t(count));
  for (Page* page = firstPage(); page; page = page->next)
    for (std::uint32_t i = 0; i < page->count; ++i) page->items()[i].stub = filer->rdHardOwnershipId();
  // The iterator cached by entNext may point into a page freed by the resize, so the next call has
  // to create a new one.
  m_iterator.release();
}
