// Owned lists of entities: membership, insertion, removal, the walk and
// the conversion of in-memory members into database objects.
#include "database/entity/ZaDbEntityContainer.h"

#include <algorithm>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/rx/ZaError.h"

namespace {
/// The list links an entity carries; false when it does not open.
bool zaDbEntityLinks(const ZaDbObjectId& id, ZaDbObjectId& prev, ZaDbObjectId& next) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, true) != eOk) return false;
  ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(obj.get());
  if (!e) return false;
  prev = ZaDbEntityImpl::getPrevEntId(e.get());
  next = ZaDbEntityImpl::getNextEntId(e.get());
  return true;
}
}  // namespace

// ----- ZaObjectContainer -----
ZaObjectContainer::ZaObjectContainer(unsigned pageSize) {
  if (pageSize == 0) throw ZaError(eInvalidInput);
}

ZaObjectContainer::~ZaObjectContainer() { freeNonDBROList(); }

bool ZaObjectContainer::isDBROObject() const {
  ZaDbObjectImpl* impl = dbObjectImpl();
  return impl && impl->isDBRO();
}

bool ZaObjectContainer::isDeleted(const ZaDbContainerEntry& e) {
  if (e.object) return false;
  return !e.id || e.id->hasFlag(ZaDbObjectImpl::kStubErased) || e.id->hasFlag(0x10000000);
}

void ZaObjectContainer::freeNonDBROList() {
  if (!m_dbroContent)
    for (ZaDbContainerEntry& e : m_entries)
      if (e.object) {
        e.object->release();
        e.object = nullptr;
      }
  m_dbroContent = true;
}

void ZaObjectContainer::clearEntityList() {
  freeNonDBROList();
  m_entries.clear();
  m_walker = nullptr;
}

ZaDbContainerEntry ZaObjectContainer::appendObject(ZaDbObject* object) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  if (!isDBROObject()) {
    if (impl->isDBRO()) throw ZaError(eOwnerNotInDatabase);
    object->addRef();
    m_dbroContent = false;
    return {nullptr, object};
  }
  if (!m_dbroContent) makeDBROList();
  ZaDbObjectImpl* owner = dbObjectImpl();
  ZaDbObjectId ownerId = owner->objectId();
  if (!impl->isDBRO()) return {owner->database()->addZaDbObject(object, ownerId), nullptr};
  ZaDbObjectId current = impl->ownerId();
  if (current.isNull() || impl->hasFlag(ZaDbObjectImpl::kIdsInFlux)) {
    impl->setOwnerId(ownerId);
  } else if (current != ownerId) {
    if (!owner->database()->isDatabaseLoading()) throw ZaError(eAlreadyInDb);
    impl->setOwnerId(ownerId);
  }
  return {impl->objectId(), nullptr};
}

void ZaObjectContainer::makeDBROList() {
  ZaDbObjectImpl* owner = dbObjectImpl();
  ZaDbObjectId ownerId = owner->objectId();
  if (m_dbroContent) {
    if (!m_entries.empty() && m_entries.front().id && m_entries.front().id->database() != owner->database())
      throw ZaError(eIllegalReplacement);
    return;
  }
  std::vector<ZaDbObject*> held;
  for (ZaDbContainerEntry& e : m_entries) {
    if (!e.object) continue;
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(e.object);
    if (!impl->isDBRO()) {
      owner->database()->addZaDbObject(e.object, ownerId);
      impl->setFlag(ZaDbObjectImpl::kNewObject, false);
    } else {
      impl->setOwnerId(ownerId);
    }
    held.push_back(e.object);
    e = {impl->objectId(), nullptr};
  }
  m_dbroContent = true;
  for (ZaDbObject* o : held) o->release();
}

// ----- ZaEntityContainer -----
ZaDbContainerEntry ZaEntityContainer::appendEntity(ZaDbEntity* entity) {
  if (!entity) throw ZaError(eNullObjectPointer);
  if (!isValidSubentityClass(entity->isA())) throw ZaError(eIllegalEntityType);
  return appendObject(entity);
}

ZaSmartPtr<ZaDbObjectIterator> ZaEntityContainer::newIterator(bool atBeginning, bool skipErased) const {
  ZaSmartPtr<ZaDbObjectIterator> it;
  if (!isFullyLoaded()) it = ZaDbAc15ListObjectIteratorImpl::make(m_firstPending, m_lastPending, &zaDbEntityLinks);
  else it = ZaDbObjectIteratorImpl::make(&m_entries, !m_dbroContent);
  it->start(atBeginning, skipErased);
  return it;
}

void ZaEntityContainer::checkAppendState() const {
  if (!isDBROObject() && m_dbroContent && !m_entries.empty()) throw ZaError(eNotInDatabase);
}

ZaDbObjectId ZaEntityContainer::idOf(const ZaDbContainerEntry& entry) const {
  return isDBROObject() ? ZaDbObjectId(entry.id) : ZaDbObjectId();
}

ZaDbObjectId ZaEntityContainer::append(ZaDbEntity* entity) {
  verifyContent();
  checkAppendState();
  ZaDbContainerEntry e = appendEntity(entity);
  m_entries.push_back(e);
  return idOf(e);
}

