/*
 * Completes simple entities after a load by calling composeForLoad on each with the loaded
 * version, and for DWG also applies their proxy data. Null ids and non-entities are skipped.
 */
#include "ZaDbLoadedEntities.h"

#include "ZaDbEntity.h"
#include "ZaDbFilerControllerImpl.h"
#include "ZaDbObjectImpl.h"
#include "ZaDbProxyEntityData.h"
#include "ZaError.h"

void zadbComposeLoadedEntities(ZaDbFilerControllerImpl& controller, ZaDb::SaveType saveType,
                               const std::vector<ZaDbObjectId>& ids) {
  const ZaDb::DwgVersion version = controller.getDwgVer(nullptr);
  for (const ZaDbObjectId& id : ids) {
    auto* entity = id.isNull() ? nullptr : dynamic_cast<ZaDbEntity*>(id->getObject());
    // Complex entities hold their sub-entity lists, which the readers join
    // apart; they are not completed here.
    if (!entity || ZaDbSystemInternals::getImpl(entity)->objectContainer()) continue;
    // The try block covers one entity, so a failure costs only that entity's completion and the
    // loop goes on.
    try {
      ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite, true);
      if (object) object->composeForLoad(saveType, version, controller.getAuditInfo());
      if (object && saveType == ZaDb::kDwg) zadbApplyLoadedProxyEntityData(object.get());
    } catch (const ZaError&) {
      // warning itself throws once its limit is reached, and that ends the loop.
      controller.warning(L"Object could not be completed after loading; kept as read");
    }
  }
}
