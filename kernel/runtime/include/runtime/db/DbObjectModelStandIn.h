// The three types of the drawing object model that the runtime's
// selection-set and user-input interfaces name: the object id stub, the
// sub-entity path and the abstract colour. The runtime only passes them on;
// the drawing database builds on these declarations (ZaDbSubentId.h).
#pragma once

#include "runtime/color/ZaCmColorBase.h"

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

/// The id stub of a database object; only ever handled by pointer here.
class ZaDbStub;

namespace ZaDb {
/// The kind of a sub-entity.
enum SubentType : std::int32_t {
  kNullSubentType = 0,
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3,
};
}  // namespace ZaDb

/// A sub-entity of an entity: its kind and its index within the entity.
class ZaDbSubentId {
 public:
  ZaDbSubentId() = default;
  ZaDbSubentId(ZaDb::SubentType type, std::int64_t index) : m_type(type), m_index(index) {}
  ZaDb::SubentType type() const { return m_type; }
  void setType(ZaDb::SubentType type) { m_type = type; }
  std::int64_t index() const { return m_index; }
  void setIndex(std::int64_t index) { m_index = index; }
  bool operator==(const ZaDbSubentId&) const = default;

 private:
  ZaDb::SubentType m_type = ZaDb::kNullSubentType;
  std::int64_t m_index = 0;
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

