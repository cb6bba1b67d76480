// The id-translating undo filer: an in-memory copy filer whose id reads pass
// through a map, used to translate an object's references back on undo.
#include "database/undo/ZaDbUndoXlateFiler.h"

#include "database/object/ZaDbObject.h"
#include "database/filing/ZaFlatFiler.h"

ZaDbObjectId ZaDbUndoXlateFiler::translate(const ZaDbObjectId& id) const {
  auto found = m_map.find(id);
  return found == m_map.end() ? id : found->second;
}

void ZaDbUndoXlateFiler::translateObjectIds(ZaDbObject* object) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  seek(0, ZaDb::kSeekFromStart);
  object->dwgOut(this);
  seek(0, ZaDb::kSeekFromStart);
  object->dwgIn(this);
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
}
