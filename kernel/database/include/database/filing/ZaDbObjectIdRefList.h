// The queue of object references a filer controller collects: the ids met
// as ownership references while reading, or the objects still to write
// while saving.
#pragma once

#include <deque>
#include <utility>

#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectId.h"

/// (id, reference type) pairs, first in, first out.
class ZaDbObjectIdRefList {
 public:
  using Reference = std::pair<ZaDbObjectId, ZaDb::ReferenceType>;
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) { m_items.emplace_back(id, type); }
  /// The oldest pair, removed; (null id, 0) when the list is empty.
  Reference getNextReference();
  void clear() { m_items.clear(); }
  bool isEmpty() const { return m_items.empty(); }

 private:
  std::deque<Reference> m_items;
};
