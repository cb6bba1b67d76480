// The block record's begin and end markers, opened on demand and created
// the first time a block in a database asks for them.
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blockmarkers {
/// Adds a new marker owned by `block` and returns its id; the record is
/// made writable first, without an undo copy (creating a marker is not
/// undone on its own).
template <class Marker>
ZaDbObjectId createMarker(ZaDbBlockTableRecord* block) {
  if (!block->isWriteEnabled()) block->upgradeOpen();
  block->assertWriteEnabled(false, true);
  ZaSmartPtr<Marker> marker = Marker::createObject();
  return block->database()->addZaDbObject(marker.get(), block->objectId());
}

/// The marker under `id` opened in `mode`; null when it is erased or does
/// not open.
template <class Marker>
ZaSmartPtr<Marker> openMarker(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk || object.isNull()) return ZaSmartPtr<Marker>();
  ZaSmartPtr<Marker> marker = Marker::cast(object.get());
  if (marker.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), Marker::desc());
  return marker;
}
}  // namespace zadb_blockmarkers

ZaSmartPtr<ZaDbBlockBegin> ZaDbBlockTableRecord::openBlockBegin(ZaDb::OpenMode mode) {
  using namespace zadb_blockmarkers;
  if (blockImpl()->m_blockBeginId.isNull()) {
    if (!database()) return ZaSmartPtr<ZaDbBlockBegin>();
    const ZaDbObjectId id = createMarker<ZaDbBlockBegin>(this);
    blockImpl()->m_blockBeginId = id;
  }
  return openMarker<ZaDbBlockBegin>(blockImpl()->m_blockBeginId, mode);
}

ZaSmartPtr<ZaDbBlockEnd> ZaDbBlockTableRecord::openBlockEnd(ZaDb::OpenMode mode) {
  using namespace zadb_blockmarkers;
  if (blockImpl()->m_blockEndId.isNull()) {
    if (!database()) return ZaSmartPtr<ZaDbBlockEnd>();
    const ZaDbObjectId id = createMarker<ZaDbBlockEnd>(this);
    blockImpl()->m_blockEndId = id;
  }
  return openMarker<ZaDbBlockEnd>(blockImpl()->m_blockEndId, mode);
}
