// The check and repair of a UCS's axes, and the UCS record's audit and
// load conversion that use it.
#include <cmath>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbUCSTableRecord.h"

namespace zadb_ucsaxes {

// Checks that the axes of a UCS have length one and are perpendicular, repairs them when allowed,
// and reports what it found. checkAxes collects the faults and report passes them on, either to
// the audit info or, without one, to the host as warnings. The record's audit and its load
// conversion both come in through auditAxes. The tolerance below decides both when an axis counts
// as zero and when its length counts as one.
constexpr double kZeroLength = 1e-10;

// Holds bare pointers, which is fine for string literals; text built at run time would not outlive
// its buffer.
struct Fault {
  const wchar_t* text;
  const wchar_t* repair;
};
constexpr Fault kXFault{L"UCS X-Axis non-unit length", L"Normalized"};
constexpr Fault kYFault{L"UCS Y-Axis non-unit length", L"Normalized"};
constexpr Fault kPerpendicularFault{L"Non-perpendicular UCS X and Y axes", L"Repaired"};

void normalizeUnlessZero(ZaGeVector3d& v) {
  const double length = v.length();
  if (std::fabs(length) > kZeroLength) v = v / length;
}

/// The faults of the axes, repaired when `repair`.
std::vector<Fault> checkAxes(ZaUCSInfo& ucs, bool repair) {
  std::vector<Fault> faults;
  const double x = ucs.m_ucsXAxis.length(), y = ucs.m_ucsYAxis.length();
  // One zero axis is enough to give up both: X (0, 0, 0) with Y (0, 2, 0) reports two faults and
  // becomes (1, 0, 0) and (0, 1, 0).
  if (std::fabs(x) <= kZeroLength || std::fabs(y) <= kZeroLength) {
    faults = {kXFault, kYFault};
    if (repair) {
      ucs.m_ucsXAxis = ZaGeVector3d::kXAxis;
      ucs.m_ucsYAxis = ZaGeVector3d::kYAxis;
    }
  } else {
    if (std::fabs(x - 1.0) > kZeroLength) {
      faults.push_back(kXFault);
      if (repair) ucs.m_ucsXAxis = ucs.m_ucsXAxis / x;
    }
    if (std::fabs(y - 1.0) > kZeroLength) {
      faults.push_back(kYFault);
      if (repair) ucs.m_ucsYAxis = ucs.m_ucsYAxis / y;
    }
  }
  if (!ucs.m_ucsXAxis.isPerpendicularTo(ucs.m_ucsYAxis)) {
    faults.push_back(kPerpendicularFault);
    if (repair) {
      // X is kept and Y is turned within their common plane: X (1, 0, 0) and Y (0.6, 0.8, 0) have
      // the normal (0, 0, 0.8), which gives (0, 0.8, 0) and, normalized, (0, 1, 0).
      const ZaGeVector3d normal = ucs.m_ucsXAxis.crossProduct(ucs.m_ucsYAxis);
      ZaGeVector3d yAxis = normal.crossProduct(ucs.m_ucsXAxis);
      if (std::fabs(yAxis.length()) > kZeroLength)
        normalizeUnlessZero(yAxis);
      else
        yAxis = ucs.m_ucsXAxis.perpVector();
      ucs.m_ucsYAxis = yAxis;
    }
  }
  return faults;
}

void report(const std::vector<Fault>& faults, ZaAuditInfo* info, const ZaDbObject* owner, bool repair) {
  const ZaString name = zaDbGetObjectName(owner);
  if (!info) {
    ZaDbDatabase* db = owner->database();
    ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
    if (services)
      for (const Fault& f : faults) services->warning(name + L": " + f.text);
    return;
  }
  for (const Fault& f : faults) info->printError(name, f.text, L"Invalid", f.repair);
  info->errorsFound(int(faults.size()));
  if (repair) info->errorsFixed(int(faults.size()));
}

}  // namespace zadb_ucsaxes

bool zaDbAuditUcsAxes(ZaUCSInfo& ucs, ZaAuditInfo* info, const ZaDbObject* owner) {
  // Without audit info the axes are always repaired.
  const bool repair = !info || info->fixErrors();
  const std::vector<zadb_ucsaxes::Fault> faults = zadb_ucsaxes::checkAxes(ucs, repair);
  if (faults.empty()) return true;
  if (owner) zadb_ucsaxes::report(faults, info, owner, repair);
  // False means faults were found, even if they have just been repaired.
  return false;
}

bool ZaUCSInfo::auditAxes(ZaAuditInfo* info, const ZaDbObject* owner) { return zaDbAuditUcsAxes(*this, info, owner); }

void ZaDbUCSTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaSmartPtr<ZaDbObject> record = objectId().openObject(ZaDb::kForRead);
  auditAxes(info, record ? record.get() : static_cast<ZaDbObject*>(getObject()));
}

void ZaDbUCSTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                            ZaAuditInfo* info) {
  // With audit info given, the axes are left alone at this point.
  if (!info) auditAxes(nullptr, object);
  ZaDbSymbolTableRecordImpl::composeForLoad(object, saveType, version);
}
