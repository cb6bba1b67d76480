// The entity walk over model space and the current paper space, with the
// sub-entities of complex entities and the merged iterator over the
// entities made since the walk space was set.
#include "database/entity/ZaDbEntNext.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "runtime/rx/ZaError.h"

ZaDbEntWalkState& ZaDbDatabaseImpl::entWalk() {
  // The state is made on first use, so a drawing whose entities aren't walked carries none.
  if (!m_pEntWalk) m_pEntWalk = std::make_shared<ZaDbEntWalkState>();
  return *m_pEntWalk;
}

namespace zadb_entnext {

ZaDbEntWalkState& walk(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  return ZaDbDatabaseImpl::getImpl(db)->entWalk();
}

ZaDbObjectId walkSpace(ZaDbDatabase* db) {
  const ZaDbEntWalkState& w = walk(db);
  // Model space is the walk space until zadbSetEntWalkSpace names another.
  return w.walkSpace.isNull() ? db->modelSpaceId() : w.walkSpace;
}

/// The entity container of an object's implementation, or null.
ZaEntityContainer* containerOf(const ZaDbObject* object) {
  // The container is a side of the implementation and not of the object, so both blocks and
  // complex entities can be asked in the same way.
  return object ? dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(object)) : nullptr;
}

/// The live entity after `id` in `block` (the first for a null id).
ZaDbObjectId nextIn(const ZaDbObjectId& block, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = block.openObject(ZaDb::kForRead);
  ZaEntityContainer* container = containerOf(object.get());
  return container ? container->entNext(id) : ZaDbObjectId();
}

/// The last live entity of `block`.
ZaDbObjectId lastIn(const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbObject> object = block.openObject(ZaDb::kForRead);
  ZaEntityContainer* container = containerOf(object.get());
  if (!container) return ZaDbObjectId();
  // The iterator starts at the end and skips erased entities, so its first stop is the last live
  // one.
  ZaSmartPtr<ZaDbObjectIterator> it = container->newIterator(false, true);
  return it->done() ? ZaDbObjectId() : it->objectId();
}

// An entity is old when its handle lies below the seed taken as the walk space was set: with a
// seed of 50, 4F is old and 50 is new. A null id isn't old.
bool isOld(const ZaDbObjectId& id, const ZaDbEntWalkState& w) { return !id.isNull() && id.getHandle() < w.seedHandle; }

ZaDbObjectId smallerHandle(const ZaDbObjectId& a, const ZaDbObjectId& b) {
  if (a.isNull()) return b;
  if (b.isNull()) return a;
  return b.getHandle() < a.getHandle() ? b : a;
}

/// Step 6 onwards of the walk for an entity of a space block.
ZaDbObjectId nextInSpaces(const ZaDbObjectId& id, const ZaDbObjectId& block, ZaDbDatabase* db) {
  // The walk has three stretches: the old entities of the other space, the old ones of the walk
  // space, then the new ones of both spaces merged by handle.
  ZaDbEntWalkState& w = walk(db);
  const bool old = isOld(id, w);
  if (old) {
    ZaDbObjectId next = nextIn(block, id);
    // A new entity behind the old ones ends this stretch, as the merged iterator will bring it in
    // its turn.
    if (isOld(next, w)) return next;
    const ZaDbObjectId space = walkSpace(db);
    // The walk space is the last of the old stretches, so from there the walk goes straight to the
    // new entities.
    if (block != space) {
      ZaDbObjectId first = nextIn(space, ZaDbObjectId());
      if (isOld(first, w)) return first;
    }
  }
  // While the drawing's next handle still equals the seed, nothing has been created since, and no
  // iterator is needed.
  if (!(w.seedHandle < db->handseed())) return ZaDbObjectId();
  // Kept in the state between calls, so that an ordinary walk takes one step per call instead of
  // searching again.
  if (!w.iterator)
    w.iterator =
        ZaDbEntNextImpl::ObjectIterator::createObject(db->modelSpaceId(), db->paperSpaceId(), w.seedHandle, true);
  if (old) {
    w.iterator->start(true, true);
  } else {
    // A caller may go on from some other entity than the last one returned; the iterator is then
    // moved there before it steps.
    if (w.iterator->done() || w.iterator->objectId() != id) w.iterator->seek(id);
    if (!w.iterator->done()) w.iterator->step(true, true);
  }
  return w.iterator->done() ? ZaDbObjectId() : w.iterator->objectId();
}

}  // namespace zadb_entnext

