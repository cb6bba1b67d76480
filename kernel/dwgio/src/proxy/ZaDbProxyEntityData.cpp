// The transform kept for a proxy entity: its filing and its application.
#include "dwgio/proxy/ZaDbProxyEntityData.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxInit.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

class ZaDbProxyEntityDataImpl : public ZaDbObjectImpl {
 public:
  ZaGeMatrix3d m_matrix;
};

namespace zadb_proxy_entity_data {
constexpr int kVersion = 23;
constexpr int kCustomFlags = 0x180;
constexpr int kFirstCode = 41;
constexpr int kFirstAngleCode = 50;

ZaDbProxyEntityDataImpl* implOf(const ZaDbProxyEntityData* object) {
  return static_cast<ZaDbProxyEntityDataImpl*>(ZaDbSystemInternals::getImpl(object));
}
}  // namespace zadb_proxy_entity_data

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbProxyEntityData, ZaDbObject)
void ZaDbProxyEntityData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace L = ZaDbFileLiterals::ProxyWrapper;
  if (g_pZaDbProxyEntityDataDesc) throw ZaError(eExtendedError);
  g_pZaDbProxyEntityDataDesc =
      newZaRxClass(L::kEntityDataClass, ZaDbObject::desc(), &ZaDbProxyEntityData::pseudoConstructor,
                   zadb_proxy_entity_data::kVersion, 0, 0, L::kEntityDataDxf, L"AutoCAD 2000", appNameChangeFunc,
                   zadb_proxy_entity_data::kCustomFlags);
}
ZaRxObjectPtr ZaDbProxyEntityData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbProxyEntityData, kZaRxObjAttach);
}

ZaDbProxyEntityData::ZaDbProxyEntityData() : ZaDbObject(new ZaDbProxyEntityDataImpl) {}

ZaGeMatrix3d ZaDbProxyEntityData::getMatrix() const {
  assertReadEnabled();
  return zadb_proxy_entity_data::implOf(this)->m_matrix;
}

void ZaDbProxyEntityData::setMatrix(const ZaGeMatrix3d& matrix) {
  assertWriteEnabled();
  zadb_proxy_entity_data::implOf(this)->m_matrix = matrix;
}

ZaResult ZaDbProxyEntityData::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaGeMatrix3d& m = zadb_proxy_entity_data::implOf(this)->m_matrix;
  for (unsigned i = 0; i < 16; ++i) m[i / 4][i % 4] = filer->rdDouble();
  return eOk;
}

ZaResult ZaDbProxyEntityData::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaGeMatrix3d& m = zadb_proxy_entity_data::implOf(this)->m_matrix;
  for (unsigned i = 0; i < 16; ++i) filer->wrDouble(m[i / 4][i % 4]);
  return eOk;
}

ZaResult ZaDbProxyEntityData::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::ProxyWrapper::kEntityDataClass)) return result;
  ZaGeMatrix3d& m = zadb_proxy_entity_data::implOf(this)->m_matrix;
  namespace D = zadb_proxy_entity_data;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    const int at = code - D::kFirstCode;
    if (at < 0 || at > 15) {
      ZaString skipped;
      filer->rdString(skipped);
      continue;
    }
    m[unsigned(at) / 4][unsigned(at) % 4] = code >= D::kFirstAngleCode ? filer->rdAngle() : filer->rdDouble();
  }
  return result;
}

ZaResult ZaDbProxyEntityData::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::ProxyWrapper::kEntityDataClass);
  const ZaGeMatrix3d& m = zadb_proxy_entity_data::implOf(this)->m_matrix;
  for (int i = 0; i < 16; ++i) {
    const int code = zadb_proxy_entity_data::kFirstCode + i;
    const double value = m[unsigned(i) / 4][unsigned(i) % 4];
    if (code >= zadb_proxy_entity_data::kFirstAngleCode) filer->wrAngle(code, value);
    else filer->wrDouble(code, value);
  }
  return eOk;
}

void ZaDbProxyEntityData::applyTo(ZaDbEntity* entity) {
  if (!entity || ZaDbProxyEntity::cast(entity)) return;
  ZaSmartPtr<ZaDbObject> opened = entity->extensionDictionary().openObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dictionary = ZaDbDictionary::cast(opened.get());
  if (!dictionary) return;
  const ZaDbObjectId keptId = dictionary->getAt(ZaString(ZaDbFileLiterals::ProxyWrapper::kEntityDataKey));
  ZaSmartPtr<ZaDbObject> kept = keptId.isNull() ? ZaSmartPtr<ZaDbObject>() : keptId.openObject(ZaDb::kForWrite);
  if (kept) {
    ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::cast(kept.get());
    if (!data) throw ZaError(eNotThatKindOfClass);
    entity->transformBy(data->getMatrix());
    // Taken out of the dictionary too, so that an emptied one is released.
    dictionary->remove(keptId);
    data->erase();
  }
  dictionary.release();
  opened.release();
  entity->releaseExtensionDictionary();
}

void zadbApplyLoadedProxyEntityData(ZaDbObject* object) {
  auto* entity = dynamic_cast<ZaDbEntity*>(object);
  if (!entity || entity->isErased() || entity->extensionDictionary().isNull()) return;
  if (zaDbDwgClassMap()->dwgType(entity->isA()) != 0) return;
  ZaDbProxyEntityData::applyTo(entity);
}
