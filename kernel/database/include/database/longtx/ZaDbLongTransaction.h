// The long transaction: the record of an in-place edit of objects that
// belong to another block (a block of the same drawing or the model space
// of an attached drawing), with its work set, the iterator over it and the
// undo records of check-out and check-in.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbLongTransaction;

/// Walks the work set of one long transaction. Iterators come from
/// ZaDbLongTransaction::newWorkSetIterator only (the class has no
/// pseudo-constructor); they see entries added after they were made.
class ZaDbLongTransWorkSetIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLongTransWorkSetIterator);
  /// Goes to the first entry the two switches admit.
  virtual void start(bool includeRemoved, bool includeSecondary) = 0;
  virtual bool done() = 0;
  virtual void step() = 0;
  /// Null at the end.
  virtual ZaDbObjectId objectId() const = 0;
  virtual bool curObjectIsErased() const = 0;
  virtual bool curObjectIsRemoved() const = 0;
  virtual bool curObjectIsPrimary() const = 0;
};

/// The work set: flags byte per object id, ordered by id.
using ZaDbLongTransWorkSet = std::map<ZaDbObjectId, std::uint8_t>;

/// The iterator over a live work set (no copy).
class ZaDbLongTransWorkSetIteratorImpl : public ZaDbLongTransWorkSetIterator {
 public:
  explicit ZaDbLongTransWorkSetIteratorImpl(const ZaDbLongTransWorkSet* workSet) : m_workSet(workSet) {}
  void start(bool includeRemoved, bool includeSecondary) override;
  bool done() override { return m_pos == m_workSet->end(); }
  void step() override;
  ZaDbObjectId objectId() const override;
  bool curObjectIsErased() const override { return objectId().isErased(); }
  bool curObjectIsRemoved() const override;
  bool curObjectIsPrimary() const override;

 private:
  void skip();
  const ZaDbLongTransWorkSet* m_workSet;
  ZaDbLongTransWorkSet::const_iterator m_pos;
  bool m_includeRemoved = false, m_includeSecondary = false;
};

/// The record behind a ZaDbLongTransaction: the blocks, the work set, the
/// id mapping of the last clone and the edited reference. The manager
/// drives the edit through the operations below; each open they make is a
/// safe open that throws ZaError when it fails.
class ZaDbLongTransactionImpl : public ZaDbObjectImpl {
 public:
  std::int32_t ltType = 0;
  ZaDbObjectId originBlockId;
  ZaDbObjectId destinationBlockId;
  ZaDbObjectId editedReferenceId;
  ZaDbObjectId savedReferenceLayerId;
  ZaDbLongTransWorkSet workSet;
  std::set<ZaDbObjectId> fadeExclusions;
  ZaSmartPtr<ZaDbIdMapping> idMap;
  ZaDbObjectId savedCurrentLayerId;

  static ZaDbLongTransactionImpl* getImpl(const ZaDbLongTransaction* transaction);

  /// The flags of `id`, or 0 when it is not in the work set.
  std::uint8_t flagsOf(const ZaDbObjectId& id) const;
  bool hasFlags(const ZaDbObjectId& id, std::uint8_t bits) const { return (flagsOf(id) & bits) == bits; }
  /// Parks the reference on a new locked layer "<layer>-RefEdit<n>" and
  /// hides the source objects of the primary clones. A reference id that
  /// is not valid hides nothing.
  void hideBlockReference(const ZaDbObjectId& referenceId);
  /// Moves the reference back to its layer and erases the temporary one.
  void restoreBlockReference();
  /// Shows again the source objects that were visible at check-out.
  void restoreClonedObjectsVisibility();
  /// Erases the clones and added objects the end of the edit drops.
  void purgeClonedObjects(bool aborting);
  /// After the check-in of an attached drawing's objects: the current layer
  /// saved at check-out comes back when the check-in cloned the layer.
  void updateCurrentLayer();
  /// The check-out record (code 2) and the check-in record (code 0).
  void writeCheckoutUndo(ZaDbLongTransaction* transaction);
  void writeCheckInUndo(ZaDbLongTransaction* transaction);
  /// The check-in copies of the edited clones in the destination block's
  /// draw order; empty when that block has no draw-order table.
  ZaArray<ZaDbObjectId> getSortedClones() const;

