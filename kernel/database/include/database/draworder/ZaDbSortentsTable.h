// The draw-order table of a block ("ACAD_SORTENTS" in the block's extension
// dictionary): the exceptions to drawing by handle, as (entity, sort
// handle) entries, and the block's full draw order derived from them.
#pragma once

#include <list>
#include <map>
#include <utility>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbHandle.h"

class ZaDbBlockTableRecord;

/// One slot of the draw order: the sort handle and the entity drawn there.
using ZaDbHandlePair = std::pair<ZaDbHandle, ZaDbObjectId>;
using ZaDbHandlePairArray = ZaArray<ZaDbHandlePair>;

/// Orders two ids by their own handles (unsigned).
struct ObjectIdPred {
  bool operator()(const ZaDbObjectId& a, const ZaDbObjectId& b) const;
};

/// The order of the draw-order slots: by sort handle; on a tie the entity
/// sitting at its own handle goes first, two entities given that handle
/// are equivalent, and so is any pair whose entity has no handle.
struct HandlePairsCompare {
  bool operator()(const ZaDbHandlePair& a, const ZaDbHandlePair& b) const;
};

/// (entity, sort handle) pairs by sort handle alone.
struct IdHandlePred {
  bool operator()(const std::pair<ZaDbObjectId, ZaDbHandle>& a, const std::pair<ZaDbObjectId, ZaDbHandle>& b) const {
    return std::uint64_t(a.second) < std::uint64_t(b.second);
  }
};

/// ZaError(eDuplicateKey) when two neighbours are equal; the input must be
/// sorted for every repeat to be found.
void checkDuplicatesObjectIdArray(const ZaArray<ZaDbObjectId>& ids);
void checkDuplicatesInt32Array(const ZaArray<std::uint32_t>& values);

class ZaDbSortentsTable;

class ZaDbSortentsTableImpl : public ZaDbObjectImpl {
 public:
  static ZaDbSortentsTableImpl* getImpl(const ZaDbSortentsTable* table);
  ~ZaDbSortentsTableImpl() override;

  /// The stored owner block, unchanged.
  ZaDbObjectId getOwnerBlockId() const { return m_ownerBlockId; }
  /// The stored owner when still valid, else the owner of the extension
  /// dictionary that holds the table, when that is a block (then stored).
  ZaDbObjectId getOwnerBlockId(bool derive) const;
  void setOwnerBlockId(const ZaDbObjectId& id) { m_ownerBlockId = id; }
  /// Builds the handle pairs when empty (after the block refreshed its
  /// table when it was flagged).
  void updateHandlePairs() const;
  /// Derives the entries from the handle pairs unless they are valid.
  void updateMapFromHandlePairs() const;
  /// Gives `entity` the sort handle `sortHandle`, replacing its old one.
  void updateHandleMaps(const ZaDbHandle& sortHandle, const ZaDbObjectId& entity) const;
  void invalidateMaps() const;
  void setValidMaps() const { m_mapsValid = true; }
  bool mapsValid() const { return m_mapsValid; }
  /// The first pair whose entity is `id`, or the number of pairs.
  std::uint32_t findHandleIndex(const ZaDbObjectId& id) const;
  /// Entry's sort handle, else the entity's own handle.
  ZaDbHandle sortKey(const ZaDbObjectId& id) const;
  /// Index of the first pair not ordered before (key, null).
  std::uint32_t lowerBound(const ZaDbHandle& key) const;
  void audit(ZaAuditInfo* info) override;

  const ZaDbHandlePairArray& handlePairs() const { return m_handlePairs; }
  ZaDbHandlePairArray& handlePairs() { return m_handlePairs; }
  using EntryMap = std::map<ZaDbObjectId, ZaDbHandle, ObjectIdPred>;
  const EntryMap& entries() const { return m_entries; }

 private:
  friend class ZaDbSortentsTable;
  void removeId(const ZaDbObjectId& id) const;
  void sortObjectIdInHandleOrder(const ZaDbBlockTableRecord* block, ZaArray<ZaDbObjectId>& out) const;
  void getDraworderFlags(const ZaArray<ZaDbObjectId>& ids, std::vector<bool>& flags) const;
  void mergeHandlePairs(const ZaArray<ZaDbObjectId>& ids, const std::vector<bool>& flags) const;
  void auditDuplicates(ZaAuditInfo* info, bool fix);

  mutable EntryMap m_entries;
  mutable std::map<std::uint64_t, std::list<ZaDbObjectId>> m_reverse;
  mutable bool m_mapsValid = false;
  mutable ZaDbHandlePairArray m_handlePairs;
  mutable ZaDbObjectId m_ownerBlockId;
};

/// A block's draw order. Reading operations assert read (but
/// getSortHandle), changing ones write; failures throw ZaError.
class ZaDbSortentsTable : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSortentsTable);
  ZaDbSortentsTable();

  /// The owner block (derived when the stored one is not valid).
  ZaDbObjectId blockId() const;
  ZaDbHandle getSortHandle(const ZaDbObjectId& id) const;
  void moveToBottom(const ZaArray<ZaDbObjectId>& ids);
  void moveToTop(const ZaArray<ZaDbObjectId>& ids);
  void moveBelow(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target);
  void moveAbove(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target);
  void swapOrder(const ZaDbObjectId& a, const ZaDbObjectId& b);
  /// The block's live entities in draw order; `flags` is not used.
  void getFullDrawOrder(ZaArray<ZaDbObjectId>& ids, std::uint8_t flags = 0) const;
  bool firstEntityIsDrawnBeforeSecond(const ZaDbObjectId& first, const ZaDbObjectId& second) const;
  /// Sorts `ids` into draw order; eDuplicateKey for an id named twice.
  void getRelativeDrawOrder(ZaArray<ZaDbObjectId>& ids, std::uint8_t flags = 0) const;
  void setRelativeDrawOrder(const ZaArray<ZaDbObjectId>& ids);
  void getAbsoluteDrawOrder(ZaDbHandlePairArray& pairs) const;
  void setAbsoluteDrawOrder(const ZaDbHandlePairArray& pairs);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbSortentsTableImpl* tableImpl() const;
  void moveNextTo(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target, bool above);
};
