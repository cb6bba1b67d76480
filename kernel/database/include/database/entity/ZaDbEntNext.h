// The entity walk: the entities of model space and of the current paper
// space one after another (sub-entities after their owner), old ones by
// space and those made since the walk space was set by handle; entities of
// other blocks within their block.
#pragma once

#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbDatabase;

/// The walk state a database keeps.
struct ZaDbEntWalkState {
  ZaDbObjectId lastEntity;
  /// Null: model space.
  ZaDbObjectId walkSpace;
  /// Entities with smaller handles are old.
  ZaDbHandle seedHandle;
  ZaSmartPtr<ZaDbObjectIterator> iterator;
};

/// The entity after `id`, or the first for a null or invalid id; null at
/// the end. ZaError(eNoDatabase) without a database.
ZaDbObjectId zadbEntNext(const ZaDbObjectId& id, ZaDbDatabase* db);
/// The latest entity, recomputed when it is erased.
ZaDbObjectId zadbEntLast(ZaDbDatabase* db);
/// ZaError(eNoDatabase) for an id without a database.
void zadbSetEntLast(const ZaDbObjectId& id);
/// An entity appended to `block` outside loading becomes the last entity
/// when the block is a space or shows a layout.
void zadbNoteEntityAppended(ZaDbDatabase* db, const ZaDbObjectId& block, const ZaDbObjectId& entity);
/// Forgets the last entity (an object was unerased); it is found again.
void zadbForgetEntLast(ZaDbDatabase* db);
/// Starts the walk over `space` (after loading or a change of layout): its
/// last entity is the last entity, entities made from now on are new.
void zadbSetEntWalkSpace(ZaDbDatabase* db, const ZaDbObjectId& space);

namespace ZaDbEntNextImpl {
ZaDbObjectId getFirst(ZaDbDatabase* db);
ZaDbObjectId getNext(const ZaDbObjectId& id, ZaDbDatabase* db);

/// The new entities of model space and paper space merged by handle.
class ObjectIterator : public ZaDbObjectIterator {
 public:
  static ZaSmartPtr<ZaDbObjectIterator> createObject(const ZaDbObjectId& modelSpace, const ZaDbObjectId& paperSpace,
                                                     const ZaDbHandle& seed, bool skipErased);
  void start(bool forward = true, bool skipErased = true) override;
  bool done() const override;
  ZaDbObjectId objectId() const override { return m_current; }
  ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode = ZaDb::kForRead, bool openErased = false) override;
  void step(bool forward = true, bool skipErased = true) override;
  bool seek(const ZaDbObjectId& id) override;
  bool seek(const ZaDbEntity* entity) override;

 private:
  void setCurrent();
  ZaDbHandle m_seed;
  ZaSmartPtr<ZaDbObjectIterator> m_model, m_paper;
  ZaDbObjectId m_current;
  bool m_skipErased = true;
};
}  // namespace ZaDbEntNextImpl
