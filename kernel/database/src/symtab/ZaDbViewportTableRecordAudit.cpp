// The tiled viewport record's audit: spacing, UCS axes and view centre.
#include <cmath>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "geometry/basics/ZaGeContext.h"

namespace zadb_vportaudit {
struct Report {
  ZaAuditInfo* info;
  const ZaRxObject* object;
  int faults = 0;
  void fault(const ZaString& value, const wchar_t* validation, const ZaString& fix) {
    ++faults;
    info->printError(object, value, ZaString(validation), fix);
  }
};

ZaString text(const wchar_t* format, double value) {
  ZaString out;
  out.format(format, value);
  return out;
}

void checkSnap(Report& r, ZaGePoint2d& snap, double d, bool fix) {
  if (snap.x < 1e-13) {
    r.fault(text(L"Snap X increment %g", snap.x), L"Not >0", text(L"Set to %g", d));
    if (fix) snap.x = snap.y < 1e-13 ? d : snap.y;
  }
  if (snap.y < 1e-13) {
    r.fault(text(L"Snap Y increment %g", snap.y), L"Not >0", text(L"Set to %g", d));
    if (fix) snap.y = snap.x;
  }
}

void checkGrid(Report& r, ZaGePoint2d& grid, bool fix) {
  if (grid.x < 0) {
    r.fault(text(L"Grid X increment %g", grid.x), L"Not >=0", text(L"Set to %g", 0.0));
    if (fix) grid.x = 0;
  }
  if (grid.y < 0) {
    r.fault(text(L"Grid Y increment %g", grid.y), L"Not >=0", text(L"Set to %g", 0.0));
    if (fix) grid.y = 0;
  }
}

void checkAxis(Report& r, ZaGeVector3d& axis, const ZaGeVector3d& fallback, const wchar_t* name, bool fix) {
  const double length = axis.length();
  const bool zero = length <= ZaGeContext::gTol.equalPoint();
  if (!zero && std::fabs(length - 1.0) <= ZaGeContext::gTol.equalVector()) return;
  r.fault(ZaString(name), L"", ZaString(L"Resized"));
  if (fix) axis = zero ? fallback : axis / length;
}

void checkAxes(Report& r, ZaUCSInfo& ucs, bool fix) {
  checkAxis(r, ucs.m_ucsXAxis, ZaGeVector3d(1, 0, 0), L"UCS X-Axis non-unit length", fix);
  checkAxis(r, ucs.m_ucsYAxis, ZaGeVector3d(0, 1, 0), L"UCS Y-Axis non-unit length", fix);
  if (ucs.m_ucsXAxis.isPerpendicularTo(ucs.m_ucsYAxis)) return;
  r.fault(ZaString(L"Non-perpendicular UCS X and Y axes"), L"", ZaString(L"Normalized"));
  if (fix) ucs.m_ucsYAxis = ucs.m_ucsXAxis.perpVector();
}

/// Zooms the audited record, opened for write for the zoom when it is open
/// for read.
void zoomRecord(ZaRxObject* object) {
  ZaSmartPtr<ZaDbViewportTableRecord> rec = ZaDbViewportTableRecord::cast(object);
  if (!rec) return;
  const bool upgrade = rec->isReadEnabled() && !rec->isWriteEnabled();
  if (upgrade) rec->upgradeOpen();
  rec->zoomExtents();
  if (upgrade) rec->downgradeOpen();
}

/// True when the centre was reset, so that the view must be zoomed again.
bool checkCentre(Report& r, ZaGePoint2d& centre, bool fix) {
  if (std::fabs(centre.x) <= 1e100 && std::fabs(centre.y) <= 1e100) return false;
  ZaString value;
  value.format(L"Viewport center (%g. %g)", centre.x, centre.y);
  r.fault(value, L"Invalid", ZaString(L"Set to (0, 0)"));
  if (!fix) return false;
  centre = ZaGePoint2d(0, 0);
  r.info->requestRegen();
  return true;
}

ZaRxClass* sunClass() {
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  return classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kSunClassName).get()).get() : nullptr;
}

/// The sun must be of the sun class; a repair erases another object and
/// gives the record a new sun of that class.
void checkSun(Report& r, ZaDbViewportTableRecordImpl& impl, bool fix) {
  ZaRxClass* sun = sunClass();
  if (!sun) {
    r.info->printInfo(ZaString(ZaDbFileLiterals::kSunClassName) + L" class is not registered (object type check is skipped)");
    return;
  }
  ZaSmartPtr<ZaDbObject> object;
  if (impl.m_view.m_sunId.openObject(object, ZaDb::kForRead) != eOk || !object || object->isKindOf(sun)) return;
  ZaString value;
  value.format(L"Invalid class type of %ls", zaDbGetObjectName(object.get()).c_str());
  r.fault(value, L"Invalid", ZaString(L"Created"));
  if (!fix) return;
  object->upgradeOpen();
  object->erase(true);
  ZaSmartPtr<ZaDbObject> fresh = ZaDbObject::cast(sun->create().get());
  ZaDbDatabase* db = impl.database();
  if (fresh && db) impl.m_view.m_sunId = db->addZaDbObject(fresh.get(), impl.objectId());
}
}  // namespace zadb_vportaudit

void ZaDbViewportTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbAbstractViewTableRecordImpl::audit(info);
  const bool fix = info->fixErrors();
  ZaDbDatabase* db = database();
  const bool metric = db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
  zadb_vportaudit::Report report{info, getObject()};
  zadb_vportaudit::checkSnap(report, m_snapIncrements, metric ? 10.0 : 0.5, fix);
  zadb_vportaudit::checkGrid(report, m_gridIncrements, fix);
  zadb_vportaudit::checkAxes(report, m_view, fix);
  const bool rezoom = zadb_vportaudit::checkCentre(report, m_view.m_viewCenter, fix);
  if (rezoom) zadb_vportaudit::zoomRecord(getObject());
  zadb_vportaudit::checkSun(report, *this, fix);
  if (report.faults == 0) return;
  info->errorsFound(report.faults);
  if (fix) info->errorsFixed(report.faults);
}
