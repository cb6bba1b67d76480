// The filers of a copy of drawing objects: the deep clone and wblock clone
// filers carry an object's data to its clone and collect the objects that
// must be cloned with it; the id translation filer rewrites the clones'
// references through the copy's mapping.
#pragma once

#include <cstddef>
#include <vector>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbIdMapping;
class ZaDbObject;

/// The ids a clone filer queued, in the order met, for one copy.
class ZaDbObjectIdContainer {
 public:
  explicit ZaDbObjectIdContainer(ZaDbIdMapping* mapping);
  /// Queues `id` unless erased or already given a destination; a queued id
  /// is reserved in the mapping (null value, not primary).
  void add(const ZaDbObjectId& id, bool ownerXlated);
  /// Marks `id` owner translated in the mapping without queueing it.
  void setOwnerXlated(const ZaDbObjectId& id);
  void rewind() { m_cursor = 0; }
  bool next(ZaDbObjectId& id);
  ZaDbIdMapping& idMap() const { return *m_pMapping; }

 private:
  ZaSmartPtr<ZaDbIdMapping> m_pMapping;
  std::vector<ZaDbObjectId> m_queue;
  std::size_t m_cursor = 0;
};

/// The filer of a clone inside one database (filer type 6): follows
/// ownership only.
class ZaDbDeepCloneFiler : public ZaDbDwgFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDeepCloneFiler);
  static ZaSmartPtr<ZaDbDeepCloneFiler> createObject(ZaDbIdMapping* mapping);
  /// Back to the first queued id.
  virtual void start() = 0;
  /// The next queued id; false at the end.
  virtual bool nextReference(ZaDbObjectId& id) = 0;
  virtual ZaDbIdMapping& idMapping() const = 0;
  /// Clones every queued object (not primary) into the clone of its owner.
  virtual void defaultProcessReferences() = 0;
};

/// The filer of a clone into another database (filer type 9): follows hard
/// ownership and hard pointers, only marks soft-owned objects.
class ZaDbWblockCloneFiler : public ZaDbDeepCloneFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbWblockCloneFiler);
  static ZaSmartPtr<ZaDbWblockCloneFiler> createObject(ZaDbIdMapping* mapping);
};

// Id translation (filer type 4): an id the mapping knows reads as its value
// (null for a reserved entry that was never cloned); any other id stays when
// it belongs to the destination database, else it reads as null.

/// Translates the ids of every cloned object of `mapping` and tells each
/// source object's reactors that it was copied.
void zaDbTranslateIds(ZaDbIdMapping& mapping);
/// Translates the ids of one object open for write; with `onlyInFlux`, an
/// object whose ids are not in flux is left as it is.
void zaDbTranslateObjectIds(ZaDbIdMapping& mapping, ZaDbObject* object, bool onlyInFlux = true);
