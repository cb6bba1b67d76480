#include "dwgio/dwg/ZaDbLoadedEntities.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "runtime/rx/ZaError.h"

namespace {
/// A list entity left as read still completes its clip, which lives in
/// objects of its own: a DXF block reference with an inverted clip would
/// otherwise keep the file's outer polygon as its boundary.
void composeClipOf(const ZaDbObjectId& id, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                   ZaDbFilerControllerImpl& controller) {
  try {
    if (ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true))
      zadbComposeSpatialFilterForLoad(object.get(), saveType, version);
  } catch (const ZaError&) {
    controller.warning(L"Clip could not be completed after loading; kept as read");
  }
}
}  // namespace

void zadbComposeLoadedEntities(ZaDbFilerControllerImpl& controller, ZaDb::SaveType saveType,
                               const std::vector<ZaDbObjectId>& ids, bool withLists) {
  const ZaDb::DwgVersion version = controller.getDwgVer(nullptr);
  for (const ZaDbObjectId& id : ids) {
    auto* entity = id.isNull() ? nullptr : dynamic_cast<ZaDbEntity*>(id->getObject());
    if (!entity) continue;
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(entity);
    if (impl->objectContainer() && !withLists && !impl->composesDespiteItsList()) {
      composeClipOf(id, saveType, version, controller);
      continue;
    }
    try {
      ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite, true);
      if (!object) continue;
      // Lists of R2000 and older DWG files are joined now that every record
      // is read; lists read whole are left as they are.
      if (auto* list = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(object.get())->objectContainer()))
        if (withLists) list->verifyContent(controller.getAuditInfo());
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
