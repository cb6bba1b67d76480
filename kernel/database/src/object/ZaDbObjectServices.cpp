// Small services of every object: bringing a proxy back to its class and
// discarding differential undo data.
#include "database/filing/ZaDbDatabaseConvertPE.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoFiler.h"

// A proxy goes back to its class through the conversion steps the I/O
// module attaches to the database class; without them, or when the class
// is not there, it stays as it is.
ZaResult zadbResurrectMeNow(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaResult result = id.openObject(object, ZaDb::kForWrite);
  if (result != eOk) return result;
  try {
    if (ZaSmartPtr<ZaDbDatabaseConvertPE> pe = zadbDatabaseConvertPE(object->database()))
      pe->turnToOriginalObject(object.get());
  } catch (const ZaError& error) {
    return error.code();
  }
  return eOk;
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