std::size_t ZaEntityContainer::positionAfter(const ZaDbEntity* after) const {
  if (!after) return 0;
  ZaDbObjectId id = after->objectId();
  if (isDBROObject() && id.isNull()) throw ZaError(eNotInDatabase);
  if (!isDBROObject() && !id.isNull()) throw ZaError(eOwnerNotInDatabase);
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (isDBROObject() ? m_entries[i].id == static_cast<ZaDbStub*>(id) : m_entries[i].object == after) return i + 1;
  return m_entries.size();
}

ZaDbObjectId ZaEntityContainer::insertAt(const ZaDbEntity* after, ZaDbEntity* entity) {
  verifyContent();
  checkAppendState();
  std::size_t pos = positionAfter(after);
  ZaDbContainerEntry e = appendEntity(entity);
  m_entries.insert(m_entries.begin() + std::ptrdiff_t(pos), e);
  m_walker = nullptr;
  return idOf(e);
}

bool ZaEntityContainer::remove(const ZaDbObjectId& id) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const ZaDbContainerEntry& e) { return e.id && e.id == static_cast<ZaDbStub*>(id); });
  if (it == m_entries.end()) return false;
  m_entries.erase(it);
  m_walker = nullptr;
  return true;
}

bool ZaEntityContainer::remove(const ZaDbEntity* entity) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const ZaDbContainerEntry& e) { return e.object && e.object == entity; });
  if (it == m_entries.end()) return false;
  m_entries.erase(it);
  m_walker = nullptr;
  return true;
}

ZaDbObjectId ZaEntityContainer::removeLast() {
  if (m_entries.empty()) return ZaDbObjectId();
  ZaDbContainerEntry last = m_entries.back();
  m_entries.pop_back();
  m_walker = nullptr;
  if (last.object) last.object->release();
  return ZaDbObjectId(last.id);
}

ZaDbObjectId ZaEntityContainer::firstSubEntId() const {
  if (!isFullyLoaded()) return m_firstPending;
  if (!isDBROObject()) return ZaDbObjectId();
  for (const ZaDbContainerEntry& e : m_entries)
    if (!isDeleted(e)) return ZaDbObjectId(e.id);
  return ZaDbObjectId();
}

ZaDbObjectId ZaEntityContainer::entNext(const ZaDbObjectId& id) {
  if (id.isNull() || !m_walker) m_walker = newIterator(true, false);
  if (!id.isNull()) {
    if (m_walker->done() || m_walker->objectId() != id) m_walker->seek(id);
    if (!m_walker->done()) m_walker->step(true, true);
  }
  while (!m_walker->done() && m_walker->objectId().isErased()) m_walker->step(true, true);
  return m_walker->done() ? ZaDbObjectId() : m_walker->objectId();
}

int ZaEntityContainer::getEntityPosition(const ZaDbObjectId& id) const {
  int counter = 0;
  for (const ZaDbContainerEntry& e : m_entries) {
    if (e.id && e.id == static_cast<ZaDbStub*>(id)) return counter;
    if (!isDeleted(e)) ++counter;
  }
  return -1;
}

void ZaEntityContainer::insertEntityAt(int position, const ZaDbObjectId& id) {
  int counter = 0;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (counter == position) {
      if (it->id && ZaDbObjectId(it->id).getHandle() == id.getHandle()) return;
      m_entries.insert(it, {id, nullptr});
      return;
    }
    if (!isDeleted(*it)) ++counter;
  }
  m_entries.push_back({id, nullptr});
}

void ZaEntityContainer::copyFrom(const ZaEntityContainer* other) {
  if (!other) return;
  clearAc15List();
  clearEntityList();
  const_cast<ZaEntityContainer*>(other)->verifyContent();
  for (auto it = other->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> source = it->entity(ZaDb::kForRead);
    ZaSmartPtr<ZaDbEntity> copy = source ? ZaDbEntity::cast(source->clone().get()) : ZaSmartPtr<ZaDbEntity>();
    if (copy) append(copy.get());
  }
}

void ZaEntityContainer::setIdsFrom(const ZaEntityContainer* other) {
  if (!other) return;
  clearAc15List();
  clearEntityList();
  const_cast<ZaEntityContainer*>(other)->verifyContent();
  for (const ZaDbContainerEntry& e : other->m_entries)
    if (e.id && !isDeleted(e)) m_entries.push_back({e.id, nullptr});
}

void ZaEntityContainer::writePartialUndo(ZaDbDwgFiler* filer) const {
  filer->wrInt32(std::int32_t(m_entries.size()));
  for (const ZaDbContainerEntry& e : m_entries) filer->wrSoftPointerId(ZaDbObjectId(e.id));
}

void ZaEntityContainer::readPartialUndo(ZaDbDwgFiler* filer) {
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  clearEntityList();
  for (std::int32_t i = 0; i < count; ++i)
    if (const ZaDbObjectId id = filer->rdSoftPointerId(); !id.isNull()) m_entries.push_back({id, nullptr});
  m_dbroContent = true;
}
