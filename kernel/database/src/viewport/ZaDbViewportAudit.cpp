// Viewport audit: the values filing lets through unchecked (sizes, snap
// increments, a degenerate saved UCS, a clip flag without clip entity) and
// frozen-layer ids that name no layer record.
#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/viewport/ZaDbViewport.h"

namespace zadb_vpaudit {
/// Whether the id opens (erased or not) as a layer record.
bool isLayer(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, true) != eOk) return false;
  return ZaDbLayerTableRecord::cast(obj.get()).get() != nullptr;
}
}  // namespace zadb_vpaudit

int ZaDbViewportImpl::auditSizes(ZaAuditInfo* info, bool fix) {
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  const ZaDbObject* self = static_cast<const ZaDbObject*>(getObject());
  int errors = 0;
  const unsigned names[2] = {667, 666};
  double* sizes[2] = {&m_width, &m_height};
  for (int i = 0; i < 2; ++i) {
    if (*sizes[i] > 1e-10) continue;
    ++errors;
    info->printError(self, zadbHostMessage(services, names[i], *sizes[i]), zadbHostMessage(services, 553),
                     zadbHostMessage(services, 568, 1.0));
    if (fix) *sizes[i] = 1.0;
  }
  return errors;
}

int ZaDbViewportImpl::auditSnap(ZaAuditInfo* info, bool fix) {
  ZaDbDatabase* db = database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  const ZaDbObject* self = static_cast<const ZaDbObject*>(getObject());
  const bool metric = db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
  const double d = metric ? 10.0 : 0.5;
  int errors = 0;
  if (m_snapIncrement.x < 1e-13) {
    ++errors;
    info->printError(self, zadbHostMessage(services, 655, m_snapIncrement.x), zadbHostMessage(services, 553),
                     zadbHostMessage(services, 568, d));
    if (fix) m_snapIncrement.x = m_snapIncrement.y >= 1e-13 ? m_snapIncrement.y : d;
  }
  if (m_snapIncrement.y < 1e-13) {
    ++errors;
    info->printError(self, zadbHostMessage(services, 656, m_snapIncrement.y), zadbHostMessage(services, 553),
                     zadbHostMessage(services, 568, d));
    if (fix) m_snapIncrement.y = m_snapIncrement.x;
  }
  return errors;
}

int ZaDbViewportImpl::auditUcs(ZaAuditInfo* info, bool fix) {
  const bool xZero = m_ucsXAxis.isZeroLength(ZaGeContext::gTol);
  const bool yZero = m_ucsYAxis.isZeroLength(ZaGeContext::gTol);
  if (!m_ucsPerViewport || (!xZero && !yZero)) return 0;
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  info->printError(static_cast<const ZaDbObject*>(getObject()), zadbHostMessage(services, 668),
                   zadbHostMessage(services, 563), ZaString());
  if (!fix) return 1;
  if (!xZero) m_ucsYAxis = m_ucsXAxis.perpVector();
  else if (yZero) m_ucsXAxis = ZaGeVector3d::kXAxis, m_ucsYAxis = ZaGeVector3d::kYAxis;
  else m_ucsXAxis = m_ucsYAxis.perpVector();
  return 1;
}

// Ids of a frozen-layer list that name nothing (a handle of the file that
// resolves to no object) or another kind of object are never followed:
// each counts one error and is dropped when fixing.
int ZaDbViewportImpl::auditFrozenLayers(bool fix) {
  int errors = 0;
  ZaDbObjectIdArray kept;
  for (const ZaDbObjectId& id : m_frozenLayers) {
    if (zadb_vpaudit::isLayer(id)) kept.append(id);
    else ++errors;
  }
  if (fix && errors) m_frozenLayers = kept;
  return errors;
}

void ZaDbViewportImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  const bool fix = info->fixErrors();
  int errors = auditSizes(info, fix) + auditSnap(info, fix) + auditUcs(info, fix) + auditFrozenLayers(fix);
  if (bit(kNonRectClip) && !m_clipEntityId.isValid()) {
    ++errors;
    if (fix) setBit(kNonRectClip, false);
  }
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}
