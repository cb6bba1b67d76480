// Small services of every object: bringing a proxy back to its class and
// discarding differential undo data.
#include "ZaDbObject.h"

// TODO-INTEGRATION: a proxy goes to the DWG module ("KV_DbIO", its
// TurnToOriginalObject without a controller) once DWG loading lands; until
// then the proxy stays as it is and the open's result comes back.
ZaResult zadbResurrectMeNow(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  return id.openObject(object, ZaDb::kForWrite);
}

// TODO-INTEGRATION: differential undo joins with the undo filer; until then
// it is never on and there is nothing to discard.
void zadbDiscardChanges(ZaDbObject*) {}
