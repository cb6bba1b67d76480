// The plotted view of a page setup, kept as the id of a view record and
// filed by name in older versions.
#include "database/database/ZaDbDatabase.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/ZaError.h"

ZaString ZaDbPlotSettingsImpl::plotViewName() const {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_plotViewId.isNull() || m_plotViewId.openObject(obj, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::cast(obj.get());
  return view ? view->getName() : ZaString();
}

void ZaDbPlotSettingsImpl::setPlotViewName(ZaDbDatabase* db, const ZaString& name) {
  ZaSmartPtr<ZaDbViewTable> table = ZaDbViewTable::cast(db->getViewTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  m_plotViewId = table->getAt(name, false);
}

void ZaDbPlotSettingsImpl::readPlotViewName(ZaDbDatabase* db, const ZaString& name) {
  m_plotViewId = ZaDbObjectId();
  if (!db || name.isEmpty()) return;
  try {
    setPlotViewName(db, name);
  } catch (const ZaError&) {
    // A drawing without a usable view table plots no view.
  }
}

ZaString ZaDbPlotSettings::getPlotViewName() const { return impl(true)->plotViewName(); }
