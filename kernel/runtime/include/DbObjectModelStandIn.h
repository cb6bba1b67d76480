// TODO-INTEGRATION: MINIMAL STAND-INS for the three types of the drawing
// object model that the runtime's selection-set and user-input interfaces
// name: the object id stub, the sub-entity path and the abstract colour.
// The runtime only passes them on; the object model replaces this file.
#pragma once

#include "ZaCmColorBase.h"

#include <cstdint>

#include "ZaArray.h"
#include "ZaCmEntityColor.h"
#include "ZaString.h"

/// The id stub of a database object; only ever handled by pointer here.
class ZaDbStub;

/// A sub-entity of an entity: its kind and its index within the entity.
struct ZaDbSubentId {
  std::int32_t m_type = 0;
  std::int64_t m_index = 0;

  bool operator==(const ZaDbSubentId&) const = default;
};

/// The path of a sub-entity independent of the database kind: the id stubs
/// from the outermost container down to the entity, and the sub-entity id.
/// A plain value.
class ZaDbBaseFullSubentPath {
 public:
  ZaDbBaseFullSubentPath() = default;
  ZaDbBaseFullSubentPath(const ZaArray<ZaDbStub*>& objectIds, const ZaDbSubentId& subentId)
      : m_objectIds(objectIds), m_subentId(subentId) {}

  const ZaArray<ZaDbStub*>& objectIds() const { return m_objectIds; }
  const ZaDbSubentId& subentId() const { return m_subentId; }
  bool operator==(const ZaDbBaseFullSubentPath& other) const {
    return m_subentId == other.m_subentId && m_objectIds == other.m_objectIds;
  }

 private:
  ZaArray<ZaDbStub*> m_objectIds;
  ZaDbSubentId m_subentId;
};