ZaDbObjectId ZaDbEntNextImpl::getFirst(ZaDbDatabase* db) {
  const ZaDbEntWalkState& w = zadb_entnext::walk(db);
  const ZaDbObjectId model = zadb_entnext::nextIn(db->modelSpaceId(), ZaDbObjectId());
  const ZaDbObjectId paper = zadb_entnext::nextIn(db->paperSpaceId(), ZaDbObjectId());
  const bool inModel = zadb_entnext::walkSpace(db) == db->modelSpaceId();
  // Old entities of the other space come first.
  const ZaDbObjectId& first = inModel ? paper : model;
  const ZaDbObjectId& second = inModel ? model : paper;
  if (zadb_entnext::isOld(first, w)) return first;
  if (zadb_entnext::isOld(second, w)) return second;
  // Without old entities the walk begins with the new ones, lowest handle first.
  return zadb_entnext::smallerHandle(model, paper);
}

ZaDbObjectId ZaDbEntNextImpl::getNext(const ZaDbObjectId& id, ZaDbDatabase* db) {
  // Erased entities are opened as well, so a caller can erase the entity it stands on and still go
  // on from it.
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
  ZaDbEntity* entity = ZaDbEntity::cast(object.get()).get();
  if (!entity) return ZaDbObjectId();
  // A complex entity is followed by its own parts: a polyline P with V1 and V2 gives P, V1, V2 and
  // then the entity after P. An erased one is passed without its parts.
  if (ZaEntityContainer* own = zadb_entnext::containerOf(entity); own && !id.isErased()) {
    ZaDbObjectId sub = own->entNext(ZaDbObjectId());
    if (!sub.isNull()) return sub;
  }
  ZaDbObjectId current = id;
  ZaSmartPtr<ZaDbObject> owner = entity->ownerId().openObject(ZaDb::kForRead, true);
  if (!zadb_entnext::containerOf(owner.get())) return ZaDbObjectId();
  if (!ZaDbBlockTableRecord::cast(owner.get())) {
    ZaDbObjectId next = zadb_entnext::containerOf(owner.get())->entNext(current);
    if (!next.isNull()) return next;
    // The parts are used up, so the walk goes on as if it stood on the complex entity itself. It
    // climbs one level; an owner that isn't in a block ends it.
    current = owner->objectId();
    owner = owner->ownerId().openObject(ZaDb::kForRead, true);
    if (!ZaDbBlockTableRecord::cast(owner.get()) || !zadb_entnext::containerOf(owner.get())) return ZaDbObjectId();
  }
  const ZaDbObjectId block = owner->objectId();
  // In a block other than the two spaces the walk stays inside that block, and old and new make no
  // difference.
  if (block != db->modelSpaceId() && block != db->paperSpaceId())
    return zadb_entnext::containerOf(owner.get())->entNext(current);
  return zadb_entnext::nextInSpaces(current, block, db);
}

ZaDbObjectId zadbEntNext(const ZaDbObjectId& id, ZaDbDatabase* db) {
  // A null or invalid id asks for the start of the walk.
  if (id.isNull() || !id.isValid()) return ZaDbEntNextImpl::getFirst(db);
  return ZaDbEntNextImpl::getNext(id, db);
}

