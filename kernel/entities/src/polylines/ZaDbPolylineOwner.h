// What an old-style polyline does when one of its vertices reports a
// change: the first such report marks the polyline modified.
#pragma once

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

namespace ZaDbPolylineOwnerDetail {
/// Marks `owner` (open for write) modified for a changed vertex of its
/// list, with the undo record and the notification of the change; nothing
/// when it is marked already or the list takes no such object.
inline void subObjectModified(ZaDbObject* owner, ZaDbObjectImpl* impl, ZaEntityContainer* list,
                              const ZaDbObject* subObject) {
  if (owner->isModified() || !list->isValidSubentityClass(subObject->isA())) return;
  owner->assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = owner->undoFiler()) impl->wrSubObjModifiedUndo(undo);
  impl->fire_subObjModified(owner, subObject);
}

/// The close step of old-style polylines and meshes: a modified one in a
/// database that is not loading gets its sequence end when it has none.
inline void closeChain(const ZaDbObject* owner, const ZaDbObjectImpl* impl, ZaEntitySeqEndContainer* list) {
  ZaDbDatabase* db = owner->database();
  if (!db || db->isDatabaseLoading() || !impl->isModified() || !ZaDbSequenceEnd::desc()) return;
  list->addSeqEndIfNotPresent();
}
}  // namespace ZaDbPolylineOwnerDetail
