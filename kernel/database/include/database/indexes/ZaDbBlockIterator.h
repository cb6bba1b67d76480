// Walks over the entity ids of one block: the plain walk over every live
// entity, and the walk an index narrows to the entities a filter accepts.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaDbBlockTableRecord;
class ZaDbFilter;
class ZaDbFilteredBlockIterator;

/// A walk reads `id` after `start` for the first entity, then calls `next`
/// until it returns the null id:
///
///   for (it->start(); !it->id().isNull(); it->next()) ...
class ZaDbBlockIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockIterator);
  /// Positions the iterator at the first entity.
  virtual void start() = 0;
  /// Moves on and returns the id there (null once past the last).
  virtual ZaDbObjectId next() = 0;
  /// The id at the current position (null when past the end).
  virtual ZaDbObjectId id() const = 0;
  /// Positions at `id`; false (the iterator past the end) when the block
  /// does not hold it.
  virtual bool seek(const ZaDbObjectId& id) = 0;

  /// A plain iterator over the block's live entities in stored order, not
  /// yet started; null for a null block.
  static ZaSmartPtr<ZaDbBlockIterator> newBlockIterator(const ZaDbBlockTableRecord* block);
  /// The iterator the index of the filter's class makes over the block. A
  /// block without such an index gets one built for this call only (not
  /// attached to the block). ZaError(eNullObjectPointer) for a null block
  /// or filter; null when the index makes no iterator.
  static ZaSmartPtr<ZaDbFilteredBlockIterator> newFilteredIterator(const ZaDbBlockTableRecord* block,
                                                                   const ZaDbFilter* filter);
  /// With one filter the filtered iterator of that filter; with more a null
  /// iterator (filters are not combined). ZaError(eNullObjectPointer) for a
  /// null block, ZaError(eInvalidInput) for no filter.
  static ZaSmartPtr<ZaDbFilteredBlockIterator> newCompositeIterator(const ZaDbBlockTableRecord* block,
                                                                    const ZaArray<const ZaDbFilter*>& filters);
};

/// A walk over the entities a filter accepts, made by the filter's index.
class ZaDbFilteredBlockIterator : public ZaDbBlockIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFilteredBlockIterator);
  /// The fraction (0 to 1) of the block's entities the walk is expected to
  /// yield.
  virtual double estimatedHitFraction() const = 0;
  /// Whether the filter behind the walk accepts the entity.
  virtual bool accepts(const ZaDbObjectId& id) const = 0;
  /// Whether the walk can collect ids for combining with other walks; the
  /// base cannot.
  virtual bool buffersForComposition() const;
  /// Adds an id to that collection; the base keeps nothing.
  virtual void addToBuffer(const ZaDbObjectId& id);
};