ZaDbObjectId zadbEntLast(ZaDbDatabase* db) {
  ZaDbEntWalkState& w = zadb_entnext::walk(db);
  // The noted entity is good until it is erased; then the ends of both spaces are searched again.
  if (!w.lastEntity.isErased()) return w.lastEntity;
  const ZaDbObjectId model = zadb_entnext::lastIn(db->modelSpaceId()), paper = zadb_entnext::lastIn(db->paperSpaceId());
  // The higher handle marks the later entity: with 51 last in model space and 54 in paper space,
  // 54 wins.
  w.lastEntity = !paper.isNull() && (model.isNull() || model.getHandle() < paper.getHandle()) ? paper : model;
  // Among old entities the walk space counts more than the handle. Its last entity is taken if it
  // has one, otherwise the choice above stands.
  if (zadb_entnext::isOld(w.lastEntity, w) || w.lastEntity.isNull()) {
    if (!paper.isNull() && zadb_entnext::walkSpace(db) == db->paperSpaceId())
      w.lastEntity = paper;
    else if (!model.isNull())
      w.lastEntity = model;
  }
  return w.lastEntity;
}

void zadbSetEntLast(const ZaDbObjectId& id) { zadb_entnext::walk(id.database()).lastEntity = id; }

void zadbNoteEntityAppended(ZaDbDatabase* db, const ZaDbObjectId& block, const ZaDbObjectId& entity) {
  // Entities arriving while a drawing loads aren't noted, as they aren't newly made ones.
  if (!db || entity.isNull() || db->isDatabaseLoading()) return;
  if (block != db->modelSpaceId() && block != db->paperSpaceId()) {
    ZaSmartPtr<ZaDbObject> object = block.openObject(ZaDb::kForRead);
    ZaDbBlockTableRecord* record = ZaDbBlockTableRecord::cast(object.get()).get();
    // A layout's block counts like the two spaces, but an entity added to an ordinary block
    // definition doesn't become the last one.
    if (!record || record->getLayoutId().isNull()) return;
  }
  zadb_entnext::walk(db).lastEntity = entity;
}

void zadbForgetEntLast(ZaDbDatabase* db) {
  // The state is looked up without being created, since a drawing without one has nothing to
  // forget.
  if (ZaDbEntWalkState* w = db ? ZaDbDatabaseImpl::getImpl(db)->entWalkIfAny() : nullptr) w->lastEntity.setNull();
}

void zadbSetEntWalkSpace(ZaDbDatabase* db, const ZaDbObjectId& space) {
  ZaDbEntWalkState& w = zadb_entnext::walk(db);
  const ZaDbObjectId last = zadb_entnext::lastIn(space);
  // An empty space leaves the former last entity in place.
  if (!last.isNull()) w.lastEntity = last;
  w.walkSpace = space;
  // From here on what exists is old, and what is created later is new.
  w.seedHandle = db->handseed();
  // The old iterator was built with the former seed and spaces, so it is dropped and made again on
  // demand.
  w.iterator = ZaSmartPtr<ZaDbObjectIterator>();
}

// ----- The merged iterator over new entities -----

namespace zadb_entnext {
ZaSmartPtr<ZaDbObjectIterator> blockIterator(const ZaDbObjectId& block, bool skipErased) {
  ZaSmartPtr<ZaDbObject> object = block.openObject(ZaDb::kForRead);
  ZaEntityContainer* container = containerOf(object.get());
  // A block that doesn't open gives a null iterator, which the merge treats as one that has ended.
  return container ? container->newIterator(true, skipErased) : ZaSmartPtr<ZaDbObjectIterator>();
}

bool live(const ZaSmartPtr<ZaDbObjectIterator>& it) { return it && !it->done(); }

/// Steps `it` while its entity's handle is below `limit` (or at most
/// `limit` when `inclusive`).
void skipBelow(const ZaSmartPtr<ZaDbObjectIterator>& it, const ZaDbHandle& limit, bool inclusive, bool skipErased) {
  // This counts on ascending handles, as it stops at the first one that is high enough. Over 10,
  // 20, 30 with a limit of 20 it stops at 20, or at 30 when inclusive.
  while (live(it) && (it->objectId().getHandle() < limit || (inclusive && it->objectId().getHandle() == limit)))
    it->step(true, skipErased);
}
}  // namespace zadb_entnext

