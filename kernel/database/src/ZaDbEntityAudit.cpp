// The audit of the common entity data, the check of normals and the
// linetype lookup of DXF reading.
#include <cmath>
#include <cstdarg>

#include "ZaAuditInfo.h"
#include "ZaCmColor.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbEntity.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

namespace {
/// A host message with its printf-style arguments; empty without host.
ZaString zaDbEntAuditText(ZaDbBaseHostAppServices* services, unsigned number, ...) {
  if (!services) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString text = services->formatMessage(number, &args);
  va_end(args);
  return text;
}

ZaDbBaseHostAppServices* zaDbEntAuditServices(const ZaDbObjectImpl* r) {
  return r->database() ? r->database()->appServices() : nullptr;
}

/// True when `id` opens for read (a failed open is a failed check).
bool zaDbEntAuditOpens(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    return !id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk;
  } catch (const ZaError&) {
    return false;
  }
}
}  // namespace

// TODO-INTEGRATION: the plot style, linetype, layer and material checks
// test the record classes and dictionaries once the symbol tables and the
// named-object dictionaries land; until then a reference must open.
void ZaDbEntityImpl::audit(ZaAuditInfo* info) {
  ZaDbObject* object = static_cast<ZaDbObject*>(getObject());
  ZaDbBaseHostAppServices* services = zaDbEntAuditServices(this);
  ZaDbObjectImpl::audit(info);
  bool fix = info->fixErrors();
  int errors = 0;
  auto report = [&](const ZaString& value, unsigned validation, const ZaString& fixText) {
    ++errors;
    info->printError(object, value, zaDbEntAuditText(services, validation), fixText);
  };
  if (m_color.colorMethod() > ZaCmEntityColor::kByColor) {
    std::int16_t index = m_color.colorIndex();
    if (!zaDbAuditColorIndex(index, info, services, object) && fix) m_color.setColorIndex(index);
  }
  if (m_linetypeScale < 0.0) {
    report(zaDbEntAuditText(services, 595, L"LinetypeScale", m_linetypeScale), 553,
           zaDbEntAuditText(services, 568, 1.0));
    if (fix) m_linetypeScale = 1.0;
  }
  ZaDbDatabase* db = database();
  if (!m_linetypeId.isNull() && !zaDbEntAuditOpens(m_linetypeId)) {
    report(zaDbEntAuditText(services, 599, zaDbGetObjectIdName(m_linetypeId).c_str()), 563,
           zaDbEntAuditText(services, 574, ZaDbFileLiterals::kLinetypeByLayer));
    if (fix) m_linetypeId = db ? db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer) : ZaDbObjectId();
  }
  if (!m_layerId.isNull() && !zaDbEntAuditOpens(m_layerId)) {
    report(zaDbEntAuditText(services, 598, zaDbGetObjectIdName(m_layerId).c_str()), 563,
           zaDbEntAuditText(services, 573, ZaDbFileLiterals::kLayerZero));
    if (fix) m_layerId = db ? db->layerIdOf(ZaDbFileLiterals::kLayerZero) : ZaDbObjectId();
  }
  if (!m_materialId.isNull() && !zaDbEntAuditOpens(m_materialId)) {
    report(zaDbEntAuditText(services, 617, zaDbGetObjectIdName(m_materialId).c_str()), 563,
           zaDbEntAuditText(services, 618));
    if (fix) {
      m_materialId.setNull();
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
  ZaString what = zaDbEntAuditText(services, 777, normal.x, normal.y, normal.z);
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
  if (info) {
    info->errorsFound(1);
    if (info->fixErrors()) info->errorsFixed(1);
    info->printError(object.get(), what, zaDbEntAuditText(services, 563), zaDbEntAuditText(services, usable ? 790 : 575));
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
      info->printError(static_cast<ZaDbObject*>(getObject()), zaDbEntAuditText(services, 600, name.c_str()),
                       zaDbEntAuditText(services, 563),
                       zaDbEntAuditText(services, 574, ZaDbFileLiterals::kLinetypeByLayer));
    }
  }
  m_linetypeId = id;
}
