// Full subentity paths of the drawing database: a part of an entity (face,
// edge or vertex by index, ZaDbSubentId) as reached through a chain of
// object ids.
#pragma once

#include <cstdint>

#include "runtime/db/DbObjectModelStandIn.h"
#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObjectId.h"

/// The graphics-system marker given to drawn geometry.
using ZaGsMarker = std::int64_t;

/// Object ids from the outermost (a block reference) to the entity itself,
/// and the subentity of that entity.
class ZaDbFullSubentPath {
 public:
  ZaDbFullSubentPath() = default;
  ZaDbFullSubentPath(const ZaDbObjectId& entity, const ZaDbSubentId& subent) : m_subent(subent) {
    m_ids.append(entity);
  }
  ZaDbFullSubentPath(const ZaDbObjectId& entity, ZaDb::SubentType type, std::int64_t index)
      : ZaDbFullSubentPath(entity, ZaDbSubentId(type, index)) {}
  const ZaArray<ZaDbObjectId>& objectIds() const { return m_ids; }
  ZaArray<ZaDbObjectId>& objectIds() { return m_ids; }
  const ZaDbSubentId& subentId() const { return m_subent; }
  ZaDbSubentId& subentId() { return m_subent; }
  bool operator==(const ZaDbFullSubentPath& other) const;
  bool operator!=(const ZaDbFullSubentPath& other) const { return !(*this == other); }

 private:
  ZaArray<ZaDbObjectId> m_ids;
  ZaDbSubentId m_subent;
};

using ZaDbFullSubentPathArray = ZaArray<ZaDbFullSubentPath>;