ZaSmartPtr<ZaDbObjectIterator> ZaDbEntNextImpl::ObjectIterator::createObject(const ZaDbObjectId& modelSpace,
                                                                             const ZaDbObjectId& paperSpace,
                                                                             const ZaDbHandle& seed, bool skipErased) {
  auto it = ZaRxObjectImpl<ObjectIterator, ZaDbObjectIterator>::createObject();
  auto* self = static_cast<ObjectIterator*>(it.get());
  self->m_seed = seed;
  self->m_skipErased = skipErased;
  self->m_model = zadb_entnext::blockIterator(modelSpace, skipErased);
  self->m_paper = zadb_entnext::blockIterator(paperSpace, skipErased);
  // Starting comes last, as it needs the seed and both block iterators in place.
  self->start(true, skipErased);
  return it;
}

// The current entity is the lower of the two heads, or null when both have ended. It has to be set
// again after each move of an iterator.
void ZaDbEntNextImpl::ObjectIterator::setCurrent() {
  if (!zadb_entnext::live(m_model))
    m_current = zadb_entnext::live(m_paper) ? m_paper->objectId() : ZaDbObjectId();
  else if (!zadb_entnext::live(m_paper))
    m_current = m_model->objectId();
  else
    m_current = zadb_entnext::smallerHandle(m_model->objectId(), m_paper->objectId());
}

void ZaDbEntNextImpl::ObjectIterator::start(bool, bool skipErased) {
  for (auto* it : {&m_model, &m_paper}) {
    if (!*it) continue;
    (*it)->start(true, skipErased);
    // The seed's own handle is kept, which matches isOld, where it counts as new.
    zadb_entnext::skipBelow(*it, m_seed, false, skipErased);
  }
  setCurrent();
}

bool ZaDbEntNextImpl::ObjectIterator::done() const {
  return !zadb_entnext::live(m_model) && !zadb_entnext::live(m_paper);
}

ZaSmartPtr<ZaDbEntity> ZaDbEntNextImpl::ObjectIterator::entity(ZaDb::OpenMode mode, bool openErased) {
  ZaSmartPtr<ZaDbObject> object = m_current.openObject(mode, openErased);
  return ZaDbEntity::cast(object.get());
}

void ZaDbEntNextImpl::ObjectIterator::step(bool, bool skipErased) {
  const ZaDbHandle at = m_current.getHandle();
  // Both sides move past the current handle, but the side that didn't supply it already stands
  // higher and stays. Model 51, 54 and paper 52 give 51, 52, 54.
  for (auto* it : {&m_model, &m_paper}) zadb_entnext::skipBelow(*it, at, true, skipErased);
  setCurrent();
}

bool ZaDbEntNextImpl::ObjectIterator::seek(const ZaDbObjectId& id) {
  // An erased target would be skipped and so not found; for it erased entities are let through.
  const bool skip = m_skipErased && !id.isErased();
  for (auto* it : {&m_model, &m_paper}) {
    if (!*it) continue;
    (*it)->start(true, skip);
    // The search starts at the head of each block and not at the seed. If the target isn't there,
    // the iterator rests on the next higher handle and the result is false.
    zadb_entnext::skipBelow(*it, id.getHandle(), false, skip);
  }
  setCurrent();
  return m_current == id;
}

// A null entity gives false and leaves the iterator where it is.
bool ZaDbEntNextImpl::ObjectIterator::seek(const ZaDbEntity* entity) { return entity && seek(entity->objectId()); }