 private:
  ZaDbDatabase* xrefDatabaseOfOrigin() const;
};

/// The long transaction object: lives without owner in the destination
/// database from check-out to check-in or abort. Queries check read
/// access, modifiers write access (ZaError otherwise).
class ZaDbLongTransaction : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLongTransaction);

  enum Type : std::int32_t { kLtSameDatabase = 0, kLtXrefDatabase = 1, kLtOtherDatabase = 2 };
  /// Work-set flags.
  static constexpr std::uint8_t kWsPrimary = 0x01;
  static constexpr std::uint8_t kWsRemoved = 0x02;
  static constexpr std::uint8_t kWsInOrigin = 0x04;
  static constexpr std::uint8_t kWsAdded = 0x08;
  static constexpr std::uint8_t kWsReferenced = 0x10;
  static constexpr std::uint8_t kWsWasInvisible = 0x20;
  static constexpr std::uint8_t kWsNew = 0x40;
  /// Undo record codes.
  enum UndoCode : std::int16_t {
    kLtCheckInRecord = 0,
    kLtCheckInRedoRecord = 1,
    kLtCheckOutRecord = 2,
    kLtCheckOutRedoRecord = 3,
  };

  ZaDbLongTransaction();

  int type() const;
  ZaDbObjectId originBlock() const;
  ZaDbObjectId destinationBlock() const;
  /// The origin block's name; empty when it does not open.
  ZaString getLongTransactionName() const;
  /// Adds an entity of the origin or destination block. eNullObjectId,
  /// eNoActiveTransactions (empty work set), eWrongDatabase, eWasErased,
  /// ePermanentlyErased, eSelfReference (the edited reference, or a
  /// reference to the origin block), eNotAnEntity, eInvalidOwnerObject.
  ZaResult addToWorkSet(const ZaDbObjectId& id);
  /// Marks the entry and what it owns or hard-points to removed;
  /// eKeyNotFound when it is not in the work set.
  ZaResult removeFromWorkSet(const ZaDbObjectId& id);
  /// Recomputes the secondary entries; always eOk.
  ZaResult syncWorkSet();
  ZaSmartPtr<ZaDbLongTransWorkSetIterator> newWorkSetIterator(bool includeRemoved = false,
                                                              bool includeSecondary = false) const;
  /// The source object of a clone; null when `id` is no clone.
  ZaDbObjectId originObject(const ZaDbObjectId& id) const;
  bool workSetHas(const ZaDbObjectId& id, bool includeErased = false) const;
  bool needsFading(const ZaDbObjectId& id) const;
  /// The checks of addToWorkSet without the empty-set and owner checks.
  ZaResult fadeExclusion(const ZaDbObjectId& id);
  ZaDbIdMapping* activeIdMap() const;

  ZaResult subErase(bool erasing) override;
  /// The transaction's own fields go to the undo filer only.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;

  ZaDbLongTransactionImpl* ltImpl() const { return ZaDbLongTransactionImpl::getImpl(this); }

 private:
  ZaResult checkCandidate(const ZaDbObjectId& id, ZaSmartPtr<ZaDbObject>& opened) const;
};

/// The reference block of `host` that attaches `db`: the drawing's own
/// record of it while its symbols forward, else the host block that holds
/// it (a check-out takes the forwarding off for the edit); null when none.
ZaDbObjectId zadbXrefBlockOf(ZaDbDatabase* host, ZaDbDatabase* db);
/// The name of the reference block through which `host` attaches `db`;
/// empty for the same database or a block that does not open.
ZaString zadbGetXrefDatabaseName(ZaDbDatabase* host, ZaDbDatabase* db);
/// The drawing attached through the reference block `name` of `host`;
/// null for an empty name or a block that is missing or does not open.
ZaDbDatabase* zadbGetXrefDatabase(ZaDbDatabase* host, const ZaString& name);
