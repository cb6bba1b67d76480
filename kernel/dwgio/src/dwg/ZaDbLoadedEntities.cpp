#include "dwgio/dwg/ZaDbLoadedEntities.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "runtime/rx/ZaError.h"

void zadbComposeLoadedEntities(ZaDbFilerControllerImpl& controller, ZaDb::SaveType saveType,
                               const std::vector<ZaDbObjectId>& ids, bool withLists) {
  const ZaDb::DwgVersion version = controller.getDwgVer(nullptr);
  for (const ZaDbObjectId& id : ids) {
    auto* entity = id.isNull() ? nullptr : dynamic_cast<ZaDbEntity*>(id->getObject());
    const bool hasList = entity && ZaDbSystemInternals::getImpl(entity)->objectContainer();
    if (!entity || (hasList && !withLists)) continue;
    try {
      ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite, true);
      if (!object) continue;
      // Lists of R2000 and older DWG files are joined now that every record
      // is read; lists read whole are left as they are.
      if (auto* list = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(object.get())->objectContainer()))
        list->verifyContent(controller.getAuditInfo());
      object->composeForLoad(saveType, version, controller.getAuditInfo());
      if (saveType == ZaDb::kDwg) zadbApplyLoadedProxyEntityData(object.get());
    } catch (const ZaError&) {
      controller.warning(L"Object could not be completed after loading; kept as read");
    }
  }
}

ZaDbDatabaseLoadingScope::ZaDbDatabaseLoadingScope(ZaDbDatabase* db)
    : m_impl(db ? ZaDbDatabaseImpl::getImpl(db) : nullptr) {
  if (!m_impl) return;
  m_was = m_impl->isDatabaseLoading();
  m_impl->setDatabaseLoading(true);
}

ZaDbDatabaseLoadingScope::~ZaDbDatabaseLoadingScope() {
  if (m_impl) m_impl->setDatabaseLoading(m_was);
}
