/*
 * Keeps the views of a model layout in step with the database and prepares them for each device
 * update. Changes arrive through dbObjectModified, which makes the view of the table's active
 * record current when the viewport table is modified. Drawing goes through update, which refreshes
 * geographic drawables, lineweights, lights and contextual colours before the device draws. The
 * viewport table id is shared by both the link setup and the change handler, so changes go
 * unnoticed until it is set.
 */
#include <cmath>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

ZaSmartPtr<ZaGsModelLayoutHelper> ZaGsModelLayoutHelperImpl::createObject(ZaGsDevice* device,
                                                                          const ZaDbObjectId& layoutId) {
  auto helper = ZaRxObjectImpl<ZaGsModelLayoutHelperImpl, ZaGsModelLayoutHelper>::createObject();
  static_cast<ZaGsModelLayoutHelperImpl*>(helper.get())->m_core.init(device, layoutId);
  return helper;
}

// The views must lose the drawables and links before the members behind them are destroyed.
ZaGsModelLayoutHelperImpl::~ZaGsModelLayoutHelperImpl() {
  eraseGeoDrawables();
  detachLinkReactors();
}

void ZaGsModelLayoutHelperImpl::attachLinkReactors() {
  if (ZaDbDatabase* db = m_core.database()) m_viewportTableId = db->getViewportTableId();
  attachLinks();
}

void ZaGsModelLayoutHelperImpl::dbObjectModified(const ZaDbObject* object) {
  if (object && !m_viewportTableId.isNull() && object->objectId() == m_viewportTableId)
    viewportTableRecordModified(object);
}

bool ZaGsModelLayoutHelperImpl::viewportTableRecordModified(const ZaDbObject* object) {
  ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(object);
  ZaSmartPtr<ZaGsView> active = activeView();
  if (!m_core.linkReactorsEnabled() || !table || !active) return false;
  const ZaDbObjectId record = table->getActiveViewportId();
  // Returning here when the record is already current avoids activating it again.
  if (ZaDbObjectId(active->viewportObjectId()) == record) return false;
  setActiveViewport(record);
  return true;
}

void ZaGsModelLayoutHelperImpl::detachLinkReactors() { detachLinks(); }

bool ZaGsModelLayoutHelperImpl::setActiveViewport(const ZaGePoint2d& point) {
  return ZaGsLayoutHelperImpl::setActiveViewport(point, -1, -1);
}

// Lineweights follow LWDISPLAY and the display scale; never while plotting.
void ZaGsModelLayoutHelperImpl::applyLineweights(ZaGiContextForDbDatabase& context) {
  if (context.isPlotGeneration() || !m_core.database()) return;
  const bool lwDisplay = ZaDbDatabaseImpl::getImpl(m_core.database())->getLWDISPLAY();
  auto* host = dynamic_cast<ZaDbHostAppServices*>(m_core.database()->appServices());
  // 0.55 stands in when the services object is not a ZaDbHostAppServices.
  const double scale = host ? host->getLWDISPSCALE() : 0.55;
  const bool constant = lwDisplay && context.isConstantModelSpaceLineweightsEnabled();
  // Unchanged settings need no work, except with constant lineweights, whose scale is computed
  // from each view and so must be renewed on every update.
  if (!constant && lwDisplay == m_lastLwDisplay && std::abs(scale - m_lastLwDisplayScale) <= 1e-10) return;
  std::vector<std::uint8_t> table;
  ZaDbGsManager::modelLWeights(table, scale);
  ZaSmartPtr<ZaDbLayout> layout = constant ? ZaDbLayout::cast(layoutId().openObject().get()) : ZaSmartPtr<ZaDbLayout>();
  for (int i = 0; i < numViews(); ++i) {
    ZaGsView& view = *viewAt(i);
    if (constant)
      view.setLineweightToDcScale(
          ZaGsPaperLayoutHelperImpl::calcLwScale(view, *m_core.database(), layout.get(), false) * scale);
    else if (lwDisplay)
      view.setLineweightEnum(int(table.size()), table.data(), nullptr);
    else if (m_lastLwDisplay)
      view.setLineweightToDcScale(0.0);
  }
  m_lastLwDisplay = lwDisplay;
  m_lastLwDisplayScale = scale;
}

void ZaGsModelLayoutHelperImpl::update(ZaGsDCRect* updatedRect) {
  updateGeoDrawables();
  applyLineweights(*m_core.context());
  if (ZaDbDatabase* db = m_core.database()) enableLightsInBlocks(ZaDbDatabaseImpl::getImpl(db)->getLIGHTSINBLOCKS() != 0);
  zaGsUpdateContextualColors(m_core.context(), dev());
  dev().update(updatedRect);
}
