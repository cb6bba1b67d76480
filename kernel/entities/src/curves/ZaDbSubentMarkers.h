// Subentities named by their graphics marker: marker k, from 1 to a count,
// is the subentity of index k.
#pragma once

#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbSubentId.h"

namespace ZaDbSubentMarkersDetail {
/// Edges, and vertices too with `vertices`, by index 1 ... count.
inline bool accepts(ZaDb::SubentType type, std::int64_t index, std::int64_t count, bool vertices) {
  const bool kind = type == ZaDb::kEdgeSubentType || (vertices && type == ZaDb::kVertexSubentType);
  return kind && index >= 1 && index <= count;
}

/// One path of `entity`'s id and (type, marker); eInvalidInput otherwise.
inline ZaResult pathAtMarker(const ZaDbEntity* entity, ZaDb::SubentType type, ZaGsMarker marker, std::int64_t count,
                             bool vertices, ZaDbFullSubentPathArray& paths) {
  if (!accepts(type, marker, count, vertices)) return eInvalidInput;
  paths.append(ZaDbFullSubentPath(entity->objectId(), type, marker));
  return eOk;
}

/// The path's index as its marker; eInvalidInput otherwise.
inline ZaResult markerAtPath(const ZaDbFullSubentPath& path, std::int64_t count, bool vertices,
                             ZaArray<ZaGsMarker>& markers) {
  const ZaDbSubentId& id = path.subentId();
  if (!accepts(id.type(), id.index(), count, vertices)) return eInvalidInput;
  markers.append(id.index());
  return eOk;
}
}  // namespace ZaDbSubentMarkersDetail
