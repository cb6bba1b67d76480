// Small services of every object: bringing a proxy back to its class and
// discarding differential undo data.
#include "ZaDbObject.h"
#include "ZaDbObjectImpl.h"
#include "ZaDbUndoDiff.h"
#include "ZaDbUndoFiler.h"

// TODO-INTEGRATION: a proxy goes to the DWG module ("KV_DbIO", its
// TurnToOriginalObject without a controller) once DWG loading lands; until
// then the proxy stays as it is and the open's result comes back.
ZaResult zadbResurrectMeNow(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  return id.openObject(object, ZaDb::kForWrite);
}

// The object goes back to the snapshot of its pending change, unrecorded.
void zadbDiscardChanges(ZaDbObject* object) {
  if (!object || !zadbIsDiffUndoEnabled()) return;
  ZaDbUndoFilerImpl* filer = zaDbKeptUndoFiler(object->database());
  if (!filer) return;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  impl->disableUndoRecording(true);
  try {
    filer->flushDiffData(object, true);
  } catch (...) {
    impl->disableUndoRecording(false);
    throw;
  }
  impl->disableUndoRecording(false);
}
