// The audit of the common entity data, the check of normals and the
// linetype lookup of DXF reading.
#include <cmath>

#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/objects/ZaDbMaterial.h"
#include "runtime/rx/ZaError.h"

namespace {
/// A host message with its printf-style arguments; empty without host.
ZaDbBaseHostAppServices* zaDbEntAuditServices(const ZaDbObjectImpl* r) {
  return r->database() ? r->database()->appServices() : nullptr;
}

}  // namespace

namespace zadb_entity_audit {

/// The object of `id` opened for read; null when it does not open.
ZaSmartPtr<ZaDbObject> opened(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return {};
  } catch (const ZaError&) {
    return {};
  }
  return obj;
}

/// True when the dictionary of `dictId` opens and lists `id`.
bool listedIn(const ZaDbObjectId& dictId, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> dict = opened(dictId);
  ZaDbDictionary* d = ZaDbDictionary::cast(dict.get());
  return d && d->has(id);
}

/// A reference to a record of the table `tableId`: it opens as a record
/// of `T`; a drawing still without that table only asks that it opens.
template <class T>
bool recordValid(const ZaDbObjectId& id, const ZaDbObjectId& tableId) {
  ZaSmartPtr<ZaDbObject> record = opened(id);
  return record && (tableId.isNull() || T::cast(record.get()));
}

bool plotStyleValid(ZaDbDatabase* db, const ZaDbObjectId& id) {
  return db && opened(id) && listedIn(db->getPlotStyleNameDictionaryId(true), id);
}

bool materialValid(ZaDbDatabase* db, const ZaDbObjectId& id) {
  return db && ZaDbMaterial::cast(opened(id).get()) && listedIn(db->getMaterialDictionaryId(false), id);
}

}  // namespace zadb_entity_audit

void ZaDbEntityImpl::audit(ZaAuditInfo* info) {
  using namespace zadb_entity_audit;
  ZaDbObject* object = static_cast<ZaDbObject*>(getObject());
  ZaDbBaseHostAppServices* services = zaDbEntAuditServices(this);
  ZaDbObjectImpl::audit(info);
  bool fix = info->fixErrors();
  int errors = 0;
  auto report = [&](const ZaString& value, unsigned validation, const ZaString& fixText) {
    ++errors;
    info->printError(object, value, zadbHostMessage(services, validation), fixText);
  };
  ZaDbDatabase* db = database();
  if (plotStyleNameType() == ZaDb::kPlotStyleNameById && !plotStyleValid(db, m_plotStyleId)) {
    report(zadbHostMessage(services, 601, zaDbGetObjectIdName(m_plotStyleId).c_str()), 563,
           zadbHostMessage(services, 616));
    if (fix) {
      m_plotStyleType = std::int8_t(ZaDb::kPlotStyleNameByLayer);
      m_plotStyleId.setNull();
    }
  }
  if (m_color.colorMethod() > ZaCmEntityColor::kByColor) {
    std::int16_t index = m_color.colorIndex();
    if (!zaDbAuditColorIndex(index, info, services, object) && fix) m_color.setColorIndex(index);
  }
  if (m_linetypeScale < 0.0) {
    report(zadbHostMessage(services, 595, L"LinetypeScale", m_linetypeScale), 553,
           zadbHostMessage(services, 568, 1.0));
    if (fix) m_linetypeScale = 1.0;
  }
  // Unset references read as the by-layer linetype and layer "0".
  const ZaDbObjectId byLayer = db ? db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer) : ZaDbObjectId();
  const ZaDbObjectId linetype = m_linetypeId.isNull() ? byLayer : m_linetypeId;
  if (db && !recordValid<ZaDbLinetypeTableRecord>(linetype, db->getLinetypeTableId())) {
    report(zadbHostMessage(services, 599, zaDbGetObjectIdName(linetype).c_str()), 563,
           zadbHostMessage(services, 574, ZaDbFileLiterals::kLinetypeByLayer));
    if (fix) m_linetypeId = byLayer;
  }
  const ZaDbObjectId zero = db ? db->layerIdOf(ZaDbFileLiterals::kLayerZero) : ZaDbObjectId();
  const ZaDbObjectId layer = m_layerId.isNull() ? zero : m_layerId;
  if (db && !recordValid<ZaDbLayerTableRecord>(layer, db->getLayerTableId())) {
    report(zadbHostMessage(services, 598, zaDbGetObjectIdName(layer).c_str()), 563,
           zadbHostMessage(services, 573, ZaDbFileLiterals::kLayerZero));
    if (fix) m_layerId = zero;
  }
  if (!m_materialId.isNull() && !materialValid(db, m_materialId)) {
    report(zadbHostMessage(services, 617, zaDbGetObjectIdName(m_materialId).c_str()), 563,
           zadbHostMessage(services, 618));
    if (fix) {
      m_materialId = db ? db->byLayerMaterialId() : ZaDbObjectId();
      setMaterialFlags(0);
    }
  }
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}

ZaGeVector3d checkNormal(const ZaGeVector3d& normal, ZaAuditInfo* info, const ZaDbObjectId& id) {
  ZaGeVector3d n = normal;
  double m = 1.0;
  // Pre-scaled so that huge components do not overflow the length.
  for (int i = 0; i < 3; ++i) {
    double a = std::fabs(n[unsigned(i)]);
    if (a > 1.0) {
      n = n / a;
      m *= a;
    }
  }
  if (std::fabs(m) - 1.0 <= 1e-8 && std::fabs(n.lengthSqrd() - 1.0) <= 2e-8) return n;
  double length = m * std::sqrt(n.lengthSqrd());
  bool usable = length >= 2e-8;
  ZaGeVector3d result = usable ? normal / length : ZaGeVector3d::kZAxis;
  ZaDbDatabase* db = id.database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  if (!services) return result;
  ZaString what = zadbHostMessage(services, 777, normal.x, normal.y, normal.z);
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
  if (info) {
    info->errorsFound(1);
    if (info->fixErrors()) info->errorsFixed(1);
    info->printError(object.get(), what, zadbHostMessage(services, 563), zadbHostMessage(services, usable ? 790 : 575));
  } else {
    services->warning(zaDbGetObjectName(object.get()) + L":\n" + what);
  }
  return result;
}

void ZaDbEntityImpl::setLinetypeWithCheck(const ZaString& name, ZaAuditInfo* info) {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbObjectId id = db->linetypeIdOf(name);
  if (id.isNull()) {
    id = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer);
    if (info) {
      ZaDbBaseHostAppServices* services = db->appServices();
      info->errorsFound(1);
      info->errorsFixed(1);
      info->printError(static_cast<ZaDbObject*>(getObject()), zadbHostMessage(services, 600, name.c_str()),
                       zadbHostMessage(services, 563),
                       zadbHostMessage(services, 574, ZaDbFileLiterals::kLinetypeByLayer));
    }
  }
  m_linetypeId = id;
}
